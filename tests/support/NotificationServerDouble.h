#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// A notification service for tests (org.freedesktop.Notifications on a private bus): records
// every Notify and CloseNotification and can act as the user would, clicking an action or
// letting a notice expire.
class NotificationServerDouble : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Notice
    {
        uint id = 0;
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
    };

    // Registers the service on `bus`; false when the name is taken.
    explicit NotificationServerDouble(QDBusConnection bus);
    bool registered() const { return m_registered; }

    const QList<Notice>& notices() const { return m_notices; }
    const QList<uint>& closeCalls() const { return m_closeCalls; }

    // The user clicks the action with this key; the notice closes as servers do after a click.
    void invokeAction(uint id, const QString& actionKey);
    // The notice goes away: 1 expired, 2 dismissed by the user.
    void closeNotice(uint id, uint reason);

public Q_SLOTS:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);
    void CloseNotification(uint id);
    QStringList GetCapabilities();
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion);

private:
    void emitSignal(const QString& name, const QVariantList& arguments);

    QDBusConnection m_bus;
    bool m_registered = false;
    uint m_nextId = 1;
    QList<Notice> m_notices;
    QList<uint> m_closeCalls;
};
