/*
 * Implements the process-wide weather session: one instance, built on first use, owns a refresh
 * timer whose timeouts become refreshDue. It brackets each update with updateStarted and then
 * weatherUpdated or updateFailed, and rewrites the conditions page only while the last update
 * succeeded.
 */
#include "update/WeatherSession.h"

#include "pages/CurrentPages.h"
#include "pages/UpdateFiles.h"
#include "update/CurrentAlertBanner.h"
#include "update/UpdateCycle.h"
#include "weather/NOAAWeather.h"

WeatherSession::WeatherSession()
{
    m_refreshTimer.setObjectName(QStringLiteral("RefreshTimer"));
    // Five minutes in milliseconds, until setRefreshInterval replaces it.
    m_refreshTimer.setInterval(300000);
    connect(&m_refreshTimer, &QTimer::timeout, this, &WeatherSession::refreshNow);
}

WeatherSession& WeatherSession::Instance()
{
    static WeatherSession session;
    return session;
}

void WeatherSession::refreshNow()
{
    m_refreshTimer.stop(); // the tick locks and unlocks the controls, which restarts the timer
    Q_EMIT refreshDue();
    m_refreshTimer.start();
}

const TNOAAWeather& WeatherSession::record() const
{
    return WeatherRecord();
}

void WeatherSession::refreshConditionsPage()
{
    if (!m_failed)
        FillTemplate(UpdateFiles::ConditionsTemplate(), UpdateFiles::ConditionsPage(),
                     CurrentTemplateValues(CurrentAlertBanner()));
}

void WeatherSession::beginUpdate()
{
    m_updating = true;
    Q_EMIT updateStarted();
}

// m_updating is cleared before the signal, so handlers of weatherUpdated or updateFailed already
// see updating() as false.
void WeatherSession::finishUpdate(bool succeeded)
{
    m_updating = false;
    if (succeeded)
        Q_EMIT weatherUpdated();
    else
        Q_EMIT updateFailed();
}

void WeatherSession::cityChosen()
{
    UpdateCycle::Instance().runWeatherUpdate();
}
