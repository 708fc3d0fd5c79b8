#pragma once

#include "base/WebAccessibilityPolicy.h"
#include "platform/AssistiveTechWatch.h"

#include <QObject>

// Turns the browser engine's accessibility on when the desktop reports an assistive technology,
// at start or later, through the process environment that the engine reads when it starts.
class WebAccessibilityWiring : public QObject
{
    Q_OBJECT

public:
    explicit WebAccessibilityWiring(QObject* parent = nullptr);
    WebAccessibilityWiring(const QDBusConnection& bus, QObject* parent = nullptr);

    bool turnedOn() const { return m_policy.turnedOn(); }

private:
    void apply(const WebAccessibilityPolicy::Status& status);

    AssistiveTechWatch m_watch;
    WebAccessibilityPolicy m_policy;
};
