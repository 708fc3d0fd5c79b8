/*
 * Sends alerts and update notices to the desktop notifier when it is available, else to the tray
 * balloon callbacks. An alert runs a single-shot timer of its own length, and the desktop notice
 * stays up. While the timer runs, an alert is pending. Signals for the alert key turn into
 * alertOpened (when an action is chosen), alertTimedOut (on expiry or when the user closes the
 * notice) or a fallback balloon (when the notifier fails). Update notices start no timer and
 * report nothing back.
 */
#include "app/NotificationRouter.h"

#include "platform/DesktopNotifier.h"

NotificationRouter::NotificationRouter(DesktopNotifier& notifier, TrayBalloon balloon, QObject* parent)
    : QObject(parent), m_notifier(notifier), m_balloon(std::move(balloon))
{
    // One expiry per alert, and it is reported as alertTimedOut directly.
    m_alertTimeout.setSingleShot(true);
    connect(&m_alertTimeout, &QTimer::timeout, this, &NotificationRouter::alertTimedOut);
    connect(&m_notifier, &DesktopNotifier::actionInvoked, this,
            [this](const QString& key, const QString& action) {
                // Update notices use a different key and are ignored here.
                if (key != QLatin1String(AlertKey))
                    return;
                // Both registered actions open the alert. Stopping the timer means a later close
                // emits no time-out.
                if (action == QLatin1String(ShowAlertAction) || action == QLatin1String("default")) {
                    m_alertTimeout.stop();
                    Q_EMIT alertOpened();
                }
            });
    connect(&m_notifier, &DesktopNotifier::closed, this,
            [this](const QString& key, DesktopNotifier::CloseReason reason) {
                // ClosedByCall comes from hideAlert's own close, so it is never reported. A user
                // dismissal while the alert is pending ends it as a time-out.
                if (key != QLatin1String(AlertKey) || reason == DesktopNotifier::CloseReason::ClosedByCall)
                    return;
                if (m_alertTimeout.isActive()) {
                    m_alertTimeout.stop();
                    Q_EMIT alertTimedOut();
                }
            });
    connect(&m_notifier, &DesktopNotifier::failed, this, [this](const QString& key, const QString&) {
        // Only a failure while the alert is pending replays it. The stored notice feeds the
        // balloon with its own time-out.
        if (key != QLatin1String(AlertKey) || !m_alertTimeout.isActive())
            return;
        // The balloon keeps its own time-out.
        m_alertTimeout.stop();
        if (m_balloon.showAlert)
            m_balloon.showAlert(m_lastAlert.balloonTitle, m_lastAlert.balloonText, m_lastAlert.timeoutMs);
    });
}

void NotificationRouter::showAlert(const AlertNotice& notice)
{
    // Kept before choosing the route so the failure handler can replay the notice as a balloon.
    m_lastAlert = notice;
    if (!m_notifier.isAvailable()) {
        if (m_balloon.showAlert)
            m_balloon.showAlert(notice.balloonTitle, notice.balloonText, notice.timeoutMs);
        return;
    }
    DesktopNotice desktop;
    desktop.summary = notice.summary;
    desktop.body = notice.body;
    desktop.urgency = DesktopNotice::Urgency::Critical;
    // A critical notice stays until the user dismisses it, so one who was away still sees the
    // alert; the sound still stops after the alert's time-out (below).
    desktop.timeoutMs = 0;
    desktop.actions = {{QStringLiteral("default"), QStringLiteral("Show alert")},
                       {QString::fromLatin1(ShowAlertAction), QStringLiteral("Show alert")}};
    // The key ties this notice to hideAlert's close and to the signal filters above.
    desktop.replaceKey = QString::fromLatin1(AlertKey);
    m_notifier.show(desktop);
    m_alertTimeout.start(notice.timeoutMs);
}

void NotificationRouter::hideAlert()
{
    m_alertTimeout.stop();
    m_notifier.close(QString::fromLatin1(AlertKey));
    if (m_balloon.hideAlert)
        m_balloon.hideAlert();
}

void NotificationRouter::showUpdateNotice(const QString& title, const QString& text, int timeoutMs)
{
    if (!m_notifier.isAvailable()) {
        if (m_balloon.showInfo)
            m_balloon.showInfo(title, text, timeoutMs);
        return;
    }
    DesktopNotice desktop;
    desktop.summary = title;
    desktop.body = text;
    // Unlike an alert, the notice gets the caller's time-out and no timer, so nothing is reported
    // when it ends.
    desktop.timeoutMs = timeoutMs;
    desktop.replaceKey = QString::fromLatin1(UpdateKey);
    m_notifier.show(desktop);
}
