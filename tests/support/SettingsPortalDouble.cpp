/*
 * Serves the portal's one appearance setting from a worker thread. The constructor moves the
 * object to m_thread before exporting its slots and claiming the name, so Read and ReadOne run on
 * that thread while the test's thread changes m_value and m_knowsReadOne under m_lock. lookUp
 * chooses between the stored value and the portal's NotFound error. Read and ReadOne differ in how
 * deeply they wrap the answer. The destructor releases the name and path before stopping the
 * thread.
 */
#include "support/SettingsPortalDouble.h"

#include <QDBusMessage>

namespace {
const QString kName = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
} // namespace

SettingsPortalDouble::SettingsPortalDouble(QDBusConnection bus) : m_bus(std::move(bus))
{
    // The object's thread decides where incoming calls are run, so the move must come before
    // registration.
    moveToThread(&m_thread);
    m_thread.start();
    m_registered =
        m_bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots) && m_bus.registerService(kName);
}

SettingsPortalDouble::~SettingsPortalDouble()
{
    m_bus.unregisterService(kName);
    m_bus.unregisterObject(kPath);
    // Name and path are released first, so the bus stops routing calls to an object whose thread
    // is ending.
    m_thread.quit();
    m_thread.wait();
}

void SettingsPortalDouble::setValue(const std::optional<QVariant>& value)
{
    const QMutexLocker locked(&m_lock);
    m_value = value;
}

void SettingsPortalDouble::setKnowsReadOne(bool known)
{
    const QMutexLocker locked(&m_lock);
    m_knowsReadOne = known;
}

void SettingsPortalDouble::change(const QVariant& value, const QString& group, const QString& key)
{
    // Only color-scheme is stored; a change to any other group or key is announced, but Read and
    // ReadOne still report it missing.
    if (group == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme"))
        setValue(value);
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("SettingChanged"));
    signal << group << key << QVariant::fromValue(QDBusVariant(value));
    m_bus.send(signal);
}

std::optional<QVariant> SettingsPortalDouble::lookUp(const QString& group, const QString& key)
{
    const QMutexLocker locked(&m_lock);
    // Runs on the service's thread, so it reads under the lock that the setters take.
    if (group == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme") &&
        m_value)
        return m_value;
    // Through QDBusContext the caller receives this error instead of the return value, which then
    // is only a placeholder.
    sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                   QStringLiteral("Requested setting not found"));
    return std::nullopt;
}

QDBusVariant SettingsPortalDouble::Read(const QString& group, const QString& key)
{
    const std::optional<QVariant> value = lookUp(group, key);
    // Read wraps the value in a second variant, the older portal's form; on error the 0u never
    // reaches the caller.
    return value ? QDBusVariant(QVariant::fromValue(QDBusVariant(*value))) : QDBusVariant(QVariant(0u));
}

QDBusVariant SettingsPortalDouble::ReadOne(const QString& group, const QString& key)
{
    // The flag is copied out and the lock released before lookUp, which takes the same
    // non-recursive lock itself.
    bool knows = false;
    {
        const QMutexLocker locked(&m_lock);
        knows = m_knowsReadOne;
    }
    if (!knows) {
        sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method ReadOne"));
        return QDBusVariant(QVariant(0u));
    }
    const std::optional<QVariant> value = lookUp(group, key);
    // ReadOne gives the value in a single variant, so a client can tell which method answered by
    // the depth of wrapping.
    return QDBusVariant(value ? *value : QVariant(0u));
}
