#pragma once

#include "alerts/AlertView.h"

#include <functional>
#include <QObject>
#include <QTimer>

class DesktopNotifier;

// Where the program's notices go: to the desktop's notification service when one runs
// (org.freedesktop.Notifications), else to the tray balloon of the temperature icon.
//
// An alert becomes a critical notice with the headline as summary and a "Show alert" button; a
// click on it or its button is the balloon click (alertOpened), and its time-out, or the user
// closing it, is the balloon's time-out (alertTimedOut). A newer alert replaces the notice shown.
// A service that is registered or startable but fails to show a notice (a daemon that cannot
// start) leaves the alert to the balloon. Update notices (a finished program update, and the update check's
// news) go through showUpdateNotice.
class NotificationRouter : public QObject
{
    Q_OBJECT

public:
    // The tray balloon, for a desktop without the service.
    struct TrayBalloon
    {
        std::function<void(const QString& title, const QString& text, int timeoutMs)> showAlert;
        std::function<void()> hideAlert;
        std::function<void(const QString& title, const QString& text, int timeoutMs)> showInfo;
    };

    NotificationRouter(DesktopNotifier& notifier, TrayBalloon balloon, QObject* parent = nullptr);

    void showAlert(const AlertNotice& notice);
    void hideAlert();
    void showUpdateNotice(const QString& title, const QString& text, int timeoutMs);

    static constexpr const char* AlertKey = "alert";
    static constexpr const char* UpdateKey = "update";
    static constexpr const char* ShowAlertAction = "show-alert";

Q_SIGNALS:
    void alertOpened();
    void alertTimedOut();

private:
    DesktopNotifier& m_notifier;
    TrayBalloon m_balloon;
    // The last alert, for the balloon when the service fails to show it.
    AlertNotice m_lastAlert;
    // Critical notices stay until the user acts on most desktops; the alert sound stops after the
    // alert's time-out all the same, as it does with the balloon.
    QTimer m_alertTimeout;
};
