#pragma once

#include <optional>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusVariant>
#include <QMutex>
#include <QObject>
#include <QThread>

// The desktop's settings portal for tests (org.freedesktop.portal.Desktop on a private bus,
// interface org.freedesktop.portal.Settings) with one setting, org.freedesktop.appearance
// color-scheme: answers Read and ReadOne and announces a change with SettingChanged, as the
// desktop does when the user switches between light and dark. It answers on a thread of its own:
// the program reads the portal with a blocking call, which a service on the caller's own thread
// could never answer.
class SettingsPortalDouble : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // Registers the service on `bus`; false when the name is taken.
    explicit SettingsPortalDouble(QDBusConnection bus);
    ~SettingsPortalDouble() override;
    bool registered() const { return m_registered; }

    // The value Read and ReadOne give; empty: the setting is not there (the portal's error).
    void setValue(const std::optional<QVariant>& value);
    // A portal before version 2 knows only Read, which wraps the value in a second variant.
    void setKnowsReadOne(bool known);
    // Sets the value and announces it (SettingChanged), in `group` and `key` as given.
    void change(const QVariant& value, const QString& group = QStringLiteral("org.freedesktop.appearance"),
                const QString& key = QStringLiteral("color-scheme"));

public Q_SLOTS:
    QDBusVariant Read(const QString& group, const QString& key);
    QDBusVariant ReadOne(const QString& group, const QString& key);

private:
    // The value for `group`/`key`, or an error reply and an empty variant.
    std::optional<QVariant> lookUp(const QString& group, const QString& key);

    QDBusConnection m_bus;
    QThread m_thread;
    QMutex m_lock; // the test's thread sets what the service's thread answers
    bool m_registered = false;
    bool m_knowsReadOne = true;
    std::optional<QVariant> m_value;
};
