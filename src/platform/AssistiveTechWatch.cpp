/*
 * Reads the accessibility launcher's two Status flags with blocking Properties.Get calls and emits
 * both as one status whenever the launcher reports a change to either or newly registers on the
 * bus. The constructor subscribes to PropertiesChanged and watches for the service's registration,
 * while read() also serves a first query. Each report re-reads both flags, so it carries current
 * values even when only one changed.
 */
#include "platform/AssistiveTechWatch.h"

#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {

const QString kService = QStringLiteral("org.a11y.Bus");
const QString kPath = QStringLiteral("/org/a11y/bus");
const QString kStatus = QStringLiteral("org.a11y.Status");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// A launcher that hangs must not hold up the start for D-Bus's default 25 s.
constexpr int kTimeoutMs = 1500;

// Any failed reply (no launcher, time-out, error) and any value that does not convert to true read
// as false.
bool readFlag(const QDBusConnection& bus, const QString& name)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kProperties, QStringLiteral("Get"));
    call << kStatus << name;
    // A desktop starts the launcher on demand: asking must not start it where nothing runs.
    call.setAutoStartService(false);
    // Get returns the property wrapped in a D-Bus variant, which the next line unwraps.
    const QDBusReply<QDBusVariant> reply = bus.call(call, QDBus::Block, kTimeoutMs);
    return reply.isValid() && reply.value().variant().toBool();
}

} // namespace

AssistiveTechWatch::AssistiveTechWatch(QObject* parent)
    : AssistiveTechWatch(QDBusConnection::sessionBus(), parent)
{
}

AssistiveTechWatch::AssistiveTechWatch(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus)
{
    // Without a connection m_watching stays false and no service watcher exists, so statusChanged
    // is never emitted.
    if (!m_bus.isConnected())
        return;
    // m_watching records only whether this match was set up; the service watcher below is created
    // either way.
    m_watching = m_bus.connect(kService, kPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                               SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    // A launcher started after us (a session whose accessibility comes up late) is read afresh.
    auto* watcher = new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &AssistiveTechWatch::launcherAppeared);
}

WebAccessibilityPolicy::Status AssistiveTechWatch::read() const
{
    if (!m_bus.isConnected())
        return {};
    // Two separate blocking calls of up to 1500 ms each, so a hung launcher can hold the caller
    // for about 3 s.
    return {.isEnabled = readFlag(m_bus, QStringLiteral("IsEnabled")),
            .screenReaderEnabled = readFlag(m_bus, QStringLiteral("ScreenReaderEnabled"))};
}

void AssistiveTechWatch::propertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                                           const QStringList& invalidated)
{
    // The signal arrives for every interface on the path; only the Status interface matters.
    if (interfaceName != kStatus)
        return;
    const auto touched = [&](const char* name) {
        // A flag counts whether its new value was sent or only invalidated, since read() fetches
        // it anew either way.
        return changed.contains(QLatin1String(name)) || invalidated.contains(QLatin1String(name));
    };
    if (touched("IsEnabled") || touched("ScreenReaderEnabled"))
        Q_EMIT statusChanged(read());
}

void AssistiveTechWatch::launcherAppeared()
{
    // A launcher that just registered may already hold set flags that no PropertiesChanged will
    // announce, so both are read now.
    Q_EMIT statusChanged(read());
}
