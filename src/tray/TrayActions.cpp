/*
 * Turns a tray click into an action. An active alert hint wins over everything; otherwise the
 * source picks one of the four stored codes, and any code outside 0..5 becomes None. Whether
 * hovering and leaving show and hide the popup depends only on whether some click is set to
 * ToggleEnhancedTray.
 */
#include "tray/TrayActions.h"

namespace TrayActions {

QStringList ActionNames()
{
    // The list index is the action code, so the order must match the enum values 0..5.
    return {QStringLiteral("Open Nimbora"),
            QStringLiteral("Show Enhanced Tray"),
            QStringLiteral("Show Quick Image Viewer"),
            QStringLiteral("Open Settings"),
            QStringLiteral("Visit Corvane"),
            QStringLiteral("None")};
}

Action ForClick(int source, const ClickCodes& codes, const QString& conditionIconHint)
{
    // Checked before the source, so even an unknown source acts on the alert.
    if (conditionIconHint == AlertActiveHint())
        return AlertBalloonClick;
    int code = None;
    switch (source) {
    case TempSingle:
        code = codes.tempSingle;
        break;
    case TempDouble:
        code = codes.tempDouble;
        break;
    case CondSingle:
        code = codes.condSingle;
        break;
    case CondDouble:
        code = codes.condDouble;
        break;
    default:
        return None;
    }
    // A stored 7 or -1 gives None, and a stored 100 cannot produce AlertBalloonClick.
    if (code < OpenMainWindow || code > None)
        return None;
    return static_cast<Action>(code);
}

bool HoverShowsPopup(const ClickCodes& codes, bool enhancedToolTip)
{
    return !codes.anyIs(ToggleEnhancedTray) && enhancedToolTip;
}

bool LeaveHidesPopup(const ClickCodes& codes)
{
    return !codes.anyIs(ToggleEnhancedTray);
}

} // namespace TrayActions
