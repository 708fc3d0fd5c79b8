#include "alerts/AlertText.h"

#include "base/AppGlobals.h"
#include "base/DownloadedText.h"
#include "base/TextUtils.h"
#include "config/ServiceAddresses.h"

#include <QStringDecoder>

namespace AlertText {

namespace {

constexpr int BalloonTitleLimit = 63;
constexpr int BalloonTextLimit = 255;

} // namespace

QString Decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return text;
}

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        lines.append(text.mid(start, end - start));
        if (end < size && text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

QString JoinLines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1String("\r\n");
    return text;
}

// The text between the first `start` and the first `end` (both searched from the beginning);
// empty when either is missing or the end comes first, so a page without a block gives nothing.
static QString blockBetween(const QString& start, const QString& end, const QString& text)
{
    const qsizetype p = text.indexOf(start);
    const qsizetype q = text.indexOf(end);
    if (p < 0 || q < 0)
        return QString();
    const qsizetype count = q - p - start.size();
    return count > 0 ? text.mid(p + start.size(), count) : QString();
}

QStringList CleanAlertLines(const QString& pageText)
{
    QString block;
    if (pageText.contains(QLatin1String("<pre>...")))
        block = blockBetween(QStringLiteral("<pre>..."), QStringLiteral("</pre>"), pageText);
    if (block.isEmpty())
        block = blockBetween(QStringLiteral("<pre>"), QStringLiteral("</pre>"), pageText);

    // The lines go to the alert page, the mail and the clipboard: their breaks stay, terminal
    // escapes and other control characters do not.
    QStringList lines = SplitLines(DownloadedText::KeepLines(block));
    const QString hyphens(44, u'-');
    ReplaceInLines(lines, QStringLiteral("$$"), hyphens);
    ReplaceInLines(lines, QStringLiteral("</pre><pre>"), QString());
    return lines;
}

QString BalloonTitle()
{
    return QStringLiteral("*NEW* Severe Weather Alert Active!").left(BalloonTitleLimit);
}

QString BalloonText(const QString& cityName, const QString& headline)
{
    static const QString phrase = QStringLiteral("Local Forecast for");
    QString cityPart = cityName;
    const qsizetype at = cityName.indexOf(phrase);
    if (at >= 0)
        cityPart = QStringLiteral("New Severe Weather Alert For: ") + cityName.mid(at + phrase.size());
    const QString text = QStringLiteral("Weather Alert For: ") + cityPart + u'\r' + headline + u'\r' +
                         QStringLiteral("Click HERE to View Alert.") + QString(10, u' ');
    return text.left(BalloonTextLimit);
}

QString NoticeBody(const QString& cityName, const QString& headline)
{
    QString text = BalloonText(cityName, headline);
    text.replace(u'\r', u'\n');
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

QString EmailAlertSubject(const QString& cityName, const QString& dateLabel)
{
    return QStringLiteral("Weather Alert - ") + cityName + QStringLiteral(" - ") + dateLabel;
}

QString EmailAlertBody(const QString& cityName, const QString& dateLabel, const QString& alertText)
{
    // The mail program takes the body as plain text (a mailto body): markup would show as tags,
    // and a city name or an alert text holding markup must stay the text it is.
    QString text = alertText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    while (text.endsWith(u'\n'))
        text.chop(1);
    const QStringList lines = {EmailAlertSubject(cityName, dateLabel),
                               QString(),
                               text,
                               QString(),
                               QStringLiteral("--"),
                               QStringLiteral("Created by ") + QChar(0x2022) + QStringLiteral(" Nimbora v") +
                                   AppGlobals::VersionText(),
                               QStringLiteral("Get it at ") + ProductWebSite()};
    return lines.join(u'\n').replace(u'\n', QLatin1String("\r\n"));
}

QString ProductWebSite()
{
    // The same product site the rest of the program links to, so one setting moves them all.
    return ServiceAddresses::WebSite() + u'/';
}

} // namespace AlertText
