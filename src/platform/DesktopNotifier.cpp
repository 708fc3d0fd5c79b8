/*
 * Sends desktop notifications over the freedesktop Notifications interface, keyed by a
 * caller-chosen replaceKey so a newer notice with the same key replaces the older one on screen.
 * Notify is asynchronous: while a key's id is on its way the key sits in m_pending, flagged true
 * when close() arrived meanwhile, and a newer notice waits in m_queued, one per key, the latest
 * winning. Received ids go into m_ids, which show() passes as the id to replace and which close()
 * and both signal slots map back to keys.
 */
#include "platform/DesktopNotifier.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kAppId = QStringLiteral("app.nimbora.Nimbora");

} // namespace

DesktopNotifier::DesktopNotifier(const QDBusConnection& bus, QObject* parent) : QObject(parent), m_bus(bus)
{
    // Without a connection no signals are subscribed and isAvailable() reports false.
    if (!m_bus.isConnected())
        return;
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
}

bool DesktopNotifier::isAvailable() const
{
    if (!m_bus.isConnected() || !m_bus.interface())
        return false;
    QDBusConnectionInterface* bus = m_bus.interface();
    // A server that is not running but can be started on demand also counts as available.
    return bus->isServiceRegistered(kService).value() ||
           bus->activatableServiceNames().value().contains(kService);
}

QString DesktopNotifier::EscapedBody(const QString& body)
{
    // The body may be read as markup by the server, so it is escaped; the summary is sent as
    // given.
    return body.toHtmlEscaped();
}

void DesktopNotifier::show(const DesktopNotice& notice)
{
    // A newer notice while the older one's id is still on its way would stack beside it: it
    // waits for the id and then replaces it.
    if (m_pending.contains(notice.replaceKey)) {
        // Writing false also clears a close request made while pending, since the newer notice
        // supersedes it.
        m_pending.insert(notice.replaceKey, false);
        m_queued.insert(notice.replaceKey, notice);
        return;
    }
    QStringList actions;
    for (const auto& [key, label] : notice.actions)
        actions << key << label;
    QVariantMap hints;
    // Urgency is sent as a single byte, as the hint expects.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(static_cast<uchar>(notice.urgency)));
    hints.insert(QStringLiteral("desktop-entry"), kAppId);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // Id 0 asks for a new notice; a key's known id makes the server replace that notice in place.
    call << QStringLiteral("Nimbora") << m_ids.value(notice.replaceKey, 0u) << kAppId << notice.summary
         << EscapedBody(notice.body) << actions << hints << notice.timeoutMs;

    const QString key = notice.replaceKey;
    m_pending.insert(key, false);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, key](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<uint> reply = *w;
        // take() removes the key before acting, so the close() or show() below take their
        // immediate path instead of waiting again.
        const bool closeNow = m_pending.take(key);
        // On error the waiting notice is dropped too and any earlier id for the key stays in
        // m_ids.
        if (reply.isError()) {
            m_queued.remove(key);
            Q_EMIT failed(key, reply.error().message());
            return;
        }
        m_ids.insert(key, reply.value());
        if (closeNow)
            close(key);
        else if (m_queued.contains(key))
            show(m_queued.take(key));
    });
}

void DesktopNotifier::close(const QString& replaceKey)
{
    if (m_pending.contains(replaceKey)) {
        m_pending.insert(replaceKey, true);
        m_queued.remove(replaceKey);
        return;
    }
    // take() forgets the id, so the next show() for this key starts a new notice; 0 means none is
    // known.
    const uint id = m_ids.take(replaceKey);
    if (id == 0)
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    call << id;
    m_bus.asyncCall(call);
}

QString DesktopNotifier::keyOf(uint id) const
{
    // Linear search; the first key holding the id is returned.
    for (auto it = m_ids.cbegin(); it != m_ids.cend(); ++it) {
        if (it.value() == id)
            return it.key();
    }
    return QString();
}

void DesktopNotifier::onActionInvoked(uint id, const QString& actionKey)
{
    // The signal goes to every client of the service: only our own notices count.
    if (!m_ids.values().contains(id))
        return;
    Q_EMIT actionInvoked(keyOf(id), actionKey);
}

void DesktopNotifier::onNotificationClosed(uint id, uint reason)
{
    if (!m_ids.values().contains(id))
        return;
    const QString key = keyOf(id);
    // The key is forgotten so a later show() does not try to replace a notice that is gone.
    m_ids.remove(key);
    const CloseReason why =
        reason >= 1 && reason <= 3 ? static_cast<CloseReason>(reason) : CloseReason::Undefined;
    Q_EMIT closed(key, why);
}
