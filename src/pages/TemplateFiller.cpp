/*
 * Turns an HTML template and a weather record into a finished page. FillTemplate reads the
 * template in the charset it declares, FillLines fills its placeholders line by line, and the
 * result is encoded back in that charset and replaces the output file. Each inserted value is
 * escaped and its "{" written as a character reference, so a value cannot feed placeholders to
 * later rows. The two alert rows are markup built from the AlertBanner, present only while an
 * alert file is set and unseen.
 */
#include "pages/TemplateFiller.h"

#include "base/AppGlobals.h"
#include "base/ImageFileWithFallback.h"
#include "base/PageAddress.h"
#include "base/TextUtils.h"
#include "pages/HtmlText.h"
#include "weather/NOAAWeather.h"

#include <QFile>

namespace {

// Inserted text is HTML-escaped, and its "{" is written as a character reference: a value that
// holds a placeholder ("{[tmp]}") shows as written instead of being filled by a later row, which
// would let a few values of a downloaded document multiply the page into gigabytes.
QString inert(const QString& escaped)
{
    QString out = escaped;
    // A value "{[tmp]}" becomes "&#123;[tmp]}". No row matches it, and the browser still shows
    // "{[tmp]}".
    return out.replace(u'{', QLatin1String("&#123;"));
}

QString Escape(const QString& text)
{
    // The order matters: escaping after the brace replacement would turn "&#123;" into
    // "&amp;#123;".
    return inert(HtmlText::Escape(text));
}

// Replaces `placeholder` in any letter case, but only in a line that holds it as written.
void applyRow(QString& line, const QString& placeholder, const QString& value)
{
    // The case-sensitive test decides whether the line is touched at all. A line holding only
    // "{[TMP]}" keeps it, while a line holding both "{[tmp]}" and "{[TMP]}" gets both replaced.
    if (line.contains(placeholder, Qt::CaseSensitive))
        line.replace(placeholder, value, Qt::CaseInsensitive);
}

// A file of the data folder as a page refers to it: by the address the views serve it under.
QString pageSource(const QString& file)
{
    // The address is escaped as well, so its quotes or ampersands cannot end the href or src
    // attribute it is placed in.
    return Escape(QString::fromUtf8(PageAddress::ForFile(file).toEncoded()));
}

QString windGustText(const TNOAAWeather& w)
{
    // "NA" gives a single space. WindGust "25" with SpeedUnit "mph" gives "Gusting to 25 mph".
    if (w.WindGust == QLatin1String("NA"))
        return QStringLiteral(" ");
    return QStringLiteral("Gusting to ") + Escape(w.WindGust) + u' ' + Escape(w.SpeedUnit);
}

} // namespace

