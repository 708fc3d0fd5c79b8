/*
 * Subscribes, once in the constructor, to logind's PrepareForSleep signal on the given bus and
 * turns its false argument (the machine has woken) into resumed(); the true sent before sleeping
 * is ignored.
 */
#include "platform/SleepWatcher.h"

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kInterface = QStringLiteral("org.freedesktop.login1.Manager");

} // namespace

SleepWatcher::SleepWatcher(QObject* parent) : SleepWatcher(QDBusConnection::systemBus(), parent) {}

SleepWatcher::SleepWatcher(const QDBusConnection& bus, QObject* parent) : QObject(parent)
{
    QDBusConnection connection(bus);
    // The connection is only asked to connect when it is live, so m_watching is false both without
    // a bus and when the match cannot be registered.
    m_watching = connection.isConnected() &&
                 connection.connect(kService, kPath, kInterface, QStringLiteral("PrepareForSleep"), this,
                                    SLOT(prepareForSleep(bool)));
}

void SleepWatcher::prepareForSleep(bool sleeping)
{
    if (!sleeping)
        Q_EMIT resumed();
}
