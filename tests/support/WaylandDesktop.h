#pragma once

#include <memory>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A Wayland desktop of the test's own, as most Linux users now have one: headless sway with
// waybar as the tray host (StatusNotifierItem over D-Bus) and mako as the notification service,
// on a private runtime folder and session bus. sway refuses to run as root, so when the tests run
// as root the desktop and every program started on it run as an unprivileged user, made on the
// first use. Everything ends with the object.
class WaylandDesktop
{
public:
    WaylandDesktop();
    ~WaylandDesktop();
    WaylandDesktop(const WaylandDesktop&) = delete;
    WaylandDesktop& operator=(const WaylandDesktop&) = delete;

    // False (with why()) when a program of the desktop is missing, no unprivileged user can be
    // had, or the compositor, its bar or its tray host did not come up.
    bool start();
    QString why() const { return m_why; }

    // The environment of a program of this desktop: its runtime folder, Wayland socket and
    // session bus, a plain PATH, and Qt on the native Wayland platform.
    QProcessEnvironment environment() const;
    // A new empty folder inside the desktop's own folder that the desktop's user may write.
    QString makeFolder(const QString& name) const;
    // Gives a folder and everything in it to the desktop's user.
    bool handOver(const QString& path) const;
    // A file in the desktop's folder for a program's output or a screenshot, and what it holds.
    // NIMBORA_KEEP_DESKTOP=1 keeps the folder (its path goes to stderr) to look at afterwards.
    QString logFile(const QString& name) const { return m_folder.path() + QLatin1Char('/') + name; }
    QString log(const QString& name) const;
    // Starts a long-running program as the desktop's user; stdout and stderr go to `logFile`.
    bool startProgram(QProcess& process, const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& env, const QString& logFile = QString()) const;
    // Runs a program as the desktop's user, handling events meanwhile; its output, trimmed.
    QString run(const QString& program, const QStringList& arguments, int timeoutMs = 10000) const;

    // Reads a D-Bus property of a service on the desktop's bus, as gdbus prints it.
    QString busProperty(const QString& service, const QString& path, const QString& interface,
                        const QString& property) const;
    // Calls a method on the desktop's bus; gdbus's answer (empty when it failed).
    QString busCall(const QString& service, const QString& path, const QString& method,
                    const QStringList& arguments = {}) const;
    // The bus names of the tray items registered with waybar's watcher.
    QStringList trayItems() const;

private:
    // The program run as the desktop's user (runuser) when this process is root.
    QStringList commandLine(const QString& program, const QStringList& arguments,
                            const QProcessEnvironment& env) const;
    bool ensureUser();

    QTemporaryDir m_folder;
    QString m_runtime;
    QString m_user;
    QString m_busAddress;
    QString m_swaySocket;
    QString m_why;
    QProcess m_compositor;
};
