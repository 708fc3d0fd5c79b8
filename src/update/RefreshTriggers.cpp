/*
 * One single-shot timer collects the resume and reconnect triggers. When it fires, the update runs
 * only if m_isOnline says so; otherwise the object waits for the reconnect and calls the probe.
 * m_offlineLogged limits the offline log line to one per spell, and weatherArrived ends the spell
 * and cancels a pending update.
 */
#include "update/RefreshTriggers.h"

#include "base/ErrorLog.h"
#include "base/StatusLine.h"

RefreshTriggers::RefreshTriggers(std::function<bool()> isOnline, std::function<void()> update,
                                 QObject* parent)
    : QObject(parent), m_isOnline(std::move(isOnline)), m_update(std::move(update))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &RefreshTriggers::fire);
}

void RefreshTriggers::setDelays(int resumeMs, int reconnectMs)
{
    m_resumeDelayMs = resumeMs;
    m_reconnectDelayMs = reconnectMs;
}

void RefreshTriggers::resumed()
{
    LogLine(QStringLiteral("Resumed from suspend: updating the weather"));
    schedule(m_resumeDelayMs);
}

void RefreshTriggers::onlineChanged(bool online)
{
    if (!online) {
        noteOffline();
        return;
    }
    // The reconnect is logged only if this run had noted the loss.
    const bool wasNoted = m_offlineLogged || m_waitingForNetwork;
    m_offlineLogged = false;
    if (wasNoted)
        LogLine(QStringLiteral("Network reachable again: updating the weather"));
    // A network that comes back (also one never noted as lost) brings the weather up to date.
    schedule(m_reconnectDelayMs);
}

bool RefreshTriggers::mayRefresh()
{
    if (m_isOnline())
        return true;
    noteOffline();
    if (m_probe)
        m_probe();
    return false;
}

void RefreshTriggers::weatherArrived()
{
    m_timer.stop();
    m_waitingForNetwork = false;
    m_offlineLogged = false;
}

// A later trigger while one waits keeps the earlier, shorter wait: one update either way.
void RefreshTriggers::schedule(int delayMs)
{
    // Example: with 1500 ms left, a reconnect's 2000 ms is ignored; with 3500 ms left from a
    // resume, the reconnect restarts the wait at 2000 ms.
    if (m_timer.isActive() && m_timer.remainingTime() <= delayMs)
        return;
    m_timer.start(delayMs);
}

void RefreshTriggers::fire()
{
    if (!m_isOnline()) {
        m_waitingForNetwork = true; // the reconnect runs it
        noteOffline();
        if (m_probe)
            m_probe();
        return;
    }
    m_waitingForNetwork = false;
    m_update();
}

void RefreshTriggers::noteOffline()
{
    // The status line is set on every call; only the log line is limited to one per spell.
    StatusLine::Show(QStringLiteral("Offline"));
    if (m_offlineLogged)
        return;
    m_offlineLogged = true;
    LogLine(QStringLiteral("Offline: weather updates wait for the network"));
}
