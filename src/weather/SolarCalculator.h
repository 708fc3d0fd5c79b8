#pragma once

#include <optional>
#include <QDate>

// Sunrise and sunset computed on this machine, with the solar position formulas of the weather
// service's own solar calculator (after Meeus): the sun's upper limb on the horizon, with 34' of
// refraction and 16' of solar radius (a zenith of 90.833°). Accurate to about a minute between
// the polar circles; used when the observatory's service cannot answer.
namespace SolarCalculator {

// Whether the sun crosses the horizon on a day, and when.
struct SolarDay
{
    enum class Kind
    {
        RisesAndSets,
        AlwaysUp,   // polar day: no sunrise, no sunset
        AlwaysDown, // polar night
    };
    Kind kind = Kind::RisesAndSets;
    // Minutes after local midnight of the asked date (fractions kept; may fall outside 0..1440
    // for places far from their zone's meridian). Set only with RisesAndSets, except that a day
    // with only one of the two crossings keeps that one.
    std::optional<double> sunrise;
    std::optional<double> sunset;
};

// The sun's crossings on `date` (a local date) at a place (degrees, north and east positive)
// whose clocks run `utcOffsetMinutes` ahead of UTC on that date.
SolarDay Compute(const QDate& date, double latitude, double longitude, int utcOffsetMinutes);

} // namespace SolarCalculator
