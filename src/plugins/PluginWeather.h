#pragma once

#include "nimbora/plugin.h"

#include <array>
#include <QByteArray>

struct TNOAAWeather;

// The weather record as plug-ins see it: its 45 text slots as UTF-8 in slot order and the alert
// flag. Holds its own copies of the texts, so it stays valid while it lives, whatever happens
// to the record meanwhile.
class PluginWeather
{
public:
    explicit PluginWeather(const TNOAAWeather& weather);
    PluginWeather(const PluginWeather&) = delete;
    PluginWeather& operator=(const PluginWeather&) = delete;

    const nimbora_weather* get() const { return &m_record; }

private:
    std::array<QByteArray, NIMBORA_WEATHER_SLOT_COUNT> m_texts;
    nimbora_weather m_record{};
};
