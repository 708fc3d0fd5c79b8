/*
 * Builds a private headless sway session for tray and notification tests. start() checks for the
 * tools, picks or creates the desktop's user and prepares runtime, config and home folders under a
 * temporary folder. It then launches sway inside dbus-run-session and waits for its Wayland
 * socket, bus address, IPC socket, tray watcher and notification service. Every program goes
 * through commandLine(), which wraps it in runuser when root and in env -i with environment().
 * environment() carries the bus and sway socket only after start() has read them. The destructor
 * asks sway to exit and kills whatever remains.
 */
#include "support/WaylandDesktop.h"

#include "support/Wait.h"

#include <pwd.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <unistd.h>

namespace {

// The unprivileged user the desktop runs as when the tests run as root.
const char* const kUser = "nimbora-desk";

bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // This succeeds only when every byte is written; Truncate drops any earlier content.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// Hands a path to the desktop's user (a no-op when the tests are that user).
bool giveTo(const QString& path, const QString& user)
{
    // This fails when the user does not exist, and it skips chown when that user's id is already
    // this process's effective id.
    const passwd* entry = getpwnam(user.toLocal8Bit().constData());
    return entry && (entry->pw_uid == geteuid() ||
                     chown(QFile::encodeName(path).constData(), entry->pw_uid, entry->pw_gid) == 0);
}

// waybar with nothing but a tray, and sway with that bar and mako.
const QByteArray kWaybarConfig =
    R"({ "layer": "top", "position": "top", "height": 26, "modules-right": ["tray"], "tray": { "spacing": 4 } })";
// HEADLESS-1 is the output of the headless backend that start() selects; exec mako starts the
// notification service with the session.
const QByteArray kSwayConfig = "output HEADLESS-1 resolution 1280x800\n"
                               "exec mako\n"
                               "bar {\n"
                               "    swaybar_command waybar\n"
                               "}\n";

} // namespace

WaylandDesktop::WaylandDesktop()
{
    // A kept folder survives the QTemporaryDir destructor, so its logs and screenshots can be
    // inspected later.
    if (qEnvironmentVariableIntValue("NIMBORA_KEEP_DESKTOP") == 1) {
        m_folder.setAutoRemove(false);
        qInfo("Wayland desktop folder: %s", qPrintable(m_folder.path()));
    }
}

WaylandDesktop::~WaylandDesktop()
{
    // There is nothing to end when start() never launched sway or sway has already exited.
    if (m_compositor.state() == QProcess::NotRunning)
        return;
    // sway's end ends its bar, mako and the session bus.
    run(QStringLiteral("swaymsg"), {QStringLiteral("exit")}, 5000);
    // If sway ignores the request, pkill -f kills every process whose command line contains the
    // folder path before the direct child is killed.
    if (!m_compositor.waitForFinished(5000)) {
        // runuser would die alone: every process started with the desktop's files goes.
        QProcess::execute(QStringLiteral("pkill"),
                          {QStringLiteral("-KILL"), QStringLiteral("-f"), m_folder.path()});
        m_compositor.kill();
        m_compositor.waitForFinished(3000);
    }
}

bool WaylandDesktop::ensureUser()
{
    // Without root the desktop runs as the current user, looked up by effective id; a missing name
    // counts as failure.
    if (geteuid() != 0) {
        const passwd* me = getpwuid(geteuid());
        m_user = me ? QString::fromLocal8Bit(me->pw_name) : QString();
        return !m_user.isEmpty();
    }
    m_user = QString::fromLatin1(kUser);
    // An account left from an earlier run is reused as it is.
    if (getpwnam(kUser))
        return true;
    QProcess useradd;
    useradd.start(QStringLiteral("useradd"),
                  {QStringLiteral("--system"), QStringLiteral("--no-create-home"), QStringLiteral("--shell"),
                   QStringLiteral("/usr/sbin/nologin"), m_user});
    // A nonzero exit still counts as success when the account exists afterwards anyway.
    if (!useradd.waitForFinished(20000) || (useradd.exitCode() != 0 && !getpwnam(kUser))) {
        m_why = QStringLiteral("no unprivileged user could be made: ") +
                QString::fromLocal8Bit(useradd.readAllStandardError()).trimmed();
        return false;
    }
    return true;
}

QStringList WaylandDesktop::commandLine(const QString& program, const QStringList& arguments,
                                        const QProcessEnvironment& env) const
{
    QStringList line;
    // runuser -u <user> -- drops root for the program; the prefix is added only when this process
    // is root.
    if (geteuid() == 0)
        line << QStringLiteral("runuser") << QStringLiteral("-u") << m_user << QStringLiteral("--");
    // env -i: the program sees exactly the desktop's environment, nothing of the test's.
    line << QStringLiteral("env") << QStringLiteral("-i");
    // Each variable becomes a KEY=VALUE argument before the program name. env puts these into the
    // fresh environment, passed as separate arguments with no shell in between.
    for (const QString& key : env.keys())
        line << key + QLatin1Char('=') + env.value(key);
    return line << program << arguments;
}

