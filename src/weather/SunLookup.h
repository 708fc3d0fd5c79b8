#pragma once

#include "weather/GeoPoint.h"
#include "weather/SunServiceReply.h"

#include <optional>
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

struct TNOAAWeather;

// Today's sunrise and sunset for the current city. The observatory's JSON service is asked with
// the city's coordinates and its zone's offset; when it fails, answers something else or lists no
// crossing, the times are computed here (SolarCalculator). Its old form service, asked by place
// name ("City,ST"), stays available behind [Services] SunSource=form.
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

// --- The observatory's JSON service ---

// Path and query of one day's reply: "/api/rstt/oneday?date=YYYY-MM-DD&coords=LAT,LON&tz=H".
QString ServiceQuery(const QDate& date, const GeoPoint& place, int utcOffsetMinutes);

// --- The times as the program uses them ---

// Sunrise and sunset of one day, minutes after local midnight (outside 0..1439 when the
// crossing falls on the day before or after); nothing when the sun does not rise or set.
struct SunTimes
{
    std::optional<int> sunrise;
    std::optional<int> sunset;
    QString source; // "service" or "computed"
    // Set when neither crossing happens: the sun stays up or down all day.
    std::optional<bool> alwaysUp;
};

// The offset from UTC of a zone on a date, in minutes (taken at local noon).
int UtcOffsetMinutes(const QTimeZone& zone, const QDate& date);

// The day's times at a place: from the observatory unless `offline`, else (and whenever the
// service gives no usable answer) computed.
SunTimes FindSunTimes(const GeoPoint& place, const QDate& date, int utcOffsetMinutes, bool offline);
// The computed times alone.
SunTimes ComputeSunTimes(const GeoPoint& place, const QDate& date, int utcOffsetMinutes);

// The record's text of a time, as the form service wrote it with the blanks removed: "6:59a.m.",
// "12:05p.m.". The clock time of the minutes, wrapped into one day.
QString TimeText(int minutesAfterMidnight);

// What the update knows about the current city.
struct SunPlace
{
    QString sunCity;                              // "City, ST" for the form service
    QString city;                                 // display name
    QString cityCode;                             // forecast address, which holds the coordinates
    QTimeZone zone = QTimeZone::systemTimeZone(); // the city's zone when known
    // The city's offset from UTC, in minutes, when only that is known (the forecast document's
    // time stamps carry it); takes the place of `zone`.
    std::optional<int> utcOffsetMinutes;
};

// The city's offset from UTC on a date: `utcOffsetMinutes` when set, else the zone's.
int PlaceOffsetMinutes(const SunPlace& place, const QDate& date);
// Today's date at the city, which differs from the machine's when their zones differ.
QDate PlaceToday(const SunPlace& place, const QDateTime& nowUtc = QDateTime::currentDateTimeUtc());

// Looks up today's times for the city and stores them in the record's Sunrise and Sunset as
// TimeText; empty when the sun does not rise or set today. With the form service: no "City,ST"
// place means no request and both stay empty, a failed or empty reply leaves both empty, and an
// error while asking shows "Error: reading sunrise/sunset data" and stores "NA". A forecast
// address without coordinates leaves both empty. Without a date the form asks for the machine's
// date (as the form always did) and the other sources for the city's (PlaceToday).
void LookUp(TNOAAWeather& record, const SunPlace& place, const QDate& today = QDate());

} // namespace SunLookup
