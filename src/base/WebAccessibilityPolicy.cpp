#include "base/WebAccessibilityPolicy.h"

#include <QList>

namespace {

const QByteArray kRendererFlag = QByteArrayLiteral("--force-renderer-accessibility");

bool hasFlag(const QByteArray& flags, const QByteArray& flag)
{
    const QList<QByteArray> words = flags.simplified().split(' ');
    for (const QByteArray& word : words) {
        // "--force-renderer-accessibility=complete" is the same switch with a mode.
        if (word == flag || word.startsWith(flag + '='))
            return true;
    }
    return false;
}

} // namespace

bool WebAccessibilityPolicy::AssistiveTechnologyActive(const Status& status)
{
    // Orca sets ScreenReaderEnabled; other tools (magnifiers, switch access) set IsEnabled alone.
    return status.isEnabled || status.screenReaderEnabled;
}

WebAccessibilityPolicy::EngineSwitches WebAccessibilityPolicy::SwitchesOn(const EngineSwitches& current)
{
    EngineSwitches on = current;
    // Both are needed: the first lets the engine answer the desktop's bridge, the second makes
    // the renderer build the page's tree from the first load on instead of never.
    on.linuxAccessibility = true;
    if (!hasFlag(current.chromiumFlags, kRendererFlag))
        on.chromiumFlags = (current.chromiumFlags.trimmed() + ' ' + kRendererFlag).trimmed();
    return on;
}

bool WebAccessibilityPolicy::SwitchesAreOn(const EngineSwitches& current)
{
    return current.linuxAccessibility && hasFlag(current.chromiumFlags, kRendererFlag);
}

WebAccessibilityPolicy::Verdict WebAccessibilityPolicy::statusChanged(const Status& status,
                                                                      bool engineStarted)
{
    // Once on, the switches stay: the engine cannot drop its tree while it runs, and a screen
    // reader that restarts (Orca does on a settings change) would otherwise lose the pages.
    if (m_turnedOn || !AssistiveTechnologyActive(status))
        return Verdict::Unchanged;
    m_turnedOn = true;
    return engineStarted ? Verdict::TurnOnAtRestart : Verdict::TurnOn;
}
