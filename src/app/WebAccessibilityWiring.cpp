/*
 * Uses WebAccessibilityPolicy to decide when the engine's accessibility switches go into the
 * process environment. The watch's status is applied once at construction and again on each
 * statusChanged signal. The verdict depends on whether the engine has started, because the engine
 * reads the environment only when it starts.
 */
#include "app/WebAccessibilityWiring.h"

#include "base/ErrorLog.h"
#include "base/StatusLine.h"
#include "browser/WebBrowser.h"

#include <QtGlobal>

namespace {

const char* const kLinuxAccessibility = "QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY";
const char* const kChromiumFlags = "QTWEBENGINE_CHROMIUM_FLAGS";

void setEngineSwitchesOn()
{
    // The switches already in the environment go to SwitchesOn, whose chromiumFlags result then
    // replaces the variable.
    const WebAccessibilityPolicy::EngineSwitches now{.linuxAccessibility =
                                                         qEnvironmentVariableIsSet(kLinuxAccessibility),
                                                     .chromiumFlags = qgetenv(kChromiumFlags)};
    const WebAccessibilityPolicy::EngineSwitches on = WebAccessibilityPolicy::SwitchesOn(now);
    qputenv(kLinuxAccessibility, "1");
    qputenv(kChromiumFlags, on.chromiumFlags);
}

} // namespace

WebAccessibilityWiring::WebAccessibilityWiring(QObject* parent)
    : WebAccessibilityWiring(QDBusConnection::sessionBus(), parent)
{
}

WebAccessibilityWiring::WebAccessibilityWiring(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_watch(bus)
{
    connect(&m_watch, &AssistiveTechWatch::statusChanged, this, &WebAccessibilityWiring::apply);
    apply(m_watch.read());
}

void WebAccessibilityWiring::apply(const WebAccessibilityPolicy::Status& status)
{
    switch (m_policy.statusChanged(status, WebBrowser::EngineStarted())) {
    case WebAccessibilityPolicy::Verdict::Unchanged:
        // Nothing to write for an unchanged verdict.
        return;
    case WebAccessibilityPolicy::Verdict::TurnOn:
        setEngineSwitchesOn();
        return;
    case WebAccessibilityPolicy::Verdict::TurnOnAtRestart:
        // Also for the program's next image, which inherits the environment (EngineRelease).
        setEngineSwitchesOn();
        LogLine(
            QStringLiteral("A screen reader started: the weather pages are read after Nimbora starts again"));
        StatusLine::Show(QStringLiteral("Screen reader found: pages readable after a restart.."));
        return;
    }
}
