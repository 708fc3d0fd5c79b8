/*
 * Maps the weather record's text fields to the numbered slots plug-ins use, and holds the
 * program's one record. A table of pointers to members in slot order backs both slot() overloads,
 * while slotNames() takes the names from the plug-in header. The sunrise and sunset helpers put
 * words in place of the stored time when SunStays marks a polar day or night.
 */
#include "weather/NOAAWeather.h"

#include "nimbora/plugin.h"

#include <array>
#include <QStringList>

// Stops the build when the plug-in header's slot count and SlotCount differ, so kSlots and the
// name list keep the same length.
static_assert(TNOAAWeather::SlotCount == NIMBORA_WEATHER_SLOT_COUNT);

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
    // The names are part of the plug-in contract, so the plug-in header holds them.
    static const QStringList names = [] {
        QStringList list;
        for (int i = 0; i < SlotCount; ++i)
            list << QLatin1String(nimbora_weather_slot_name(i));
        return list;
    }();
    return names;
}

QString& TNOAAWeather::slot(int index)
{
    // std::array::at throws std::out_of_range outside 0..44; a negative index becomes a huge
    // size_t and throws too.
    return this->*kSlots.at(static_cast<size_t>(index));
}

const QString& TNOAAWeather::slot(int index) const
{
    return this->*kSlots.at(static_cast<size_t>(index));
}

namespace {

QString shownSunTime(const TNOAAWeather& weather, const QString& time)
{
    // SunStays wins over the stored time: on a polar day the words are returned even if Sunrise
    // holds a time.
    switch (weather.SunStays) {
    case TNOAAWeather::SunAllDay::Up:
        return QStringLiteral("None today (sun up all day)");
    case TNOAAWeather::SunAllDay::Down:
        return QStringLiteral("None today (sun down all day)");
    case TNOAAWeather::SunAllDay::No:
        break;
    }
    return time;
}

} // namespace

QString ShownSunrise(const TNOAAWeather& weather)
{
    return shownSunTime(weather, weather.Sunrise);
}

QString ShownSunset(const TNOAAWeather& weather)
{
    return shownSunTime(weather, weather.Sunset);
}

TNOAAWeather& WeatherRecord()
{
    // A function-local static: made on the first call and kept until the program ends.
    static TNOAAWeather record;
    return record;
}
