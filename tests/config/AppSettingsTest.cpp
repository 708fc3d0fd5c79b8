/*
 * Checks how AppSettings writes the main window's place into settings.ini and reads it back. A
 * maximised window keeps the rectangle stored before, and a minimised one stores its current
 * rectangle. A window set to start hidden comes back normal. Reading takes each missing or
 * unreadable key from the given default, reads an unknown state as normal and leaves the file
 * unchanged.
 */
#include "config/AppSettings.h"
#include "config/IniFile.h"
#include "config/Settings.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>

using AppSettings::WindowPlace;

TEST(AppSettings, WindowPlaceIsWrittenAsTheWindowComesBack)
{
    struct Case
    {
        const char* name;
        QByteArray stored;   // settings.ini before the write
        WindowPlace written; // the place handed over
        QRect rectRead;      // what is read back
        WindowPlace::State stateRead;
    };
    const QRect earlier(10, 20, 640, 480);
    const QRect now(100, 50, 900, 578);
    const QByteArray earlierIni = "[Window]\r\nLeft=10\r\nTop=20\r\nWidth=640\r\nHeight=480\r\nState=0\r\n";
    const Case cases[] = {
        {"normal window", earlierIni, {now, WindowPlace::Normal}, now, WindowPlace::Normal},
        {"minimised keeps its normal rectangle",
         earlierIni,
         {now, WindowPlace::Minimized},
         now,
         WindowPlace::Minimized},
        {"maximised keeps the rectangle stored before",
         earlierIni,
         {now, WindowPlace::Maximized},
         earlier,
         WindowPlace::Maximized},
        {"a window that starts hidden comes back normal",
         earlierIni + "[WindowState]\r\nStartHidden=1\r\n",
         {now, WindowPlace::Minimized},
         now,
         WindowPlace::Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDataFolder data;
        data.writeFile("settings.ini", c.stored);
        AppSettings::WriteWindowPlace(c.written);
        // The default rectangle differs from every expected one, so a key that was not written
        // would show up in the result.
        const WindowPlace read = AppSettings::ReadWindowPlace(QRect(1, 2, 3, 4));
        EXPECT_EQ(read.rect, c.rectRead);
        EXPECT_EQ(read.state, c.stateRead);
    }
}

TEST(AppSettings, MissingOrUnknownWindowKeysFallBack)
{
    TestDataFolder data;
    data.writeFile("settings.ini", "[Window]\r\nLeft=5\r\nState=7\r\nWidth=wide\r\n");
    const WindowPlace read = AppSettings::ReadWindowPlace(QRect(1, 2, 300, 400));
    // Only Left=5 is used. Top and Height are missing and Width "wide" is no number, so those come
    // from the default: 5, 2, 300, 400.
    EXPECT_EQ(read.rect, QRect(5, 2, 300, 400));
    EXPECT_EQ(read.state, WindowPlace::Normal) << "an unknown state opens the window normally";
    // Reading changes nothing in the file.
    EXPECT_EQ(data.readFile("settings.ini"), QByteArray("[Window]\r\nLeft=5\r\nState=7\r\nWidth=wide\r\n"));
}
