#pragma once

#include <QDBusConnection>
#include <QObject>

// Tells when the machine wakes from suspend: logind's PrepareForSleep(false) on the system bus.
// Only signals sent by the owner of org.freedesktop.login1 count. Without a bus (no D-Bus, a
// container) it simply never signals.
class SleepWatcher : public QObject
{
    Q_OBJECT

public:
    // The system bus.
    explicit SleepWatcher(QObject* parent = nullptr);
    // Another bus: tests run a stand-in logind on a private bus.
    explicit SleepWatcher(const QDBusConnection& bus, QObject* parent = nullptr);

    bool isWatching() const { return m_watching; }

Q_SIGNALS:
    void resumed();

private Q_SLOTS:
    void prepareForSleep(bool sleeping);

private:
    bool m_watching = false;
};
