/*
 * Tests LoadOptions and SaveSessionSettings, which move the global Options record and several
 * other globals between settings.ini and the windows. Examples of those globals are ShowBalloon,
 * PlaySounds, the sound paths and CurrentImageUrl. The window side is RecordingView, a
 * HeadlessOptionsView that logs every setter call in order, so a test checks both the values
 * loaded and the sequence in which they are applied. SessionView adds fixed answers for the
 * getters that the save queries. The fixture resets the globals before and after each test,
 * because they outlive any one test in the process.
 */
#include "config/Options.h"
#include "base/TextUtils.h"
#include "config/HeadlessOptionsView.h"
#include "config/Settings.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

// Records what the load applies to the windows; the session save's side knows no window state
// (SessionView below gives one).
struct RecordingView : HeadlessOptionsView
{
    // Every setter call, recorded as text in call order, so a whole sequence can be compared at
    // once.
    QStringList calls;
    // Stays -1 until setRefreshInterval is called, which tells a missing call apart from a zero
    // interval.
    int refreshMs = -1;
    QString caption;
    bool conditionsVisible = false;
    void setQuickViewOnTop(bool onTop) override { calls << QStringLiteral("quickview %1").arg(onTop); }
    void setImageViewChecks(bool s, bool st, bool p) override
    {
        // The three flags are written in argument order as 1 or 0; the default load gives "checks
        // 110".
        calls << QStringLiteral("checks %1%2%3").arg(s).arg(st).arg(p);
    }
    void setRefreshInterval(int ms) override
    {
        refreshMs = ms;
        calls << QStringLiteral("refresh");
    }
    void setBrowserFullScreenCheck(bool c) override { calls << QStringLiteral("fullscreen %1").arg(c); }
    void setAutoRefreshCheck(bool c) override { calls << QStringLiteral("autorefresh %1").arg(c); }
    void setConditionsIconVisible(bool v) override
    {
        conditionsVisible = v;
        calls << QStringLiteral("conditions %1").arg(v);
    }
    void selectUserImage(int i) override { calls << QStringLiteral("image %1").arg(i); }
    void setMapCaption(const QString& c) override
    {
        caption = c;
        calls << QStringLiteral("caption ") + c;
    }
};

struct OptionsFixture : ::testing::Test
{
    TestDataFolder data;
    RecordingView view;
    // Options and the other globals are process-wide, so they are reset on both sides of every
    // test.
    void SetUp() override { ResetOptions(); }
    void TearDown() override { ResetOptions(); }
};

} // namespace