QProcessEnvironment WaylandDesktop::environment() const
{
    QProcessEnvironment env;
    // HOME and XDG_CONFIG_HOME point inside the desktop's folder, so sway and waybar read the
    // configs that start() writes there.
    env.insert(QStringLiteral("HOME"), m_folder.path() + QStringLiteral("/home"));
    env.insert(QStringLiteral("USER"), m_user);
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder.path() + QStringLiteral("/config"));
    // wayland-1 is the socket name that start() waits for in the runtime folder.
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-1"));
    env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("sway"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    // The bus address and the sway socket are known only after start() has read them; before that
    // they are left out.
    if (!m_busAddress.isEmpty())
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    if (!m_swaySocket.isEmpty())
        env.insert(QStringLiteral("SWAYSOCK"), m_swaySocket);
    return env;
}

bool WaylandDesktop::handOver(const QString& path) const
{
    // Without root, the current user already owns whatever this process creates.
    if (geteuid() != 0)
        return true;
    QProcess chownRun;
    chownRun.start(QStringLiteral("chown"), {QStringLiteral("-R"), m_user, path});
    return chownRun.waitForFinished(10000) && chownRun.exitCode() == 0;
}

QString WaylandDesktop::log(const QString& name) const
{
    QFile file(logFile(name));
    // Only the last 4000 bytes are returned, which keeps failure messages short.
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll().right(4000)) : QString();
}

QString WaylandDesktop::makeFolder(const QString& name) const
{
    const QString path = m_folder.path() + QLatin1Char('/') + name;
    // mkpath also succeeds when the folder already exists, so repeating a name returns the same
    // path.
    if (!QDir().mkpath(path) || !giveTo(path, m_user))
        return QString();
    return path;
}

bool WaylandDesktop::startProgram(QProcess& process, const QString& program, const QStringList& arguments,
                                  const QProcessEnvironment& env, const QString& logFile) const
{
    QStringList line = commandLine(program, arguments, env);
    if (logFile.isEmpty()) {
        // Without a log file, output goes to the null device, so it does not collect in pipes
        // nobody reads.
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    } else {
        process.setStandardOutputFile(logFile);
        // stdout truncates the log and stderr appends to the same file, so both streams share one
        // log.
        process.setStandardErrorFile(logFile, QIODevice::Append);
    }
    // The first word (runuser or env) is the program started, and the rest become its arguments.
    process.start(line.takeFirst(), line);
    return process.waitForStarted(10000);
}

QString WaylandDesktop::run(const QString& program, const QStringList& arguments, int timeoutMs) const
{
    QProcess process;
    QStringList line = commandLine(program, arguments, environment());
    const QString first = line.takeFirst();
    return RunPumping(process, first, line, timeoutMs);
}

