#pragma once

#include "weather/NOAAWeather.h"

#include <optional>
#include <QByteArray>
#include <QString>

// Reading the forecast service's DWML document into the weather record.
//
// Nothing here keeps hidden state: every function works on the record it is given, so tests and
// the CLI use a record of their own while the program passes WeatherRecord() (the one record of
// the running program, see NOAAWeather.h). The values of the previous update that the pressure
// trend needs are handed back by ResetWeatherRecord and passed into the reader by the caller.
//
// One update, as the update cycle runs it:
//     TNOAAWeather& record = WeatherRecord();
//     const KeptWeather kept = ResetWeatherRecord(record);
//     ... sunrise/sunset, download, save ...
//     record.CityName = city;                 // and DownloadedAt
//     SetWeatherUnits(record, metric);
//     const DwmlReadResult result = ReadWeatherDocument(file, record, {metric, city, kept});
//     if (!result.loaded) ...                 // update failed, no reading error
//     else if (result.readingError) ...       // "Error: Exception reading weather XML file!"
//     else ...                                // result.periods, result.hazardLink

// What survives ResetWeatherRecord: the previous update's city and pressure.
struct KeptWeather
{
    QString cityName; // the record's CityName before the reset
    QString pressure; // the record's PreviousPressure before the reset
};

struct DwmlReadOptions
{
    bool metric = false; // [General] UseMetric
    QString currentCity; // display name of the city being updated (the record's CityName)
    KeptWeather kept;    // what ResetWeatherRecord returned at the start of this update
};

struct DwmlReadResult
{
    // False when the file could not be opened, is larger than MaxDwmlDocumentBytes or is not
    // well-formed XML; the record is untouched then and errorMessage says why.
    bool loaded = false;
    // A required element, attribute or number was missing: reading stopped there and the record
    // keeps what was filled before. errorMessage holds the reading error.
    bool readingError = false;
    // The reading error is a value refused as unsafe (coordinates that are not numbers).
    bool refusedInput = false;
    QString errorMessage;
    // The forecast periods read (at most MaxForecastPeriods), also those read before an error.
    ForecastPeriods periods;
    // The first hazard's text link, or empty.
    QString hazardLink;

    bool succeeded() const { return loaded && !readingError; }
};

// Real documents are about 15 KB; anything this large is not a forecast and is refused unread.
constexpr qint64 MaxDwmlDocumentBytes = 16 * 1024 * 1024;
constexpr int MaxForecastPeriods = 15;

// The pugixml parse options of the reader: white-space text, comments and processing
// instructions are kept as nodes, so child counts are those of the document as written.
unsigned int DwmlParseFlags();

// Empties every text slot and clears AlertActive; returns the previous CityName and
// PreviousPressure for the trend of this update.
KeptWeather ResetWeatherRecord(TNOAAWeather& record);

// The unit fields as the update sets them before reading: "C", "km", "Kph", "mb" in metric mode,
// else "F", "Mi", "Mph", "In".
void SetWeatherUnits(TNOAAWeather& record, bool metric);

// Loads a saved DWML document and fills the record, the forecast periods and the hazard link.
DwmlReadResult ReadWeatherDocument(const QString& fileName, TNOAAWeather& record,
                                   const DwmlReadOptions& options);
// The same on a document already in memory.
// The offset from UTC, in minutes, of the forecast's place: its first time stamp
// (start-valid-time, "2020-11-09T16:00:00-06:00") carries it. Nothing when the document cannot
// be read or its first time stamp has no offset.
std::optional<int> DocumentUtcOffsetMinutes(const QByteArray& document);

DwmlReadResult ReadWeatherXml(const QByteArray& document, TNOAAWeather& record,
                              const DwmlReadOptions& options);

// The pressure trend of this update: "Steady" without a previous pressure of the same city or
// when the text is unchanged, else "Falling" or "Rising"; empty when either is not a number.
QString PressureTrendFor(const QString& pressure, const DwmlReadOptions& options);

// FeelsLike: the wind chill when temperature and wind speed are whole numbers without a sign
// and the wind blows, else the temperature text.
QString FeelsLikeFor(const QString& temperature, const QString& windSpeed, bool metric);

// A pressure in the "#.##" pattern: at most two decimals, no trailing zeros.
QString PressureText(double value);

// The wind-chill temperature for a whole temperature and wind speed (°F and mph, or °C and km/h
// in metric mode, where the inputs are converted for the formula and the result back).
qint64 WindChill(qint64 temperature, qint64 windSpeed, bool metric);

// One of the 16 compass points ("N", "NNE", ... "NNW") for a whole number of degrees; empty when
// the text is not a whole number.
QString CompassPoint(const QString& degrees);

// The icon name of a condition icon link: ".../NAME.png" gives NAME, and the service's combined
// icons ".../DualImage.php?i=A&j=B&ip=P&jp=Q" give A followed by P (P only when present), the
// left half, which every icon pack has. "na" when such a link names no icon.
QString IconNameFromLink(const QString& link);
