#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A D-Bus session bus of the test's own (dbus-daemon with a configuration of its own), so tests
// that own names such as org.freedesktop.Notifications never meet the desktop's services, each
// other, or services the machine could start on demand.
class PrivateSessionBus
{
public:
    PrivateSessionBus();
    ~PrivateSessionBus();

    // False (with why()) when dbus-daemon is missing or did not start. `serviceFolder` holds the
    // only services the bus can start on demand (*.service files); none when empty.
    bool start(const QString& serviceFolder = QString());
    QString why() const { return m_why; }
    QString address() const { return m_address; }
    // A connection of its own to the bus under `name`; each name is one client of the bus.
    QDBusConnection connect(const QString& name) const;

private:
    QProcess m_daemon;
    QTemporaryDir m_folder;
    QString m_address;
    QString m_why;
};
