#include "weather/NOAAWeather.h"

#include <array>
#include <QStringList>

namespace {

// Pointers to members in slot order keep slot(), slotNames() and the struct in one place.
constexpr std::array<QString TNOAAWeather::*, TNOAAWeather::SlotCount> kSlots = {
    &TNOAAWeather::Humidity,        &TNOAAWeather::Visibility,    &TNOAAWeather::AlertHeadline,
    &TNOAAWeather::TempUnit,        &TNOAAWeather::DistanceUnit,  &TNOAAWeather::SpeedUnit,
    &TNOAAWeather::SpareUnit,       &TNOAAWeather::PressureUnit,  &TNOAAWeather::Conditions,
    &TNOAAWeather::PressureTrend,   &TNOAAWeather::WindSpeed,     &TNOAAWeather::WindGust,
    &TNOAAWeather::WindDirection,   &TNOAAWeather::Pressure,      &TNOAAWeather::PreviousPressure,
    &TNOAAWeather::Reserved15,      &TNOAAWeather::DewPoint,      &TNOAAWeather::Reserved17,
    &TNOAAWeather::Temperature,     &TNOAAWeather::Reserved19,    &TNOAAWeather::FeelsLike,
    &TNOAAWeather::UvIndex,         &TNOAAWeather::UvText,        &TNOAAWeather::ObservedAt,
    &TNOAAWeather::DownloadedAt,    &TNOAAWeather::Sunset,        &TNOAAWeather::Sunrise,
    &TNOAAWeather::IconName,        &TNOAAWeather::IconUrl,       &TNOAAWeather::CityName,
    &TNOAAWeather::Latitude,        &TNOAAWeather::Longitude,     &TNOAAWeather::Zone,
    &TNOAAWeather::ObservationTime, &TNOAAWeather::WindDegrees,   &TNOAAWeather::Reserved35,
    &TNOAAWeather::MoonText,        &TNOAAWeather::Reserved37,    &TNOAAWeather::Reserved38,
    &TNOAAWeather::PageTime,        &TNOAAWeather::MoreInfoUrl,   &TNOAAWeather::AreaDescription,
    &TNOAAWeather::Elevation,       &TNOAAWeather::ElevationUnit, &TNOAAWeather::Reserved44,
};

} // namespace

const QStringList& TNOAAWeather::slotNames()
{
    static const QStringList names = {
        "Humidity",    "Visibility",      "AlertHeadline", "TempUnit",        "DistanceUnit",
        "SpeedUnit",   "SpareUnit",       "PressureUnit",  "Conditions",      "PressureTrend",
        "WindSpeed",   "WindGust",        "WindDirection", "Pressure",        "PreviousPressure",
        "Reserved15",  "DewPoint",        "Reserved17",    "Temperature",     "Reserved19",
        "FeelsLike",   "UvIndex",         "UvText",        "ObservedAt",      "DownloadedAt",
        "Sunset",      "Sunrise",         "IconName",      "IconUrl",         "CityName",
        "Latitude",    "Longitude",       "Zone",          "ObservationTime", "WindDegrees",
        "Reserved35",  "MoonText",        "Reserved37",    "Reserved38",      "PageTime",
        "MoreInfoUrl", "AreaDescription", "Elevation",     "ElevationUnit",   "Reserved44"};
    return names;
}

QString& TNOAAWeather::slot(int index)
{
    return this->*kSlots.at(static_cast<size_t>(index));
}

const QString& TNOAAWeather::slot(int index) const
{
    return this->*kSlots.at(static_cast<size_t>(index));
}

TNOAAWeather& WeatherRecord()
{
    static TNOAAWeather record;
    return record;
}
