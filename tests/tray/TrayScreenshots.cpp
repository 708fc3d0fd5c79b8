// Not a check: with NIMBORA_SCREENSHOT_DIR set (scripts/tray-screenshots.sh) it shows the desklet
// and the tray popup in the states a user meets (weather, wide temperatures, long texts, an alert,
// no weather) with dark and light text, and saves a picture of each for a person to look at.
// Skipped otherwise.
#include "config/ColorValue.h"
#include "config/Options.h"
#include "support/TestDataFolder.h"
#include "support/Wait.h"
#include "tray/TTransFrm.h"
#include "tray/TTrayWForm.h"
#include "TrayFakes.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QImage>
#include <QProcess>

TEST(TrayScreenshots, DeskletAndPopupStates)
{
    const QString folder = qEnvironmentVariable("NIMBORA_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "NIMBORA_SCREENSHOT_DIR is not set";
    QDir().mkpath(folder);
    // QT_SCALE_FACTOR defaults to 1 here; it goes into the file names and multiplies the crop
    // size.
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    TestDataFolder data;
    ResetOptions();
    Options.MainUseAlpha = false;
    Options.EnhancedTrayLines = DefaultEnhancedTrayLines();
    Options.PopupIconFolder = data.path() + "Html/images/conditions/noaa/";
    Options.DeskletIconFolder = Options.PopupIconFolder;
    // A picture of the installed pack's size, with a frame so that its place shows.
    QImage picture(86, 86, QImage::Format_ARGB32);
    picture.fill(QColor(0x3a, 0x7b, 0xd5));
    // Draws a one-pixel yellow frame by setting row 0, row 85, column 0 and column 85 at each
    // index of the 86 by 86 picture.
    for (int i = 0; i < 86; ++i)
        for (const QPoint p : {QPoint(i, 0), QPoint(i, 85), QPoint(0, i), QPoint(85, i)})
            picture.setPixelColor(p, Qt::yellow);
    QDir().mkpath(Options.PopupIconFolder);
    // The picture is saved as ra.png, the icon name that every state with a temperature uses
    // below.
    ASSERT_TRUE(picture.save(Options.PopupIconFolder + "ra.png"));

    FakeHost host;
    FakeSource source;
    source.currentCity = "Denver, CO";
    const struct
    {
        const char* name;
        const char* temperature;
        const char* conditions;
        const char* city;
        const char* alert;
    } states[] = {
        {.name = "weather",
         .temperature = "72",
         .conditions = "Light Rain",
         .city = "Tulsa, OK",
         .alert = ""},
        {.name = "wide",
         .temperature = "102",
         .conditions = "Thunderstorms and Heavy Rain",
         .city = "International Falls, MN",
         .alert = ""},
        {.name = "minus",
         .temperature = "-12",
         .conditions = "Blowing Snow",
         .city = "Fargo, ND",
         .alert = ""},
        {.name = "alert",
         .temperature = "88",
         .conditions = "Fair",
         .city = "Tulsa, OK",
         .alert = "Severe Thunderstorm Warning until 4:30 PM"},
        {.name = "noweather", .temperature = "", .conditions = "", .city = "", .alert = ""},
    };
    const struct
    {
        const char* name;
        TColor text;
    } colours[] = {{.name = "dark", .text = Colors::Black}, {.name = "light", .text = Colors::White}};
    for (const auto& colour : colours) {
        Options.DeskletTextColor = colour.text;
        for (const auto& state : states) {
            source.record = TNOAAWeather();
            source.record.Temperature = state.temperature;
            source.record.TempUnit = "F";
            source.record.Conditions = state.conditions;
            source.record.CityName = state.city;
            source.record.AlertHeadline = state.alert;
            // A state with an empty temperature gets no icon name, so the no-weather state has no
            // picture.
            source.record.IconName = *state.temperature ? "ra" : "";
            // The reason is Offline in every state, and it only shows when the record holds no
            // weather.
            source.reason = TrayText::NoWeatherReason::Offline;
            // A new desklet for each state starts from construction with the current text colour,
            // instead of refreshing an earlier window.
            TTransFrm desklet(&host, &source);
            desklet.move(40, 40);
            desklet.show();
            // The grab follows Pump(400), giving the newly shown window time to appear on screen.
            Pump(400);
            const QString file =
                QStringLiteral("%1/desklet-%2-%3-%4x.png").arg(folder, state.name, colour.name, scale);
            // The crop is a square of 240 logical pixels times the scale factor from the root
            // window's origin, for example 480 at scale 2, which takes in the desklet at (40, 40).
            // A non-zero exit status fails the check, but the loop goes on.
            EXPECT_EQ(QProcess::execute("import",
                                        {"-window", "root", "-crop",
                                         QStringLiteral("%1x%1+0+0").arg(int(240 * scale.toDouble())), file}),
                      0);
            // Popup pictures are taken only in the dark pass, one per state.
            if (colour.text != Colors::Black)
                continue;
            TTrayWForm popup(&source);
            popup.ShowPopup();
            Pump(400);
            const QString popupFile = QStringLiteral("%1/popup-%2-%3x.png").arg(folder, state.name, scale);
            // Grabbing by winId captures the popup window alone.
            EXPECT_EQ(QProcess::execute("import", {"-window", QString::number(popup.winId()), popupFile}), 0);
        }
    }
    // Options are reset so later tests do not see the screenshot settings.
    ResetOptions();
}
