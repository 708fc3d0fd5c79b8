/*
 * Checks that ClickWindow posts a click to a button rather than sending it at once, so the click
 * arrives only once events are pumped.
 */
#include "app/ClickWindow.h"
#include "base/PumpWait.h"

#include <gtest/gtest.h>
#include <QPushButton>

TEST(ClickWindow, PressesAButtonAfterTheCurrentEvent)
{
    QPushButton button("Go");
    button.resize(80, 30);
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    ClickWindow(&button);
    EXPECT_EQ(clicks, 0); // posted, not run at once
    // PumpWait runs the event loop for 50 ms, which is when the posted click is delivered.
    PumpWait(50);
    EXPECT_EQ(clicks, 1);
    ClickWindow(nullptr);
}
