#pragma once

#include "support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// The desktop's accessibility for a test: at-spi-bus-launcher on a session bus of the test's own,
// with its own accessibility bus and registry; its flags in memory, never in the user's settings.
class AccessibilityDesktop
{
public:
    ~AccessibilityDesktop();

    // The bus alone; the launcher comes with startLauncher(). Empty when it runs; else why not.
    QString startBus();
    QString startLauncher();
    // Both.
    QString start();

    // Sets org.a11y.Status.`name` as a screen reader does.
    bool setFlag(const QString& name, bool on);
    QString accessibilityBusAddress();
    // The session as a desktop with a screen reader gives it to every program.
    QProcessEnvironment sessionEnvironment() const;
    // A connection of the test's own to the session bus; the name is made unique to this bus,
    // since Qt hands out an earlier connection of the same name, even one to a bus now gone.
    QDBusConnection connect(const QString& name) const { return m_bus.connect(name + m_bus.address()); }

private:
    PrivateSessionBus m_bus;
    QTemporaryDir m_runtime;
    QProcess m_launcher;
    QDBusConnection m_control{QStringLiteral("unconnected")};
};
