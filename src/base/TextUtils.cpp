/*
 * Implements the shared text helpers on QString, translating the callers' 1-based positions
 * through the local pos and copy helpers. Date parsing tries the system and default locales in
 * short, long and narrow formats, then ISO, correcting two-digit years to within fifty years of
 * today.
 */
#include "base/TextUtils.h"

#include <QDateTime>
#include <QLocale>

namespace {

// 1-based position of `needle` in `text` from 1-based `from`; 0 when absent or empty.
qsizetype pos(const QString& needle, const QString& text, qsizetype from = 1)
{
    if (needle.isEmpty())
        return 0;
    // indexOf gives -1 when absent, so adding 1 yields 0; "b" in "abc" from 1 searches from index
    // 0, finds 1 and returns 2.
    return text.indexOf(needle, from - 1, Qt::CaseSensitive) + 1;
}

// Substring from a 1-based index, clamped like the classic Copy(): an index below 1 counts as 1.
QString copy(const QString& text, qsizetype index, qsizetype count)
{
    if (count <= 0)
        return QString();
    if (index < 1)
        index = 1;
    return text.mid(index - 1, count);
}

} // namespace

QString ReplaceAll(const QString& needle, const QString& replacement, const QString& text)
{
    if (needle.isEmpty())
        return text;
    QString result = text;
    return result.replace(needle, replacement, Qt::CaseSensitive);
}

QString TextBetween(const QString& startMarker, const QString& endMarker, const QString& text)
{
    const qsizetype p = pos(startMarker, text);
    const qsizetype l = startMarker.size();
    const qsizetype q = pos(endMarker, text);
    // Markers "[" and "]" in "x[ab]": p=2, L=1, q=5, so 5-2-1=2 characters from position 3 give
    // "ab"; a missing start marker makes p 0, so the text then runs from position L.
    return copy(text, p + l, q - p - l);
}

QString TextAfterMarker(const QString& text, const QString& startMarker, const QString& endMarker)
{
    const qsizetype start = pos(startMarker, text);
    if (start == 0)
        return QString();
    const qsizetype p = start + startMarker.size();
    const qsizetype q = pos(endMarker, text, p);
    // The end marker is searched only after the start marker; p < q rules out a missing end marker
    // (q = 0) and an empty span.
    return p < q ? copy(text, p, q - p) : QString();
}

QString LastUrlSegment(const QString& text)
{
    return text.mid(text.lastIndexOf(u'/') + 1);
}

QStringList& ReplaceInLines(QStringList& lines, const QString& marker, const QString& replacement)
{
    if (marker.isEmpty())
        return lines;
    for (QString& line : lines)
        line.replace(marker, replacement, Qt::CaseSensitive);
    return lines;
}

QString TrimCharRight(const QString& text, QChar c)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == c)
        --end;
    return text.left(end);
}

bool IsDigitsOnly(const QString& text)
{
    if (text.isEmpty())
        return true;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    bool ok = false;
    // The digit loop alone accepts any length; toInt rejects values beyond 2147483647, so
    // "2147483648" gives false.
    text.toInt(&ok, 10);
    return ok;
}

QString LineBreaksToBr(const QString& text)
{
    QString result = text;
    // CR LF goes first so that a pair becomes one <br> rather than two.
    result.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    result.replace(u'\r', QLatin1String("<br>"));
    result.replace(u'\n', QLatin1String("<br>"));
    return result;
}

int DayOfYear(const QDate& date, const QDate& today)
{
    // Counted from the last day of the previous year: with today in 2024, 2024-01-01 gives 1 and
    // 2023-12-31 gives 0.
    return static_cast<int>(QDate(today.year() - 1, 12, 31).daysTo(date));
}

namespace {

// A two-digit year is taken within fifty years of today, as users mean it (Qt reads "26" as 1926).
QDateTime fixTwoDigitYear(const QDateTime& parsed, const QString& format)
{
    if (!parsed.isValid() || format.contains(QLatin1String("yyyy")) || !format.contains(QLatin1String("yy")))
        return parsed;
    const int now = QDate::currentDate().year();
    // The parsed year's last two digits are put in the current century, then shifted by 100 into
    // now-50..now+49: in 2025 "26" gives 2026, and "80" gives 2080, above 2074, so 1980.
    int year = (now / 100) * 100 + parsed.date().year() % 100;
    if (year > now + 49)
        year -= 100;
    else if (year < now - 50)
        year += 100;
    return parsed.addYears(year - parsed.date().year());
}

} // namespace

QString ReformatDateTime(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    const QLocale locales[] = {QLocale::system(), QLocale()};
    for (const QLocale& locale : locales) {
        for (const auto kind : {QLocale::ShortFormat, QLocale::LongFormat, QLocale::NarrowFormat}) {
            const QString dateTimeFormat = locale.dateTimeFormat(kind);
            QDateTime parsed = fixTwoDigitYear(locale.toDateTime(t, dateTimeFormat), dateTimeFormat);
            if (!parsed.isValid()) {
                // A date alone is a date-time at midnight, as in the classic conversion.
                const QString dateFormat = locale.dateFormat(kind);
                const QDate d = locale.toDate(t, dateFormat);
                if (d.isValid())
                    parsed = fixTwoDigitYear(QDateTime(d, QTime(0, 0)), dateFormat);
            }
            if (parsed.isValid())
                return parsed.toString(QStringLiteral("yyyy-MM-dd  HH:mm"));
        }
    }
    const QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
    return iso.isValid() ? iso.toString(QStringLiteral("yyyy-MM-dd  HH:mm")) : QString();
}
