/*
 * Checks how TrayActions turns a click on either tray icon into an action chosen from four stored
 * codes, how the alert hint overrides those codes, and when hovering shows the popup or leaving
 * hides it.
 */
#include "tray/TrayActions.h"

#include <gtest/gtest.h>

using namespace TrayActions;

TEST(TrayActions, ClickCodesMapToActions)
{
    const ClickCodes defaults;
    EXPECT_EQ(ForClick(TempSingle, defaults, "Sunny"), OpenMainWindow);
    EXPECT_EQ(ForClick(TempDouble, defaults, "Sunny"), OpenSettings);
    EXPECT_EQ(ForClick(CondSingle, defaults, "Sunny"), None);
    EXPECT_EQ(ForClick(CondDouble, defaults, "Sunny"), ShowQuickImageViewer);

    // Codes outside the action list, here -1 and 6, and unknown sources such as 9 all give None.
    ClickCodes odd{-1, 6, 4, 1};
    EXPECT_EQ(ForClick(TempSingle, odd, ""), None) << "-1 is what the dialog stores for typed nonsense";
    EXPECT_EQ(ForClick(TempDouble, odd, ""), None);
    EXPECT_EQ(ForClick(CondSingle, odd, ""), VisitHomePage);
    EXPECT_EQ(ForClick(CondDouble, odd, ""), ToggleEnhancedTray);
    EXPECT_EQ(ForClick(9, odd, ""), None);
}

TEST(TrayActions, AlertIconTurnsEveryClickIntoTheAlert)
{
    const ClickCodes none{5, 5, 5, 5};
    for (int source : {TempSingle, TempDouble, CondSingle, CondDouble})
        EXPECT_EQ(ForClick(source, none, "Alert Active"), AlertBalloonClick) << source;
    // Only the exact hint "Alert Active" sends every click to the alert balloon.
    EXPECT_EQ(ForClick(TempSingle, none, "alert active"), None) << "the hint must match exactly";
}

TEST(TrayActions, HoverRules)
{
    const ClickCodes defaults;
    EXPECT_TRUE(HoverShowsPopup(defaults, true));
    EXPECT_FALSE(HoverShowsPopup(defaults, false));
    EXPECT_TRUE(LeaveHidesPopup(defaults));
    // Setting any one of the four codes to ToggleEnhancedTray turns off both showing the popup on
    // hover and hiding it on leave.
    for (int slot = 0; slot < 4; ++slot) {
        ClickCodes codes;
        int* fields[] = {&codes.tempSingle, &codes.tempDouble, &codes.condSingle, &codes.condDouble};
        *fields[slot] = ToggleEnhancedTray;
        EXPECT_FALSE(HoverShowsPopup(codes, true)) << slot;
        EXPECT_FALSE(LeaveHidesPopup(codes)) << slot;
    }
    EXPECT_EQ(ActionNames().size(), 6);
    EXPECT_EQ(ActionNames().at(4), "Visit Corvane");
}
