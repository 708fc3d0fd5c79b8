#include "platform/ColorSchemePortal.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusVariant>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

// A portal is no reason to wrap a value more than twice; the limit keeps a hostile reply from
// recursing for long.
constexpr int kMostWrappings = 4;

} // namespace

ColorSchemePortal::ColorSchemePortal(QObject* parent)
    : ColorSchemePortal(QDBusConnection::sessionBus(), parent)
{
}

ColorSchemePortal::ColorSchemePortal(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus)
{
    // QtDBus finds the slot's argument types by name; until something registered QDBusVariant
    // the connection fails without a word.
    qRegisterMetaType<QDBusVariant>();
    // The match names no service: the slot checks that the portal sent the signal.
    m_watching =
        m_bus.isConnected() && m_bus.connect(QString(), kPath, kInterface, QStringLiteral("SettingChanged"),
                                             this, SLOT(settingChanged(QString, QString, QDBusVariant)));
}

std::optional<unsigned> ColorSchemePortal::SchemeOf(const QVariant& value)
{
    QVariant inner = value;
    for (int i = 0; i < kMostWrappings && inner.metaType() == QMetaType::fromType<QDBusVariant>(); ++i)
        inner = inner.value<QDBusVariant>().variant();
    switch (inner.metaType().id()) {
    case QMetaType::UInt:
    case QMetaType::Int:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::Short:
    case QMetaType::ULongLong:
    case QMetaType::LongLong: {
        bool ok = false;
        const qlonglong number = inner.toLongLong(&ok);
        if (ok && number >= 0 && number <= 0xFFFFFFFFLL)
            return static_cast<unsigned>(number);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<unsigned> ColorSchemePortal::read(int timeoutMs) const
{
    if (!m_bus.isConnected())
        return std::nullopt;
    // ReadOne is the portal's current call; portals before version 2 only know Read. Nothing else
    // is asked twice: without a portal, or with one that does not answer, the start would wait
    // for a second failure.
    const QDBusMessage reply = call(QStringLiteral("ReadOne"), timeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage &&
        reply.errorName() == QDBusError::errorString(QDBusError::UnknownMethod))
        return schemeIn(call(QStringLiteral("Read"), timeoutMs));
    return schemeIn(reply);
}

bool ColorSchemePortal::fromPortal() const
{
    // Any program on the bus may send a signal of this form; only the portal's count.
    const QDBusReply<QString> owner = m_bus.interface()->serviceOwner(kService);
    return owner.isValid() && owner.value() == message().service();
}

QDBusMessage ColorSchemePortal::call(const QString& method, int timeoutMs) const
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    message << kGroup << kKey;
    return m_bus.call(message, QDBus::Block, timeoutMs);
}

std::optional<unsigned> ColorSchemePortal::schemeIn(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return SchemeOf(reply.arguments().constFirst());
}

void ColorSchemePortal::settingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    if (group != kGroup || key != kKey || !fromPortal())
        return;
    if (const std::optional<unsigned> scheme = SchemeOf(value.variant()))
        Q_EMIT schemeChanged(*scheme);
}
