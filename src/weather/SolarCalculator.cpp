#include "weather/SolarCalculator.h"

#include <cmath>
#include <numbers>

namespace SolarCalculator {

namespace {

constexpr double kZenith = 90.833; // 90° + 34' refraction + 16' solar radius

double rad(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

double deg(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

// The sun's declination (degrees) and the equation of time (minutes) at a Julian century.
struct SunPosition
{
    double declination;
    double equationOfTime;
};

SunPosition positionAt(double t)
{
    const double meanLongitude = std::fmod(280.46646 + t * (36000.76983 + t * 0.0003032), 360.0);
    const double meanAnomaly = 357.52911 + t * (35999.05029 - 0.0001537 * t);
    const double eccentricity = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
    const double centre = std::sin(rad(meanAnomaly)) * (1.914602 - t * (0.004817 + 0.000014 * t)) +
                          std::sin(rad(2 * meanAnomaly)) * (0.019993 - 0.000101 * t) +
                          std::sin(rad(3 * meanAnomaly)) * 0.000289;
    const double trueLongitude = meanLongitude + centre;
    const double omega = 125.04 - 1934.136 * t;
    const double apparentLongitude = trueLongitude - 0.00569 - 0.00478 * std::sin(rad(omega));
    const double meanObliquity =
        23.0 + (26.0 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60.0) / 60.0;
    const double obliquity = meanObliquity + 0.00256 * std::cos(rad(omega));
    const double declination = deg(std::asin(std::sin(rad(obliquity)) * std::sin(rad(apparentLongitude))));
    const double y = std::pow(std::tan(rad(obliquity / 2.0)), 2);
    const double l0 = rad(meanLongitude);
    const double m = rad(meanAnomaly);
    const double equation = y * std::sin(2 * l0) - 2 * eccentricity * std::sin(m) +
                            4 * eccentricity * y * std::sin(m) * std::cos(2 * l0) -
                            0.5 * y * y * std::sin(4 * l0) -
                            1.25 * eccentricity * eccentricity * std::sin(2 * m);
    return {declination, 4.0 * deg(equation)};
}

// Julian century of a moment given as minutes after 0h UTC of `date`.
double julianCentury(const QDate& date, double utcMinutes)
{
    const double julianDay = static_cast<double>(date.toJulianDay()) - 0.5 + utcMinutes / 1440.0;
    return (julianDay - 2451545.0) / 36525.0;
}

// Cosine of the hour angle at which the sun's upper limb touches the horizon; outside -1..1 the
// sun stays above (< -1) or below (> 1) all day.
double cosHourAngle(double latitude, double declination)
{
    return std::cos(rad(kZenith)) / (std::cos(rad(latitude)) * std::cos(rad(declination))) -
           std::tan(rad(latitude)) * std::tan(rad(declination));
}

// One crossing (sign -1 rising, +1 setting) in minutes after 0h UTC of `date`, refined by
// evaluating the sun's position at the crossing itself. Nothing when the sun does not cross.
std::optional<double> crossing(const QDate& date, double latitude, double longitude, int sign)
{
    double minutes = 720.0 - 4.0 * longitude + sign * 360.0; // first guess: 6 h from noon
    for (int pass = 0; pass < 4; ++pass) {
        const SunPosition sun = positionAt(julianCentury(date, minutes));
        const double c = cosHourAngle(latitude, sun.declination);
        if (c < -1.0 || c > 1.0 || std::isnan(c))
            return std::nullopt;
        const double noon = 720.0 - 4.0 * longitude - sun.equationOfTime;
        minutes = noon + sign * 4.0 * deg(std::acos(c));
    }
    return minutes;
}

} // namespace

SolarDay Compute(const QDate& date, double latitude, double longitude, int utcOffsetMinutes)
{
    SolarDay day;
    // The crossings around the local date's solar noon: 0h UTC of the date, moved so that the
    // place's noon falls on the same calendar day.
    const auto local = [&](std::optional<double> utc) -> std::optional<double> {
        if (!utc)
            return std::nullopt;
        return *utc + utcOffsetMinutes;
    };
    day.sunrise = local(crossing(date, latitude, longitude, -1));
    day.sunset = local(crossing(date, latitude, longitude, +1));
    if (!day.sunrise && !day.sunset) {
        const SunPosition noon = positionAt(julianCentury(date, 720.0 - 4.0 * longitude));
        day.kind = cosHourAngle(latitude, noon.declination) < -1.0 ? SolarDay::Kind::AlwaysUp
                                                                   : SolarDay::Kind::AlwaysDown;
    }
    return day;
}

} // namespace SolarCalculator
