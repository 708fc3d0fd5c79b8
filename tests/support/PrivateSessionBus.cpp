/*
 * Runs a private dbus-daemon for a test. start writes a configuration into a temporary folder,
 * launches the daemon in the foreground with it, and reads the bus address the daemon prints on
 * standard output; connect then opens named connections to that address. The destructor stops the
 * daemon, asking it to terminate first and killing it if it does not end in time.
 */
#include "support/PrivateSessionBus.h"

#include <QFile>
#include <QStandardPaths>

PrivateSessionBus::PrivateSessionBus() = default;

PrivateSessionBus::~PrivateSessionBus()
{
    // Nothing to stop when start was never called or failed before launching the daemon.
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(3000)) {
        m_daemon.kill();
        m_daemon.waitForFinished(3000);
    }
}

bool PrivateSessionBus::start(const QString& serviceFolder)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (program.isEmpty()) {
        m_why = QStringLiteral("dbus-daemon is not installed");
        return false;
    }
    // The system's session configuration would offer every installed service for activation.
    const QString config = m_folder.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    // Without the temporary folder there is no place for the configuration or for the bus socket.
    if (!m_folder.isValid() || !file.open(QIODevice::WriteOnly)) {
        m_why = QStringLiteral("cannot write the bus configuration");
        return false;
    }
    // The bus listens on a socket inside the temporary folder, so it goes away with the object.
    // The default policy lets any client own any name and send to any destination, which the
    // doubles need to claim names. The service folder is escaped because it lands in XML text.
    file.write(
        QStringLiteral("<busconfig>\n"
                       "  <type>session</type>\n"
                       "  <listen>unix:dir=%1</listen>\n"
                       "  <auth>EXTERNAL</auth>\n"
                       "%2"
                       "  <policy context=\"default\">\n"
                       "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                       "    <allow eavesdrop=\"true\"/>\n"
                       "    <allow own=\"*\"/>\n"
                       "  </policy>\n"
                       "</busconfig>\n")
            .arg(m_folder.path(),
                 serviceFolder.isEmpty()
                     ? QString()
                     : QStringLiteral("  <servicedir>%1</servicedir>\n").arg(serviceFolder.toHtmlEscaped()))
            .toUtf8());
    file.close();
    // --nofork keeps the daemon as this process's child so terminate reaches it; --print-address=1
    // writes the address to standard output, read below.
    m_daemon.start(program, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                             QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    // Waiting for output as well as for the start gives readLine the printed address; a daemon
    // that prints nothing within five seconds fails here.
    if (!m_daemon.waitForStarted(5000) || !m_daemon.waitForReadyRead(5000)) {
        m_why = QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString();
        return false;
    }
    // Only the first line is read; trimming drops its newline.
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty()) {
        m_why = QStringLiteral("dbus-daemon printed no address");
        return false;
    }
    return true;
}

QDBusConnection PrivateSessionBus::connect(const QString& name) const
{
    // Qt keeps connections by name: asking again with a name already in use returns that existing
    // connection, not a new client.
    return QDBusConnection::connectToBus(m_address, name);
}
