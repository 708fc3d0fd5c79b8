/*
 * Checks the facts in a fixed order, with every Never case before any Wait case. So a main window
 * shown during an update gives Never rather than Wait. Only when no check matches is the verdict
 * Release, with an empty reason.
 */
#include "update/EngineReleasePolicy.h"

namespace EngineReleasePolicy {

Decision Decide(const Facts& f)
{
    if (f.releaseAfterSecs <= 0)
        return {Verdict::Never, QStringLiteral("turned off")};
    if (!f.inTray)
        return {Verdict::Never, QStringLiteral("the window is open")};
    if (f.engineProcesses == 0)
        return {Verdict::Never, QStringLiteral("the browser engine is not running")};
    if (f.updateRunning)
        return {Verdict::Wait, QStringLiteral("an update runs")};
    if (f.alertActive)
        return {Verdict::Wait, QStringLiteral("an alert is in force")};
    if (f.windowsOpen)
        return {Verdict::Wait, QStringLiteral("a window is open")};
    if (f.otherChildProcesses > 0)
        return {Verdict::Wait, QStringLiteral("a program started by us still runs")};
    return {Verdict::Release, QString()};
}

} // namespace EngineReleasePolicy
