#include "tray/QColorConversion.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QPalette>

TEST(QColorConversion, PlainColoursAreStoredBgrAndSystemColoursFollowThePalette)
{
    EXPECT_EQ(Colors::ToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(Colors::ToQColor(Colors::Window), QGuiApplication::palette().color(QPalette::Base));
    EXPECT_EQ(Colors::ToQColor(Colors::WindowText), QGuiApplication::palette().color(QPalette::Text));
    EXPECT_EQ(Colors::FromQColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
}
