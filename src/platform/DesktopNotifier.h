#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <utility>

// One notice for the desktop's notification service.
struct DesktopNotice
{
    enum class Urgency : unsigned char
    {
        Low = 0,
        Normal = 1,
        Critical = 2
    };

    QString summary; // plain text
    QString body;    // plain text; escaped here for servers that read markup
    Urgency urgency = Urgency::Normal;
    int timeoutMs = -1;                         // -1: the server's default
    QList<std::pair<QString, QString>> actions; // key and label; "default" is a click on the notice
    // A notice replaces the one shown under the same key instead of stacking beside it.
    QString replaceKey;
};

// The freedesktop notification service (org.freedesktop.Notifications on the session bus), the
// Linux form of the tray balloon: GNOME, KDE, dunst, mako and others show these notices and their
// buttons. Calls are asynchronous, so a slow or hung server never blocks the GUI thread.
class DesktopNotifier : public QObject
{
    Q_OBJECT

public:
    // Why a notice went away, as the service tells it.
    enum class CloseReason
    {
        Expired = 1,
        Dismissed = 2,
        ClosedByCall = 3,
        Undefined = 4
    };

    explicit DesktopNotifier(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                             QObject* parent = nullptr);

    // A service owns the name on the bus, or the bus can start one.
    bool isAvailable() const;
    void show(const DesktopNotice& notice);
    // Takes down the notice shown under the key (also one whose show is still on its way).
    void close(const QString& replaceKey);

    // The body as sent: the markup characters escaped (the headline of an alert is outside text).
    static QString EscapedBody(const QString& body);

Q_SIGNALS:
    void actionInvoked(const QString& replaceKey, const QString& actionKey);
    void closed(const QString& replaceKey, DesktopNotifier::CloseReason reason);
    // The service refused the notice or could not be started: nothing is shown.
    void failed(const QString& replaceKey, const QString& error);

private Q_SLOTS:
    void onActionInvoked(uint id, const QString& actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    QString keyOf(uint id) const;

    QDBusConnection m_bus;
    QHash<QString, uint> m_ids;             // shown notices by key
    QHash<QString, bool> m_pending;         // key -> closed while its show was on its way
    QHash<QString, DesktopNotice> m_queued; // a newer notice waiting for the older one's id
};
