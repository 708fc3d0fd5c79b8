#include "weather/SunLookup.h"

#include "base/StatusLine.h"
#include "config/ServiceAddresses.h"
#include "weather/Http.h"
#include "weather/NOAAWeather.h"

#include <QRegularExpression>
#include <QStringList>

namespace SunLookup {

QString PlaceName(const QString& sunCity, const QString& city)
{
    return sunCity.contains(u',') ? sunCity : city;
}

std::optional<QString> FormLine(const QString& placeName, const QDate& date)
{
    const qsizetype comma = placeName.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    QString cityPart = placeName.left(comma);
    cityPart.replace(u' ', u'+');
    QString statePart = placeName.mid(comma + 1);
    statePart.remove(QStringLiteral(", USA"));
    statePart.remove(u' ');
    return QStringLiteral("FFX=1&ID=AA&xxy=%1&xxm=%2&xxd=%3&st=%4&place=%5")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month())
        .arg(date.day())
        .arg(statePart, cityPart);
}

Times ParseReply(const QString& reply)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    Times times;
    const auto withoutWord = [](QString line, const QString& word) { return line.remove(word).remove(u' '); };
    for (const QString& line : reply.split(lineEnd)) {
        if (line.contains(QLatin1String("Sunset")))
            times.sunset = withoutWord(line, QStringLiteral("Sunset"));
        if (line.contains(QLatin1String("Sunrise")))
            times.sunrise = withoutWord(line, QStringLiteral("Sunrise"));
    }
    return times;
}

} // namespace SunLookup

namespace SunLookup {

void LookUp(TNOAAWeather& record, const QString& sunCity, const QString& city, const QDate& today)
{
    try {
        const std::optional<QString> form = FormLine(PlaceName(sunCity, city), today);
        if (!form)
            return;
        const Times times =
            ParseReply(HttpPostForm(ServiceAddresses::SunMoon() + QLatin1String(kServicePath), {*form}));
        record.Sunrise = times.sunrise;
        record.Sunset = times.sunset;
    } catch (const std::exception&) {
        StatusLine::Show(QStringLiteral("Error: reading sunrise/sunset data"));
        record.Sunrise = QStringLiteral("NA");
        record.Sunset = QStringLiteral("NA");
    }
}

} // namespace SunLookup
