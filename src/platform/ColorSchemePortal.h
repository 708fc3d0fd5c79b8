#pragma once

#include <optional>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>

// The desktop's light or dark preference as the settings portal tells it
// (org.freedesktop.portal.Settings, key color-scheme of org.freedesktop.appearance: 0 no
// preference, 1 dark, 2 light), read once and then followed through the portal's SettingChanged
// signal. Without a bus or a portal it reads nothing and never signals.
class ColorSchemePortal : public QObject, protected QDBusContext
{
    Q_OBJECT

public:
    // The session bus.
    explicit ColorSchemePortal(QObject* parent = nullptr);
    // Another bus: tests run a stand-in portal on a private bus.
    explicit ColorSchemePortal(const QDBusConnection& bus, QObject* parent = nullptr);

    // The preference now, empty when the portal does not answer within `timeoutMs` (no portal,
    // no such setting, a value that is not a number). Blocks for at most that long: the first
    // windows should open in the right look rather than change under the user's eyes.
    std::optional<unsigned> read(int timeoutMs = 1000) const;
    bool isWatching() const { return m_watching; }

    // The value of a Read or ReadOne reply, or of a SettingChanged value: the number inside any
    // number of variant wrappings (Read wraps the value in a second variant).
    static std::optional<unsigned> SchemeOf(const QVariant& value);

Q_SIGNALS:
    // The portal reported a new preference (0, 1 or 2; other numbers as sent).
    void schemeChanged(unsigned scheme);

private Q_SLOTS:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    QDBusMessage call(const QString& method, int timeoutMs) const;
    static std::optional<unsigned> schemeIn(const QDBusMessage& reply);
    bool fromPortal() const;

    QDBusConnection m_bus;
    bool m_watching = false;
};
