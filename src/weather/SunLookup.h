#pragma once

#include <optional>
#include <QDate>
#include <QString>

struct TNOAAWeather;

// Today's sunrise and sunset for the current city, asked from the observatory's form service by
// place name ("City,ST"). The reply's lines that name "Sunrise" or "Sunset" give the two times.
namespace SunLookup {

struct Times
{
    QString sunrise;
    QString sunset;
};

// The place name asked for: the city's sun-lookup name, or its display name when the former
// holds no comma.
QString PlaceName(const QString& sunCity, const QString& city);

// The one-line form for a place and date, or nothing when the place has no "City,ST" shape
// (then no request is made).
std::optional<QString> FormLine(const QString& placeName, const QDate& date);

// The times found in a reply: the last line naming "Sunset" and the last naming "Sunrise" win,
// with the word and every blank removed. A reply without them gives empty times.
Times ParseReply(const QString& reply);

// Path of the form service below its host.
inline constexpr const char* kServicePath = "/cgi-bin/aa_pap.pl";

} // namespace SunLookup

namespace SunLookup {

// Asks the service for today's times at the place and stores them in the record's Sunrise and
// Sunset. No "City,ST" place: no request, both stay empty. A failed or empty reply leaves both
// empty; an error while asking shows "Error: reading sunrise/sunset data" and stores "NA".
void LookUp(TNOAAWeather& record, const QString& sunCity, const QString& city,
            const QDate& today = QDate::currentDate());

} // namespace SunLookup
