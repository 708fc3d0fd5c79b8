/*
 * Plays the desktop notification service on the given D-Bus connection. The constructor exports
 * this object's slots at the standard path and claims the well-known name, after which Notify and
 * CloseNotification calls from the program land here and are recorded. CloseNotification and the
 * test-driven invokeAction and closeNotice answer with the protocol's signals through emitSignal.
 */
#include "support/NotificationServerDouble.h"

#include <QDBusMessage>

namespace {
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kName = QStringLiteral("org.freedesktop.Notifications");
} // namespace

NotificationServerDouble::NotificationServerDouble(QDBusConnection bus) : m_bus(std::move(bus))
{
    // registered() is false if either the export or the name claim fails, for instance when
    // another client already owns the name.
    m_registered =
        m_bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots) && m_bus.registerService(kName);
}

uint NotificationServerDouble::Notify(const QString& appName, uint replacesId, const QString& appIcon,
                                      const QString& summary, const QString& body, const QStringList& actions,
                                      const QVariantMap& hints, int expireTimeout)
{
    // As the desktop notification protocol has it: a known id is replaced in place and keeps its number.
    const uint id = replacesId != 0 ? replacesId : m_nextId++;
    // Every call is recorded, replacements included, so a replaced notice shows up twice in
    // notices() under the same id.
    m_notices.append({id, appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
    return id;
}

void NotificationServerDouble::CloseNotification(uint id)
{
    m_closeCalls.append(id);
    // Reason 3 means closed by a CloseNotification call; the signal confirms the close as a real
    // server does.
    emitSignal(QStringLiteral("NotificationClosed"), {id, 3u});
}

QStringList NotificationServerDouble::GetCapabilities()
{
    return {QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup")};
}

QString NotificationServerDouble::GetServerInformation(QString& vendor, QString& version,
                                                       QString& specVersion)
{
    vendor = QStringLiteral("tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("notification-server-double");
}

void NotificationServerDouble::invokeAction(uint id, const QString& actionKey)
{
    emitSignal(QStringLiteral("ActionInvoked"), {id, actionKey});
    // ActionInvoked comes first, then the close with reason 2, dismissed by the user.
    emitSignal(QStringLiteral("NotificationClosed"), {id, 2u});
}

void NotificationServerDouble::closeNotice(uint id, uint reason)
{
    emitSignal(QStringLiteral("NotificationClosed"), {id, reason});
}

void NotificationServerDouble::emitSignal(const QString& name, const QVariantList& arguments)
{
    // The signal has no destination, so every client on the bus that listens for it receives it.
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kName, name);
    signal.setArguments(arguments);
    m_bus.send(signal);
}
