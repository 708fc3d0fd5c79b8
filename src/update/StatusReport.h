#pragma once

#include "update/WeatherSnapshot.h"

#include <optional>
#include <QDateTime>
#include <QString>

// What `nimbora-cli status` prints for status bars (waybar, polybar, i3status) and scripts: the
// current city's last weather, its age and whether it is stale (older than twice the refresh
// interval: the program is not running or cannot reach the weather service).
namespace StatusReport {

enum class Format
{
    Json,
    Waybar,
    Text
};

// Exit codes of the command.
inline constexpr int Fresh = 0;
inline constexpr int NoData = 1;
inline constexpr int Stale = 3;

struct Input
{
    std::optional<WeatherSnapshot> snapshot;
    QString currentCity; // the city list's current city; a snapshot of another city is no data
    QDateTime now;
    int refreshMinutes = 5;
    QString readError; // why an existing snapshot could not be read
};

struct Output
{
    QString text;
    int exitCode = Fresh;
};

std::optional<Format> ParseFormat(const QString& name);
Output Build(const Input& input, Format format);
// "just now", "12 min", "2 h 5 min", "3 d".
QString AgeText(qint64 seconds);

} // namespace StatusReport