bool WaylandDesktop::start()
{
    // All six tools are checked before anything is made, so a missing one fails at once with its
    // name in why().
    for (const char* program : {"sway", "waybar", "mako", "grim", "gdbus", "dbus-run-session"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) {
            m_why = QString::fromLatin1(program) + QStringLiteral(" is not installed");
            return false;
        }
    }
    // ensureUser() may already have set m_why; if it has not, the temporary-folder message is
    // used.
    if (!m_folder.isValid() || !ensureUser())
        return m_why.isEmpty() ? (m_why = QStringLiteral("no temporary folder"), false) : false;
    // The desktop's user writes its logs and screenshots into the desktop's folder.
    if (!giveTo(m_folder.path(), m_user)) {
        m_why = QStringLiteral("the desktop's folder could not be given to ") + m_user;
        return false;
    }
    // The runtime folder becomes XDG_RUNTIME_DIR, where the Wayland and IPC sockets are awaited
    // below.
    m_runtime = makeFolder(QStringLiteral("runtime"));
    const QString config = makeFolder(QStringLiteral("config"));
    const QString waybar = makeFolder(QStringLiteral("config/waybar"));
    // The runtime folder is restricted to its owner (0700), as XDG_RUNTIME_DIR requires.
    if (m_runtime.isEmpty() || waybar.isEmpty() || makeFolder(QStringLiteral("home")).isEmpty() ||
        !QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
        !writeText(waybar + QStringLiteral("/config"), kWaybarConfig) ||
        !writeText(config + QStringLiteral("/sway.conf"), kSwayConfig)) {
        m_why = QStringLiteral("the desktop's folders could not be made");
        return false;
    }

    // The session bus's address is written where the tests can read it; sway inherits the bus.
    QProcessEnvironment env = environment();
    // The headless backend, no input devices and the pixman software renderer let sway run without
    // a screen or GPU.
    env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    const QString addressFile = m_runtime + QStringLiteral("/bus-address");
    // Inside dbus-run-session the shell first writes the new bus address to a file. exec then puts
    // sway in the shell's place, so sway and its children share that bus.
    const QString script = QStringLiteral("printf %s \"$DBUS_SESSION_BUS_ADDRESS\" > '%1'; exec sway -c '%2'")
                               .arg(addressFile, config + QStringLiteral("/sway.conf"));
    if (!startProgram(m_compositor, QStringLiteral("dbus-run-session"),
                      {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"), script}, env,
                      logFile(QStringLiteral("sway.log")))) {
        m_why = QStringLiteral("sway did not start");
        return false;
    }
    // The wait also stops when sway exits, so a crash is reported at once rather than after 20
    // seconds.
    const bool up = WaitUntil(
        [&] {
            return (QFile::exists(m_runtime + QStringLiteral("/wayland-1")) && QFile::exists(addressFile)) ||
                   m_compositor.state() == QProcess::NotRunning;
        },
        20000);
    // up also holds when sway died, so the compositor's state is checked again here.
    if (!up || m_compositor.state() == QProcess::NotRunning) {
        m_why = QStringLiteral("sway did not open its Wayland socket; its log:\n") +
                log(QStringLiteral("sway.log"));
        return false;
    }
    QFile address(addressFile);
    address.open(QIODevice::ReadOnly);
    // An unopened file gives an empty address, which environment() then leaves out.
    m_busAddress = QString::fromLocal8Bit(address.readAll()).trimmed();
    // swaymsg finds sway through its socket, which only sway's own children are told of.
    const auto swaySockets = [&] {
        // Sockets count as system entries in QDir, which are listed only when QDir::System is
        // given.
        return QDir(m_runtime).entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System);
    };
    // A missing IPC socket is tolerated: m_swaySocket stays empty and later swaymsg calls get no
    // SWAYSOCK.
    WaitUntil([&] { return !swaySockets().isEmpty(); }, 5000);
    if (!swaySockets().isEmpty())
        m_swaySocket = m_runtime + QLatin1Char('/') + swaySockets().first();

    // waybar's tray hosts the watcher; mako answers notifications once it runs.
    const bool ready = WaitUntil(
        [&] {
            // gdbus prints the property as a variant such as (<true>,), so a substring test is
            // enough. GetServerInformation returns nothing until mako answers, since busCall is
            // empty on failure.
            return busProperty(QStringLiteral("org.kde.StatusNotifierWatcher"),
                               QStringLiteral("/StatusNotifierWatcher"),
                               QStringLiteral("org.kde.StatusNotifierWatcher"),
                               QStringLiteral("IsStatusNotifierHostRegistered"))
                       .contains(QLatin1String("true")) &&
                   !busCall(QStringLiteral("org.freedesktop.Notifications"),
                            QStringLiteral("/org/freedesktop/Notifications"),
                            QStringLiteral("org.freedesktop.Notifications.GetServerInformation"))
                        .isEmpty();
        },
        20000);
    if (!ready)
        m_why = QStringLiteral("waybar's tray or mako did not come up on the desktop's bus");
    return ready;
}

QString WaylandDesktop::busProperty(const QString& service, const QString& path, const QString& interface,
                                    const QString& property) const
{
    // Properties.Get takes the interface name and the property name as its two arguments.
    return busCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                   {interface, property});
}

QString WaylandDesktop::busCall(const QString& service, const QString& path, const QString& method,
                                const QStringList& arguments) const
{
    // gdbus runs as the desktop's user with environment(), so --session reaches the desktop's
    // private bus rather than the test's.
    return run(QStringLiteral("gdbus"),
               QStringList{QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                           service, QStringLiteral("--object-path"), path, QStringLiteral("--method"),
                           method} +
                   arguments,
               5000);
}

QStringList WaylandDesktop::trayItems() const
{
    const QString reply = busProperty(
        QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("RegisteredStatusNotifierItems"));
    QStringList items;
    // Each single-quoted string in gdbus's printed array is one item; for example,
    // (<[':1.5/StatusNotifierItem']>,) yields :1.5/StatusNotifierItem.
    static const QRegularExpression quoted(QStringLiteral("'([^']+)'"));
    for (const auto& match : quoted.globalMatch(reply))
        items << match.captured(1);
    return items;
}
