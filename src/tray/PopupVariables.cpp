/*
 * Builds the placeholder catalogue that the variables window lists, in three titled groups of
 * placeholder and description. It also reads a selected tree item's text back, through its first
 * word. Groups() makes a fresh list on each call. FirstWord and IsGroupWord let a caller tell a
 * group heading from a placeholder entry.
 */
#include "tray/PopupVariables.h"

#include <QStringList>

namespace PopupVariables {

// Groups and entries come out in the order written here, which is the order the window shows them.
QList<Group> Groups()
{
    return {
        {QStringLiteral("Location Info."),
         {{"[dnam]", "Location display name"},
          {"[staid]", "Station ID"},
          {"[tm]", "Time of last update"},
          {"[lat]", "Latitude"},
          {"[lon]", "Longitude"},
          {"[sunr]", "Sunrise time"},
          {"[suns]", "Sunset time"},
          {"[elev]", "Elevation"}}},
        {QStringLiteral("Current Conditions"),
         {{"[lsup]", "Date/Time of last update"},
          {"[obst]", "Weather observation time"},
          {"[tmp]", "Current temperature"},
          {"[flik]", "Feels like temperature"},
          {"[sum]", "Forecast summary  (ie. Sunny)"},
          {"[barr]", "Decimal current pressure"},
          {"[bard]", "Pressure change description"},
          {"[winds]", "Wind speed"},
          {"[windgust-exp]", "Wind gust speed, does not diplay N/A"},
          {"[windgust]", "Wind gust speed"},
          {"[windd]", "Wind direction (degrees)"},
          {"[windt]", "Wind direction (text)"},
          {"[hmid]", "Humidity"},
          {"[vis]", "Decimal visibility"},
          {"[dewp]", "Dewpoint"}}},
        {QStringLiteral("Misc. Variables"),
         {{"[ut]", "Text unit of temp [ F | C ]"},
          {"[ud]", "Text unit of distance"},
          {"[us]", "Text unit of speed"},
          {"[up]", "Text unit of precipitation"},
          {"[ur]", "Text unit of presure"},
          {"[moont]", "Text description of current moon phase"},
          {"[deg]", QString::fromUtf8("Show degree symbol (ex. \u00B0 )")},
          {"[alert]", "Show alert when active"},
          {"[prog]", "Show program information"}}},
    };
}

QString FirstWord(const QString& itemText)
{
    // The first blank-separated word, with leading blanks skipped: "  Misc. Variables" gives
    // "Misc.", and an empty or all-blank text gives an empty string.
    return itemText.section(u' ', 0, 0, QString::SectionSkipEmpty);
}

bool IsGroupWord(const QString& word)
{
    // These are the first words of the three titles in Groups() ("Location Info.", "Current
    // Conditions", "Misc. Variables"). The match is exact and case-sensitive, and no placeholder
    // matches because each starts with "[".
    return word == QLatin1String("Location") || word == QLatin1String("Misc.") ||
           word == QLatin1String("Current");
}

} // namespace PopupVariables
