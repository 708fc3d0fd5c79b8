#pragma once

#include <QString>
#include <QStringList>

// What a click on one of the two tray icons does.
namespace TrayActions {

// The action codes stored in the four click settings, in the order the settings dialog lists them.
enum Action
{
    OpenMainWindow = 0,
    ToggleEnhancedTray = 1,
    ShowQuickImageViewer = 2,
    OpenSettings = 3,
    VisitHomePage = 4,
    None = 5,
    // Not a setting: any click while the alert icon is up acts on the alert.
    AlertBalloonClick = 100,
};

// The click that happened: 1/2 single/double click on the temperature icon, 3/4 on the condition icon.
enum Source
{
    TempSingle = 1,
    TempDouble = 2,
    CondSingle = 3,
    CondDouble = 4
};

struct ClickCodes
{
    int tempSingle = 0;
    int tempDouble = 3;
    int condSingle = 5;
    int condDouble = 2;
    bool anyIs(int code) const
    {
        return tempSingle == code || tempDouble == code || condSingle == code || condDouble == code;
    }
};

// The hint the condition icon carries while a new alert is unseen.
inline QString AlertActiveHint()
{
    return QStringLiteral("Alert Active");
}

// Texts of the codes 0..5 as the settings dialog shows them.
QStringList ActionNames();

// The action for a click. Unknown codes and unknown sources do nothing.
Action ForClick(int source, const ClickCodes& codes, const QString& conditionIconHint);

// Hovering shows the popup only when no click toggles it and the enhanced tooltip is on.
bool HoverShowsPopup(const ClickCodes& codes, bool enhancedToolTip);
// Leaving hides it again unless clicks own the popup.
bool LeaveHidesPopup(const ClickCodes& codes);

} // namespace TrayActions