TEST_F(OptionsFixture, NoSettingsFileGivesTheDefaults)
{
    // With no settings.ini, every value comes from the defaults, and the second argument becomes
    // the map caption.
    LoadOptions(&view, "Denver");
    // The view receives milliseconds: the default 5 minutes times 60000.
    EXPECT_EQ(view.refreshMs, 5 * 60000);
    EXPECT_TRUE(Options.AlertPower);
    EXPECT_TRUE(ShowBalloon);
    EXPECT_FALSE(PlaySounds);
    EXPECT_FALSE(Options.UseMetric);
    EXPECT_TRUE(Options.SkinsEnabled);
    EXPECT_EQ(Options.LastSkin, "13");
    EXPECT_TRUE(Options.ShowConditionsIcon);
    EXPECT_TRUE(view.conditionsVisible);
    EXPECT_TRUE(Options.EnhTrayToolTip);
    EXPECT_EQ(Options.EnhancedTrayLines, DefaultEnhancedTrayLines());
    EXPECT_EQ(Options.EnhancedTrayLines.size(), 4);
    EXPECT_EQ(Options.TrayHintAlphaValue, 96);
    EXPECT_EQ(Options.MainDeskletAlphaValue, 139);
    EXPECT_EQ(Options.TTLeftDblClick, 3);
    EXPECT_EQ(Options.CTLeftSingleClick, 5);
    EXPECT_EQ(Options.CTLeftDblClick, 2);
    EXPECT_TRUE(Options.HintCondition && Options.HintFeelsLike && Options.HintLocation &&
                Options.HintTemperature);
    EXPECT_FALSE(Options.HintBarometer || Options.HintWind || Options.HintNoUnits);
    EXPECT_EQ(Options.TrayHintBackgroundColor, Colors::Window);
    EXPECT_EQ(Options.TrayHintTextColor, Colors::WindowText);
    EXPECT_EQ(Options.DeskletBackgroundColor, Colors::InactiveCaption);
    EXPECT_EQ(Options.SkinTextColor, Colors::White);
    // Folder paths are built under the data folder, with the default weather pack noaa as the last
    // folder name.
    EXPECT_EQ(Options.PopupIconFolder, data.path() + "Html/images/conditions/noaa/");
    EXPECT_EQ(Options.DeskletIconFolder, Options.PopupIconFolder);
    EXPECT_EQ(SevereWeatherSound, data.path() + "Sounds/RedAlert.wav");
    EXPECT_EQ(NewWeatherSound, data.path() + "Sounds/Dzing.wav");
    EXPECT_EQ(DownloadSuccessSound, data.path() + "Sounds/Camera.wav");
    // The auto-update day defaults to today's day of the year, written as text.
    EXPECT_EQ(Options.AutoUpdateDay, QString::number(DayOfYear(QDate::currentDate())));
    EXPECT_EQ(view.caption, "Denver");
    // The exact order in which LoadOptions applies its state to the view.
    EXPECT_EQ(view.calls, QStringList({"quickview 0", "checks 110", "refresh", "fullscreen 0",
                                       "autorefresh 1", "conditions 1", "image 0", "caption Denver"}));
    // Loading leaves the folder as it was: neither settings.ini nor the EnhancedTray.ini template
    // is written.
    EXPECT_FALSE(QFile::exists(Settings::FilePath())); // loading writes nothing
    EXPECT_FALSE(QFile::exists(data.path() + "EnhancedTray.ini"));
}

TEST_F(OptionsFixture, StoredValuesAreRead)
{
    data.writeFile(
        "settings.ini",
        "[AutoUpdate]\nFrequency=11\n[TrayHint]\nAlphaValue=0x40\nBackgroundColor=FF000005\nTextColor="
        "FF000008\n"
        "[Desklets]\nTextColor=000000FF\nBackgroundColor=zzz\n[General]\nWeatherPack=glass\nUseMetric=1\n"
        "[Skins]\nLastSkin=/home/u/a.skn\nEnabled=0\n");
    // The template is split on CRLF, and the final line ending leaves no empty trailing line.
    data.writeFile("EnhancedTray.ini", "line one\r\nline two\r\n");
    LoadOptions(&view);
    // Frequency 11 selects 120 minutes, so the view gets 120 * 60000 ms.
    EXPECT_EQ(view.refreshMs, 120 * 60000);
    // 0x40 is read as hexadecimal, which gives 64.
    EXPECT_EQ(Options.TrayHintAlphaValue, 64);
    EXPECT_EQ(Options.TrayHintBackgroundColor, Colors::Window);
    EXPECT_EQ(Options.TrayHintTextColor, Colors::WindowText);
    EXPECT_EQ(Options.DeskletTextColor, 0xFFu);
    EXPECT_EQ(Options.DeskletBackgroundColor, Colors::InactiveCaption); // not hexadecimal: default
    // WeatherPack=glass takes the place of noaa in the icon folder path.
    EXPECT_EQ(Options.PopupIconFolder, data.path() + "Html/images/conditions/glass/");
    EXPECT_TRUE(Options.UseMetric);
    EXPECT_EQ(Options.LastSkin, "/home/u/a.skn");
    EXPECT_FALSE(Options.SkinsEnabled);
    EXPECT_EQ(Options.EnhancedTrayLines, QStringList({"line one", "line two"}));

    // Deleting the template brings back the four default lines; the file is not re-created.
    QFile::remove(data.path() + "EnhancedTray.ini");
    LoadOptions(&view);
    EXPECT_EQ(Options.EnhancedTrayLines, DefaultEnhancedTrayLines());
    EXPECT_FALSE(QFile::exists(data.path() + "EnhancedTray.ini"));
}

