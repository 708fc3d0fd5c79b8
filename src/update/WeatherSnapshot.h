#pragma once

#include <optional>
#include <QDateTime>
#include <QString>

struct TNOAAWeather;

// The weather of the last successful update, kept in the data folder (lastweather.json) for
// readers outside the program: `nimbora-cli status` feeds status bars from it without touching
// the network. Written whole after each successful update.
struct WeatherSnapshot
{
    QString city;
    QDateTime updatedAt; // UTC
    QString temperature;
    QString temperatureUnit; // "F" or "C"
    QString conditions;
    QString feelsLike;
    QString windSpeed;
    QString windGust;
    QString windDirection;
    QString speedUnit;
    QString humidity;
    bool alertActive = false;
    QString alertHeadline;

    static WeatherSnapshot FromRecord(const TNOAAWeather& record, const QString& city, const QDateTime& at);
    static QString Path();

    // Replaces the file atomically; false when it could not be written.
    bool Save() const;
    // Nothing when there is no file; `error` says why an existing file was not read.
    static std::optional<WeatherSnapshot> Load(QString* error = nullptr);

    QByteArray ToJson() const;
    static std::optional<WeatherSnapshot> FromJson(const QByteArray& json, QString* error = nullptr);
};
