#pragma once

#include "tray/TrayText.h"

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
    // The name of the city the weather is for (the current city), also before any update.
    virtual QString currentCityName() const { return {}; }
    // Why the record holds no weather, while it holds none.
    virtual TrayText::NoWeatherReason noWeatherReason() const
    {
        return TrayText::NoWeatherReason::NotYetUpdated;
    }
    // "Denver, CO: no weather yet (offline)": the tooltip's, the popup's and the desklet's text
    // while the record holds no weather.
    QString noWeatherText() const
    {
        const QString city = currentCityName();
        return TrayText::NoWeatherText(city.isEmpty() ? lastCityName() : city, noWeatherReason());
    }
    // Runs one manual update (the delayed first update).
    virtual void manualUpdate() {}
};