TEST_F(OptionsFixture, CityImageReplacesTheLastImageOnlyWhenBothFieldsAreSet)
{
    data.writeFile("settings.ini", "[Image]\nLastImage=https://img.test/last.gif\n");
    // Only CityRadar is set, so the file's LastImage stays the current image and the caption is
    // the city that was passed in.
    Options.CityRadar = "https://img.test/radar.gif";
    LoadOptions(&view, "Boise");
    EXPECT_EQ(CurrentImageUrl, "https://img.test/last.gif");
    EXPECT_EQ(view.caption, "Boise");

    // With both CityImageName and CityRadar set, the radar address replaces the last image and its
    // name becomes the caption.
    Options.CityImageName = "Boise Radar";
    LoadOptions(&view, "Boise");
    EXPECT_EQ(CurrentImageUrl, "https://img.test/radar.gif");
    EXPECT_EQ(view.caption, "Boise Radar");
}

namespace {

// Answers every getter SaveSessionSettings asks with a fixed value, so the written file can be
// compared byte for byte.
struct SessionView : RecordingView
{
    bool stopped = false;
    void stopRefreshTimers() override { stopped = true; }
    std::optional<bool> scrollChecked() const override { return false; }
    std::optional<bool> stretchChecked() const override { return true; }
    std::optional<bool> proportionalChecked() const override { return true; }
    std::optional<bool> isMaximized() const override { return true; }
    std::optional<int> selectedRegionIdx() const override { return 4; }
    std::optional<int> userImageIndex() const override { return 2; }
    std::optional<QString> imageCaption() const override { return QStringLiteral("Denver Radar"); }
};

} // namespace

TEST_F(OptionsFixture, SaveSessionSettingsWritesTheSessionKeysInOneGo)
{
    // A comment line, a section with an existing key, and an unrelated section show that saving
    // leaves in place whatever it does not write.
    data.writeFile("settings.ini", "; mine\r\n[Sat]\r\nScroll=1\r\n[Other]\r\nKeep=me\r\n");
    SessionView session;
    PlaySounds = true;
    Options.LastMapIdx = 7;
    // An empty current image means no Image or MyImages keys are written on this save.
    CurrentImageUrl.clear();
    ASSERT_TRUE(SaveSessionSettings(&session));
    EXPECT_TRUE(session.stopped);
    // Keys in existing sections are updated in place, and new keys are added at the end of their
    // section. Missing sections are appended at the end of the file, and the CRLF line endings are
    // kept.
    EXPECT_EQ(data.readFile("settings.ini"),
              "; mine\r\n[Sat]\r\nScroll=0\r\nStretch=1\r\nProportional=1\r\nLastRegionIdx=4\r\n"
              "LastMapIdx=7\r\n[Other]\r\nKeep=me\r\n[Sounds]\r\nPlay=1\r\n"
              "[WindowState]\r\nMaximize=1\r\n");

    // With a current image its index, address and caption are kept too.
    CurrentImageUrl = "https://img.test/radar.gif";
    ASSERT_TRUE(SaveSessionSettings(&session));
    EXPECT_EQ(ReadSettingInt("MyImages", "ImageIndex", -1), 2);
    EXPECT_EQ(ReadSettingString("Image", "LastImage", ""), "https://img.test/radar.gif");
    EXPECT_EQ(ReadSettingString("Image", "LastCaption", ""), "Denver Radar");

    // Without a window nothing of the window's is written, and nothing is lost.
    ASSERT_TRUE(SaveSessionSettings());
    EXPECT_FALSE(ReadSettingBool("Sat", "Scroll", true));
}
