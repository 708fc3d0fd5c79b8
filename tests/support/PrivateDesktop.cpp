#include "support/PrivateDesktop.h"

#include "support/Wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

PrivateDesktop::PrivateDesktop() = default;

PrivateDesktop::~PrivateDesktop()
{
    // The tray host and the window manager first, the X server last.
    for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
        (*it)->terminate();
        if (!(*it)->waitForFinished(3000)) {
            (*it)->kill();
            (*it)->waitForFinished(3000);
        }
    }
}

QProcessEnvironment PrivateDesktop::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("XAUTHORITY"));
    return env;
}

bool PrivateDesktop::startProgram(const QString& program, const QStringList& arguments)
{
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        m_why = program + QStringLiteral(" is not installed");
        return false;
    }
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(program, arguments);
    if (!process->waitForStarted(5000)) {
        m_why = program + QStringLiteral(" did not start");
        return false;
    }
    m_processes.push_back(std::move(process));
    return true;
}

bool PrivateDesktop::start(TrayHost tray)
{
    // A free display number: the server refuses one whose lock another server holds.
    for (int number = 70 + int(QCoreApplication::applicationPid() % 200); m_display.isEmpty(); ++number) {
        if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            continue;
        const QString display = QStringLiteral(":%1").arg(number);
        m_display = display;
        if (!startProgram(QStringLiteral("Xvfb"), {display, QStringLiteral("-screen"), QStringLiteral("0"),
                                                   QStringLiteral("1280x1024x24"),
                                                   QStringLiteral("-nolisten"), QStringLiteral("tcp")}))
            return false;
        QElapsedTimer waited;
        waited.start();
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        while (!QFileInfo::exists(socket) && m_processes.back()->state() == QProcess::Running &&
               waited.elapsed() < 10000)
            Pump(50);
        // Another test's server may have taken the number a moment before ours: the socket is then
        // theirs, and ours ends soon after with "server already active" (later on a busy machine).
        Pump(1000);
        if (!QFileInfo::exists(socket) || m_processes.back()->state() != QProcess::Running) {
            m_processes.pop_back(); // lost the number to another server; try the next
            m_display.clear();
        }
        if (number > 400) {
            m_why = QStringLiteral("no free display number");
            return false;
        }
    }
    if (!startProgram(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")}) ||
        (tray == TrayHost::Running &&
         !startProgram(QStringLiteral("trayer"),
                       {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                        QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                        QStringLiteral("--height"), QStringLiteral("24"), QStringLiteral("--SetDockType"),
                        QStringLiteral("true"), QStringLiteral("--expand"), QStringLiteral("true"),
                        QStringLiteral("--transparent"), QStringLiteral("false")})))
        return false;
    // The window manager and the tray host take about a second to settle.
    QElapsedTimer waited;
    waited.start();
    while (
        !run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
             .contains(QLatin1String("window id")) &&
        waited.elapsed() < 10000)
        Pump(100);
    // Under load the tray host can take longer than the window manager: a program started
    // before it owns the tray selection would find no tray.
    while (tray == TrayHost::Running && !trayOwned() && waited.elapsed() < 15000)
        Pump(100);
    Pump(1000);
    // A tray host that found the tray taken ends: then this display is not ours alone.
    for (const auto& process : m_processes) {
        if (process->state() != QProcess::Running) {
            m_why = process->program() + QStringLiteral(" ended on display ") + m_display;
            return false;
        }
    }
    return true;
}

bool PrivateDesktop::trayOwned() const
{
    static const QString script = QStringLiteral(
        "import ctypes\n"
        "x = ctypes.cdll.LoadLibrary('libX11.so.6')\n"
        "x.XOpenDisplay.restype = ctypes.c_void_p\n"
        "x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]\n"
        "x.XInternAtom.restype = ctypes.c_ulong\n"
        "x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]\n"
        "x.XGetSelectionOwner.restype = ctypes.c_ulong\n"
        "d = x.XOpenDisplay(None)\n"
        "print(x.XGetSelectionOwner(d, x.XInternAtom(d, b'_NET_SYSTEM_TRAY_S0', 0)) if d else 0)\n");
    const QString owner = run(QStringLiteral("python3"), {QStringLiteral("-c"), script});
    return !owner.isEmpty() && owner != QLatin1String("0");
}

QString PrivateDesktop::run(const QString& program, const QStringList& arguments, int timeoutMs) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    return RunPumping(process, program, arguments, timeoutMs);
}

QStringList PrivateDesktop::managedWindows() const
{
    const QString list =
        run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST")});
    QStringList ids;
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (const auto& match : hex.globalMatch(list))
        ids << QString::number(match.captured().toULongLong(nullptr, 16));
    return ids;
}
