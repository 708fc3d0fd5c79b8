#pragma once

#include <memory>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <vector>

// A display of its own for tests that need a real desktop: an X server (Xvfb), the openbox
// window manager (title-bar buttons, close requests, Alt+F4, minimising) and a trayer tray
// host. Other tests on the shared display are not disturbed. Everything ends with the object.
class PrivateDesktop
{
public:
    PrivateDesktop();
    ~PrivateDesktop();

    enum class TrayHost
    {
        Running,
        None
    };
    // Starts the three programs (without trayer for TrayHost::None, as on GNOME without the
    // AppIndicator extension); false (with why()) when one of them is missing or fails.
    bool start(TrayHost tray = TrayHost::Running);
    QString why() const { return m_why; }
    QString display() const { return m_display; }
    // This process's environment pointed at the private display.
    QProcessEnvironment environment() const;

    // Runs an X tool (xdotool, xprop) on the display; its output, trimmed.
    QString run(const QString& program, const QStringList& arguments, int timeoutMs = 10000) const;
    // The top-level windows the window manager manages (_NET_CLIENT_LIST), as decimal ids.
    QStringList managedWindows() const;

private:
    bool startProgram(const QString& program, const QStringList& arguments);
    // Whether a tray host owns the tray selection of the display.
    bool trayOwned() const;

    QString m_display;
    QString m_why;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
