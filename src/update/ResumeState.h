#pragma once

#include <optional>
#include <QDateTime>
#include <QList>
#include <QStringList>

struct TNOAAWeather;

// What a resident that starts itself anew without the browser engine hands to its next image
// (Temp/resume.json): the weather record the tray, popup and desklet show, when it was filled,
// how long the refresh timer still had to run, the page the window showed and the status line.
// Everything else lives in the data folder already. The file is read once and removed.
struct ResumeState
{
    QStringList fields; // TNOAAWeather's text fields, in slot order
    bool alertActive = false;
    int sunStays = 0;       // TNOAAWeather::SunAllDay
    QDateTime recordFilled; // UTC; invalid before the first good update
    qint64 refreshIntervalMs = 0;
    qint64 refreshDueInMs = -1; // -1: the refresh timer was not running
    int page = 0;
    QString statusText;
    QString cityName;  // LastCityName: the tooltip's and popup's first words
    QDateTime savedAt; // UTC
    // The previous image's helper processes and theirs, to be ended and waited for.
    struct Process
    {
        qint64 pid = 0;
        qint64 started = 0; // clock ticks after boot
        bool operator==(const Process&) const = default;
    };
    QList<Process> leftovers;

    static ResumeState FromRecord(const TNOAAWeather& record);
    void ApplyTo(TNOAAWeather& record) const;

    static QString Path();
    // Replaces the file atomically; false with `error` when it could not be written.
    bool Save(QString* error = nullptr) const;
    // Reads the file and removes it. Nothing when there is none, or when it is not a state of
    // ours (then `error` says why and no value of it is used).
    static std::optional<ResumeState> Take(QString* error = nullptr);

    QByteArray ToJson() const;
    static std::optional<ResumeState> FromJson(const QByteArray& json, QString* error = nullptr);
};
