#pragma once

#include <QString>

struct TNOAAWeather;

// The weather side as the tray sees it: the current record and what the update cycle keeps
// beside it. The main window (owner of the record) implements it.
class ITrayWeatherSource
{
public:
    virtual ~ITrayWeatherSource() = default;
    virtual const TNOAAWeather& weather() const = 0;
    // Display name of the city of the last update that received a document; not cleared when
    // an update starts.
    virtual QString lastCityName() const = 0;
    // Forecast office code (Site) of the current city.
    virtual QString citySite() const { return {}; }
    // Runs one manual update (the delayed first update).
    virtual void manualUpdate() {}
};
