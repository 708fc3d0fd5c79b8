#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// Keeps the weather fresh around sleep and network loss: after a resume from suspend and when
// the network comes back, an update runs within seconds instead of at the next refresh tick; while
// the machine is offline the refresh tick runs nothing and the status line says "Offline" (one log
// line per offline spell, not one per tick).
class RefreshTriggers : public QObject
{
    Q_OBJECT

public:
    // After a resume the network often needs a few seconds to come back.
    static constexpr int kResumeDelayMs = 4000;
    static constexpr int kReconnectDelayMs = 2000;

    RefreshTriggers(std::function<bool()> isOnline, std::function<void()> update, QObject* parent = nullptr);

    // Asked on every offline tick: looks for the network's return when the system cannot tell
    // (an offline spell that a failed request began). Unset: nothing is asked.
    void setProbe(std::function<void()> probe) { m_probe = std::move(probe); }

    // Tests shorten the waits.
    void setDelays(int resumeMs, int reconnectMs);

    // The machine woke from suspend.
    void resumed();
    // The network state changed.
    void onlineChanged(bool online);
    // Asked by the refresh tick before its downloads: false while offline (then "Offline" is on
    // the status line).
    bool mayRefresh();

    // An update brought the weather: an update that a reconnect scheduled is not needed, and
    // the offline spell is over.
    void weatherArrived();

    bool updateScheduled() const { return m_timer.isActive(); }

private:
    void schedule(int delayMs);
    void fire();
    void noteOffline();

    std::function<bool()> m_isOnline;
    std::function<void()> m_update;
    std::function<void()> m_probe;
    QTimer m_timer;
    int m_resumeDelayMs = kResumeDelayMs;
    int m_reconnectDelayMs = kReconnectDelayMs;
    bool m_offlineLogged = false;
    bool m_waitingForNetwork = false; // a resume found the machine offline
};
