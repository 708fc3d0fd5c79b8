/*
 * Runs the AT-SPI bus launcher against a private session bus for accessibility tests. start first
 * brings up the bus and a control connection, then starts the launcher with an environment that
 * points at that bus and a temporary runtime folder, and waits until org.a11y.Bus is registered.
 * setFlag and accessibilityBusAddress talk to the launcher through the control connection, and the
 * destructor stops it.
 */
#include "AccessibilityDesktop.h"

#include "support/Wait.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFileInfo>

namespace {

const QString kLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");

QDBusMessage busCall(const QString& interface, const QString& method)
{
    // Every call targets org.a11y.Bus at /org/a11y/bus; only the interface and method vary.
    return QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                          interface, method);
}

} // namespace

AccessibilityDesktop::~AccessibilityDesktop()
{
    // A launcher that was never started or has exited needs no stopping.
    if (m_launcher.state() == QProcess::NotRunning)
        return;
    m_launcher.terminate();
    // terminate asks the process to end; kill follows only when it is still running after five
    // seconds.
    if (!m_launcher.waitForFinished(5000)) {
        m_launcher.kill();
        m_launcher.waitForFinished(3000);
    }
}

QString AccessibilityDesktop::startBus()
{
    // Checked before the bus starts, so a missing package gives an actionable message instead of a
    // timeout later.
    if (!QFileInfo(kLauncher).isExecutable())
        return QStringLiteral("%1 is missing (apt install at-spi2-core)").arg(kLauncher);
    if (!m_bus.start())
        return m_bus.why();
    // startLauncher polls the bus through this connection, so startBus has to run first.
    m_control = connect(QStringLiteral("accessibility-test"));
    return QString();
}

QString AccessibilityDesktop::startLauncher()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    // Its flags live in GSettings: in memory, never in the user's dconf database.
    env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    // Without a display it leaves the X root window alone, so other programs on the same display
    // do not find this bus.
    env.remove(QStringLiteral("DISPLAY"));
    m_launcher.setProcessEnvironment(env);
    m_launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_launcher.start(kLauncher, {QStringLiteral("--launch-immediately")});
    // Polls for up to ten seconds for the launcher's name to appear on the private bus.
    if (!WaitUntil([&] { return m_control.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")); },
                   10000))
        return QStringLiteral("at-spi-bus-launcher did not come up on the bus");
    return QString();
}

QString AccessibilityDesktop::start()
{
    const QString why = startBus();
    return why.isEmpty() ? startLauncher() : why;
}

bool AccessibilityDesktop::setFlag(const QString& name, bool on)
{
    QDBusMessage call = busCall(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    // Properties.Set takes interface, property and value; wrapping the bool in QDBusVariant sends
    // it as a variant, as Set requires.
    call << QStringLiteral("org.a11y.Status") << name << QVariant::fromValue(QDBusVariant(on));
    // An error reply or a timeout after five seconds gives false.
    return m_control.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

QString AccessibilityDesktop::accessibilityBusAddress()
{
    const QDBusReply<QString> reply = m_control.call(
        busCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")), QDBus::Block, 5000);
    // An invalid reply, from an error or timeout, gives an empty address.
    return reply.isValid() ? reply.value() : QString();
}

QProcessEnvironment AccessibilityDesktop::sessionEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The same bus and runtime folder as the launcher, but without its in-memory GSettings or its
    // removal of DISPLAY.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    return env;
}
