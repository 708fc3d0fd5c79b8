#pragma once

#include <optional>
#include <QByteArray>

// Reading the observatory's JSON reply for one day (/api/rstt/oneday): pure, so that it can be
// fuzzed and tested alone. The lookup itself is in SunLookup.
namespace SunLookup {

// What one day's reply says about the sun. Times are minutes after local midnight.
struct ServiceDay
{
    std::optional<int> sunrise;
    std::optional<int> sunset;
    bool noCrossing = false; // "Object continuously above/below the Horizon": no rise, no set
    bool alwaysUp = false;   // with noCrossing: above (polar day), else below (polar night)
};

// The sun's rise and set in a reply; nothing when it is not such a reply (not JSON, no sun
// list, a malformed time) or lists neither crossing without saying that there is none.
std::optional<ServiceDay> ParseServiceReply(const QByteArray& json);

} // namespace SunLookup
