/*
 * Gathers SystemFacts from local files, helper programs and the environment. Collect reads
 * /proc/cpuinfo, os-release, each /proc/<pid>/comm and the standard folders, and asks xdg-settings
 * for the browser through a time-limited query. It ends with the graphics text from the query
 * given to setGraphicsQuery. The parsers are static and take plain text, so they can be fed any
 * file contents.
 */
#include "platform/LinuxSystemFacts.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>

namespace {

// Reads at most maxBytes, 1 MiB by default. A missing or unreadable file gives an empty string,
// which callers treat as nothing known.
QString readTextFile(const QString& path, qint64 maxBytes = 1024 * 1024)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.read(maxBytes));
}

// stdout of a short query program, trimmed; empty when it is missing, fails or hangs.
QString runQuery(const QString& program, const QStringList& args)
{
    // The program is looked up in PATH first, so a missing one returns at once rather than failing
    // to start.
    if (QStandardPaths::findExecutable(program).isEmpty())
        return QString();
    QProcess process;
    process.start(program, args);
    // The query gets three seconds at most; a hung program is killed and given one more second to
    // exit before the function gives up.
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(1000);
        return QString();
    }
    // A crash or a non-zero exit gives an empty string, so error output never becomes a fact.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString lastLocation(QStandardPaths::StandardLocation type)
{
    const QStringList all = QStandardPaths::standardLocations(type);
    // Takes the last entry of Qt's list of locations, the one furthest from the user's own folder;
    // the result is empty when Qt gives none.
    return all.isEmpty() ? QString() : all.last();
}

QStringList runningProcessNames()
{
    QStringList names;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        // Only numeric names are process folders; the other entries under /proc are skipped.
        bool numeric = false;
        entry.toInt(&numeric);
        if (numeric)
            names.append(readTextFile(QStringLiteral("/proc/%1/comm").arg(entry), 256).trimmed());
    }
    return names;
}

QString desktopSession()
{
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    QString type = qEnvironmentVariable("XDG_SESSION_TYPE");
    // When XDG_SESSION_TYPE is missing, the type is guessed from the display variables, Wayland
    // first.
    if (type.isEmpty())
        type = qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ? QStringLiteral("wayland")
               : qEnvironmentVariableIsSet("DISPLAY")       ? QStringLiteral("x11")
                                                            : QString();
    if (desktop.isEmpty())
        return type;
    // For example, GNOME and wayland give "GNOME (wayland)"; either part alone is returned bare.
    return type.isEmpty() ? desktop : QStringLiteral("%1 (%2)").arg(desktop, type);
}

} // namespace

QMap<QString, QString> LinuxSystemFacts::ParseOsRelease(const QString& text)
{
    QMap<QString, QString> values;
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        const qsizetype eq = line.indexOf(u'=');
        // Comments and lines with no key before '=' are skipped; a line "=x" has eq 0 and is
        // dropped too.
        if (line.startsWith(u'#') || eq <= 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // Only one matching pair of outer quotes is removed: "a b" gives a b, while a value
        // opening with a double quote and closing with a single one keeps both marks.
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        QString unescaped;
        for (qsizetype i = 0; i < value.size(); ++i) {
            if (value.at(i) == u'\\' && i + 1 < value.size())
                ++i;
            unescaped.append(value.at(i));
        }
        // For a repeated key, the later value wins, because QMap::insert replaces.
        values.insert(line.left(eq), unescaped);
    }
    return values;
}

LinuxSystemFacts::Cpu LinuxSystemFacts::ParseCpuInfo(const QString& text)
{
    Cpu cpu;
    QString implementer, hardware, model;
    for (const QString& line : text.split(u'\n')) {
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        const QString key = line.left(colon).trimmed();
        const QString value = line.mid(colon + 1).trimmed();
        // Only the first value of each key is kept, and cpuinfo repeats its block for each
        // processor, so the values come from the first processor.
        if (key == QLatin1String("vendor_id") && cpu.vendor.isEmpty())
            cpu.vendor = value;
        else if (key == QLatin1String("model name") && cpu.model.isEmpty())
            cpu.model = value;
        else if (key == QLatin1String("CPU implementer") && implementer.isEmpty())
            implementer = value;
        else if (key == QLatin1String("Hardware") && hardware.isEmpty())
            hardware = value;
        else if (key == QLatin1String("Model") && model.isEmpty())
            model = value;
    }
    // Without a vendor_id line, the implementer code is shown raw after the word "implementer".
    if (cpu.vendor.isEmpty())
        cpu.vendor = implementer.isEmpty() ? QString() : QStringLiteral("implementer ") + implementer;
    // For the model, the Model line is preferred to the Hardware line.
    if (cpu.model.isEmpty())
        cpu.model = !model.isEmpty() ? model : hardware;
    return cpu;
}

QString LinuxSystemFacts::ScreenSaverAmong(const QStringList& processNames)
{
    // Screen savers and the idle daemons that blank or lock the screen on the common desktops.
    static const char* const known[] = {"xscreensaver",    "gnome-screensav", "cinnamon-screen",
                                        "mate-screensave", "xfce4-screensav", "light-locker",
                                        "kscreenlocker_g", "swayidle",        "hypridle",
                                        "xautolock",       "xss-lock",        "xidlehook"};
    // The order of this list decides which name is reported when several are running.
    for (const char* name : known) {
        if (processNames.contains(QLatin1String(name)))
            return QLatin1String(name);
    }
    return QStringLiteral("None");
}

SystemFacts LinuxSystemFacts::Collect()
{
    SystemFacts facts;
    facts.webBrowser = runQuery(QStringLiteral("xdg-settings"),
                                {QStringLiteral("get"), QStringLiteral("default-web-browser")});
    facts.dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    facts.cacheFolder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    facts.configFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    facts.applicationsFolder = lastLocation(QStandardPaths::ApplicationsLocation);
    facts.libraryFolder = QLibraryInfo::path(QLibraryInfo::LibrariesPath);
    facts.systemConfigFolder = lastLocation(QStandardPaths::GenericConfigLocation);

    const Cpu cpu = ParseCpuInfo(readTextFile(QStringLiteral("/proc/cpuinfo")));
    facts.cpuVendor = cpu.vendor;
    facts.cpuModel = cpu.model;

    const QStringList processes = runningProcessNames();
    // An empty process list means /proc gave nothing, so the fact is left unknown instead of being
    // reported as "None".
    facts.screenSaver = processes.isEmpty() ? QString() : ScreenSaverAmong(processes);

    QString osRelease = readTextFile(QStringLiteral("/etc/os-release"));
    if (osRelease.isEmpty())
        osRelease = readTextFile(QStringLiteral("/usr/lib/os-release"));
    const QMap<QString, QString> os = ParseOsRelease(osRelease);
    facts.osId = os.value(QStringLiteral("ID"));
    // PRETTY_NAME is used if present, else NAME, else an empty string.
    facts.osName = os.value(QStringLiteral("PRETTY_NAME"), os.value(QStringLiteral("NAME")));
    facts.kernelRelease = QSysInfo::kernelVersion();
    facts.desktopSession = desktopSession();

    // Without a window system (nimbora-cli) nothing can ask for OpenGL; the line says so rather
    // than passing the Qt version off as the graphics version.
    QString graphics = m_graphics ? m_graphics() : QString();
    if (graphics.isEmpty())
        graphics = QStringLiteral("OpenGL unavailable (no window system in this program)");
    // The running Qt library's version always leads the line, followed by the graphics text.
    facts.graphics = QStringLiteral("Qt ") + QLatin1String(qVersion()) + QStringLiteral(", ") + graphics;
    return facts;
}
