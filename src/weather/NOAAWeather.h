#pragma once

#include <QList>
#include <QString>

// The one record of the current weather for the selected city. Every value is text, numbers
// included; a field nobody filled is empty. The slot order is fixed: plug-ins see the fields
// in this order (see TNOAAWeather::slotNames()).
struct TNOAAWeather
{
    QString Humidity;         // 0
    QString Visibility;       // 1
    QString AlertHeadline;    // 2
    QString TempUnit;         // 3  "F" or "C"
    QString DistanceUnit;     // 4  "Mi" or "km"
    QString SpeedUnit;        // 5  "Mph" or "Kph"
    QString SpareUnit;        // 6  never filled
    QString PressureUnit;     // 7  "In" or "mb"
    QString Conditions;       // 8
    QString PressureTrend;    // 9  "Steady", "Falling" or "Rising"
    QString WindSpeed;        // 10
    QString WindGust;         // 11
    QString WindDirection;    // 12 compass point
    QString Pressure;         // 13
    QString PreviousPressure; // 14
    QString Reserved15;       // 15
    QString DewPoint;         // 16
    QString Reserved17;       // 17
    QString Temperature;      // 18
    QString Reserved19;       // 19
    QString FeelsLike;        // 20
    QString UvIndex;          // 21 never filled
    QString UvText;           // 22 never filled
    QString ObservedAt;       // 23
    QString DownloadedAt;     // 24
    QString Sunset;           // 25
    QString Sunrise;          // 26
    QString IconName;         // 27
    QString IconUrl;          // 28
    QString CityName;         // 29
    QString Latitude;         // 30
    QString Longitude;        // 31
    QString Zone;             // 32 never filled
    QString ObservationTime;  // 33
    QString WindDegrees;      // 34
    QString Reserved35;       // 35
    QString MoonText;         // 36 never filled
    QString Reserved37;       // 37
    QString Reserved38;       // 38
    QString PageTime;         // 39 never filled
    QString MoreInfoUrl;      // 40
    QString AreaDescription;  // 41
    QString Elevation;        // 42
    QString ElevationUnit;    // 43
    QString Reserved44;       // 44
    bool AlertActive = false;

    // Why Sunrise and Sunset are empty when the sun lookup answered: the sun stays above (polar
    // day) or below (polar night) the horizon all day. Not a slot: plug-ins see the empty times.
    enum class SunAllDay
    {
        No,
        Up,
        Down,
    };
    SunAllDay SunStays = SunAllDay::No;

    static constexpr int SlotCount = 45;
    // Field names in slot order.
    static const QStringList& slotNames();
    // The text slot with the given index (0..44).
    QString& slot(int index);
    const QString& slot(int index) const;
};

// One forecast period (one row of the forecast page); at most 15 per update.
struct ForecastPeriod
{
    QString PeriodName;
    QString PeriodSummary;
    QString PeriodIcon;
    QString PeriodPrecipitation;
    QString PeriodText;
    QString PeriodTemp;
};

using ForecastPeriods = QList<ForecastPeriod>;

// Sunrise and Sunset as pages, the popup and the tooltip show them: the record's time, or on a
// polar day or night the words that say the sun does not rise or set.
QString ShownSunrise(const TNOAAWeather& weather);
QString ShownSunset(const TNOAAWeather& weather);

// The one weather record of the running program. It lives for the whole run; the update cycle
// resets and fills it, everything else reads it. Logic that can work on any record (the DWML
// reader, text builders) takes a TNOAAWeather& instead, so tests use records of their own.
TNOAAWeather& WeatherRecord();