namespace TemplateFiller {

QString AlertMarqueeText(const QString& previousAlertText)
{
    QString text;
    // A text without "..." keeps the whole text. So does one where TextBetween finds nothing
    // between "..." and "--".
    if (previousAlertText.contains(QLatin1String("...")))
        text = TextBetween(QStringLiteral("..."), QStringLiteral("--"), previousAlertText);
    if (text.isEmpty())
        text = previousAlertText;
    // The prefix is added only when there is text to follow it.
    if (previousAlertText.contains(QLatin1String("SHORT TERM FORECAST")) && !text.isEmpty())
        text.prepend(QStringLiteral("Short Term Forecast is in effect...  "));
    return text;
}

static bool bannerShown(const AlertBanner& alert)
{
    // An alert file without the unseen flag shows no link and no banner.
    return !alert.alertFilePath.isEmpty() && alert.alertUnseen;
}

QString AlertLinkMarkup(const AlertBanner& alert)
{
    if (!bannerShown(alert))
        return QString();
    // The link points at the alert file's served address. The picture beside it is the fixed alert
    // image of the images folder.
    return QStringLiteral("<br/><br/><a href=\"") + pageSource(alert.alertFilePath) +
           QStringLiteral(
               "\"><img src=\"images/alert.gif\" srcset=\"images/alert@2x.png 2x\" width=\"145\" "
               "height=\"23\" border=\"0\" alt=\"Weather alert in effect: read the alert\"></img></a><br/>");
}

QString AlertBannerMarkup(const AlertBanner& alert)
{
    if (!bannerShown(alert))
        return QString();
    // The address is computed once and used by both links of the banner.
    const QString href = pageSource(alert.alertFilePath);
    // role="alert": a screen reader announces the alert when the page loads, instead of leaving it
    // to the colour and the scrolling line.
    return QStringLiteral(
               "<span class=\"tdalert\" role=\"alert\"><marquee behavior=\"scroll\" SCROLLDELAY=\"50\" "
               "SCROLLAMOUNT=\"6\" direction=\"left\"><a alt=\"More Details\" href=\"") +
           href +
           QStringLiteral("\"><font class=\"alerttitle\">Weather Alert: </font><font class=\"alerttxt\">") +
           Escape(AlertMarqueeText(alert.previousAlertText)) + QStringLiteral("</a>&nbsp;<a href=\"") + href +
           QStringLiteral("\">MORE DETAILS</a></font></marquee></span>");
}

QString ConditionIconPath(const QString& pack, const QString& iconName)
{
    // The icon is looked for at DataFolder() + "Html/images/conditions/<pack>/<iconName>", passed
    // through ImageFileWithFallback.
    return ImageFileWithFallback(DataFolder() + QStringLiteral("Html/images/conditions/") + pack + u'/' +
                                 iconName);
}

QStringList FillLines(const QStringList& lines, const TemplateValues& values)
{
    // values.weather must not be null. FillTemplate checks this, and direct callers must do the
    // same.
    const TNOAAWeather& w = *values.weather;
    // Only an exact "0" counts as calm. It shows "Calm" and empties the wind direction and speed
    // unit.
    const bool calm = w.WindSpeed == QLatin1String("0");
    const bool noPressure = w.Pressure == QLatin1String("NA");
    // The markup rows are built once per fill; every other value is escaped plain text.
    const QString alertLink = AlertLinkMarkup(values.alert);
    const QString alertBanner = AlertBannerMarkup(values.alert);

    // For each line, these rows run in the listed order, then {[bard]} is handled, then the rows
    // after it.
    const std::pair<QString, QString> rowsBeforeBard[] = {
        {QStringLiteral("{[clrloc_back]}"), Escape(values.colours.LocationBack)},
        {QStringLiteral("{[clrtd_back]}"), Escape(values.colours.CellBack)},
        {QStringLiteral("{[clrfoot_back]}"), Escape(values.colours.FooterBack)},
        {QStringLiteral("{[clrbigtemp]}"), Escape(values.colours.BigTempColour)},
        {QStringLiteral("{[clrloc_text]}"), Escape(values.colours.LocationText)},
        {QStringLiteral("{[clrbody_back]}"), Escape(values.colours.BodyBack)},
        {QStringLiteral("{[clrtext]}"), Escape(values.colours.BodyText)},
        {QStringLiteral("{[clrmuted]}"), Escape(values.colours.MutedText)},
        {QStringLiteral("{[clrfoot_text]}"), Escape(values.colours.FooterText)},
        {QStringLiteral("{[clrlink]}"), Escape(values.colours.LinkColour)},
        {QStringLiteral("{[icon]}"), pageSource(values.iconPath)},
        {QStringLiteral("{[staid]}"), Escape(values.site)},
        {QStringLiteral("{[age]}"), Escape(values.age)},
        {QStringLiteral("{[morewx]}"), inert(HtmlText::LinkUrl(w.MoreInfoUrl))},
        {QStringLiteral("{[lat]}"), Escape(w.Latitude)},
        {QStringLiteral("{[lon]}"), Escape(w.Longitude)},
        {QStringLiteral("{[elevation]}"), Escape(w.Elevation)},
        {QStringLiteral("{[measuremnt]}"), Escape(w.ElevationUnit)},
        {QStringLiteral("{[downld]}"), Escape(w.DownloadedAt)},
        {QStringLiteral("{[ALERT1]}"), alertLink},
        {QStringLiteral("{[ALERT2]}"), alertBanner},
        {QStringLiteral("{[tm]}"), Escape(w.PageTime)},
        {QStringLiteral("{[sup]}"), Escape(values.observed.isEmpty() ? w.ObservedAt : values.observed)},
        {QStringLiteral("{[report_loc]}"), Escape(w.AreaDescription)},
        {QStringLiteral("{[dnam]}"), Escape(w.CityName)},
        {QStringLiteral("{[sum]}"), Escape(w.Conditions)},
        {QStringLiteral("{[winds]}"), calm ? QStringLiteral("Calm") : Escape(w.WindSpeed)},
        {QStringLiteral("{[windt]}"), calm ? QString() : Escape(w.WindDirection)},
        {QStringLiteral("{[windgust]}"), windGustText(w)},
        {QStringLiteral("{[tmp]}"), Escape(w.Temperature)},
        {QStringLiteral("{[flik]}"), Escape(w.FeelsLike)},
        {QStringLiteral("{[ut]}"), Escape(w.TempUnit)},
        {QStringLiteral("{[ud]}"), w.Visibility == QLatin1String("NA") ? QString() : Escape(w.DistanceUnit)},
        {QStringLiteral("{[ur]}"), noPressure ? QString() : Escape(w.PressureUnit)},
        {QStringLiteral("{[us]}"), calm ? QString() : Escape(w.SpeedUnit)},
    };
    // {[barr]} is filled here, after {[bard]}, so the "and {[bard]}" removal sees the line before
    // the pressure value goes in.
    const std::pair<QString, QString> rowsAfterBard[] = {
        {QStringLiteral("{[barr]}"), Escape(w.Pressure)},
        {QStringLiteral("{[hmid]}"), Escape(w.Humidity)},
        {QStringLiteral("{[dewp]}"), Escape(w.DewPoint)},
        {QStringLiteral("{[vis]}"), Escape(w.Visibility)},
        {QStringLiteral("{[sunr]}"), Escape(ShownSunrise(w))},
        {QStringLiteral("{[suns]}"), Escape(ShownSunset(w))},
    };
    const QString bard = QStringLiteral("{[bard]}");
    // Templates may write a unit after the pressure; the record's spare unit (never filled)
    // takes its place. Without a pressure there is nothing to anchor the unit to.
    const QString pressureMm = Escape(w.Pressure) + QStringLiteral(" mm");
    // If Pressure is "30.01", the text "30.01 mm" left after {[barr]} was filled becomes "30.01 "
    // followed by the escaped SpareUnit.
    const QString pressureSpare = Escape(w.Pressure) + u' ' + Escape(w.SpareUnit);

    QStringList out;
    out.reserve(lines.size());
    // Empty lines are copied unchanged.
    for (QString line : lines) {
        if (!line.isEmpty()) {
            for (const auto& [placeholder, value] : rowsBeforeBard)
                applyRow(line, placeholder, value);
            if (line.contains(bard, Qt::CaseSensitive)) {
                // Without a pressure, only the text "and {[bard]}" is removed, in any letter case.
                if (noPressure)
                    line.replace(QStringLiteral("and ") + bard, QString(), Qt::CaseInsensitive);
                else
                    line.replace(bard, Escape(w.PressureTrend), Qt::CaseInsensitive);
            }
            for (const auto& [placeholder, value] : rowsAfterBard)
                applyRow(line, placeholder, value);
            // An empty pressure would turn the anchor into " mm", which would match unrelated
            // text, so that case is skipped.
            if (!w.Pressure.isEmpty())
                applyRow(line, pressureMm, pressureSpare);
        }
        out.append(line);
    }
    return out;
}

} // namespace TemplateFiller

bool FillTemplate(const QString& templatePath, const QString& outputPath, const TemplateValues& values)
{
    // A null record or an empty temperature returns false before the template is read, and the
    // output file is left untouched.
    if (!values.weather || values.weather->Temperature.isEmpty())
        return false;
    QFile source(templatePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray raw = source.readAll();
    // Templates declared Latin-1 are decoded as Latin-1 and all others as UTF-8. The page is
    // encoded back with the same declared charset.
    const QString charset = HtmlText::DeclaredCharset(raw);
    const QString text =
        HtmlText::IsLatin1Charset(charset) ? QString::fromLatin1(raw) : QString::fromUtf8(raw);

    // The filled lines are joined with CRLF, and one more CRLF ends the page.
    const QStringList page = TemplateFiller::FillLines(HtmlText::SplitLines(text), values);
    return HtmlText::ReplaceFile(
        outputPath,
        HtmlText::EncodePage(page.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), charset));
}
