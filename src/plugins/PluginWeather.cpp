/*
 * Copies every weather slot into owned UTF-8 buffers and points the C record's text array at them.
 */
#include "plugins/PluginWeather.h"

#include "weather/NOAAWeather.h"

PluginWeather::PluginWeather(const TNOAAWeather& weather)
{
    for (int i = 0; i < NIMBORA_WEATHER_SLOT_COUNT; ++i) {
        m_texts[i] = weather.slot(i).toUtf8();
        m_record.text[i] = m_texts[i].constData(); // never null, "" for an empty slot
    }
    m_record.alert_active = weather.AlertActive ? 1 : 0;
}
