#pragma once

#include "base/WebAccessibilityPolicy.h"

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// Reads and follows org.a11y.Status (IsEnabled, ScreenReaderEnabled) of the desktop's
// accessibility bus launcher (org.a11y.Bus on the session bus), which a screen reader sets when it
// starts and clears when it ends. Without a session bus or a launcher every flag reads false and
// nothing is ever reported.
class AssistiveTechWatch : public QObject
{
    Q_OBJECT

public:
    // The session bus.
    explicit AssistiveTechWatch(QObject* parent = nullptr);
    // Another bus: tests run their own launcher on a private bus.
    explicit AssistiveTechWatch(const QDBusConnection& bus, QObject* parent = nullptr);

    // Asked of the bus now (a blocking call of a few milliseconds, bounded by a time-out).
    WebAccessibilityPolicy::Status read() const;
    bool isWatching() const { return m_watching; }

Q_SIGNALS:
    void statusChanged(WebAccessibilityPolicy::Status status);

private Q_SLOTS:
    void propertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                           const QStringList& invalidated);
    void launcherAppeared();

private:
    QDBusConnection m_bus;
    bool m_watching = false;
};
