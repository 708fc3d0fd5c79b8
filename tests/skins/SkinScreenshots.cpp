// Not a check: with NIMBORA_SCREENSHOT_DIR set (scripts/skin-screenshots.sh) it shows the main
// window with a filled conditions page and the settings dialog in light and dark stored skins
// and saves a picture of each for a person to look at. Skipped otherwise.
#include "app/AppStartup.h"
#include "app/MainWindowWiring.h"
#include "app/SettingsDialogWiring.h"
#include "app/SkinWiring.h"
#include "app/TAboutFrm.h"
#include "app/TForm1.h"
#include "config/Options.h"
#include "pages/CurrentPages.h"
#include "pages/UpdateFiles.h"
#include "settings_dialog/TSettingsFrm.h"
#include "skins/StoredSkins.h"
#include "tray/TVarForm.h"
#include "update/CurrentAlertBanner.h"
#include "weather/NOAAWeather.h"

#include "support/TestDataFolder.h"
#include "update/WeatherSession.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace {

// Runs a local event loop for ms milliseconds so pending paints, page loads and layouts finish
// before a picture.
void Settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits 400 ms, then has the external import command capture the window by its native id into
// file; a nonzero exit status fails the test and names the file.
void Shoot(QWidget& window, const QString& file)
{
    Settle(400);
    EXPECT_EQ(QProcess::execute(QStringLiteral("import"),
                                {QStringLiteral("-window"), QString::number(window.winId()), file}),
              0)
        << file.toStdString();
}

// NIMBORA_SETTINGS_PAGES=0,4,12 picks the dialog's pages; "all" takes every one.
QStringList settingsPages()
{
    // Defaults to page 0; any text but "all" is split on commas as it stands, so "0,4,12" gives
    // three entries.
    const QString chosen = qEnvironmentVariable("NIMBORA_SETTINGS_PAGES", QStringLiteral("0"));
    if (chosen != QLatin1String("all"))
        return chosen.split(u',');
    // For "all", every page index below PageCount is listed.
    QStringList all;
    for (int page = 0; page < TSettingsFrm::PageCount; ++page)
        all << QString::number(page);
    return all;
}

} // namespace

TEST(SkinScreenshots, MainWindowAndSettingsDialogInLightAndDarkSkins)
{
    const QString folder = qEnvironmentVariable("NIMBORA_SCREENSHOT_DIR");
    // Without the folder the test skips, so ordinary runs take no pictures.
    if (folder.isEmpty())
        GTEST_SKIP() << "NIMBORA_SCREENSHOT_DIR is not set";
    QDir().mkpath(folder);
    // The scale factor only goes into the file names: "1" gives the suffix "-1x".
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    TestDataFolder data;
    data.writeFile(QStringLiteral("settings.ini"), "[Sounds]\r\nPlay=0\r\n");
    data.writeFile(
        QStringLiteral("weatherdata.ini"),
        "[Forecasts]\r\nTotal=1\r\nLastIdx=0\r\nCIdx=0\r\n[Forecast0]\r\nCity=Tulsa, OK\r\nSite=TSA\r\n");
    // The folder is prepared and options loaded before any window exists, and the weather record
    // is filled so every field of the conditions page has a value.
    AppStartup::PrepareDataFolder();
    ResetOptions();
    LoadOptions();
    TNOAAWeather& w = WeatherRecord();
    w.CityName = QStringLiteral("Tulsa, OK");
    w.Temperature = QStringLiteral("72");
    w.Conditions = QStringLiteral("Mostly Cloudy");
    w.IconName = QStringLiteral("bkn");
    w.Humidity = QStringLiteral("54");
    w.WindSpeed = QStringLiteral("12");
    w.WindGust = QStringLiteral("21");
    w.WindDirection = QStringLiteral("S");
    w.DewPoint = QStringLiteral("54");
    w.FeelsLike = QStringLiteral("72");
    w.Pressure = QStringLiteral("30.02");
    w.PressureTrend = QStringLiteral("Steady");
    w.Visibility = QStringLiteral("10");
    w.Sunrise = QStringLiteral("7:18a.m.");
    w.Sunset = QStringLiteral("5:16p.m.");
    w.ObservedAt = QStringLiteral("Dec 13, 6:53 am CST");
    WeatherSession::Instance().setLastUpdateFailed(false);

    TForm1 form;
    MainWindowWiring wiring(form);
    form.setCityItems({QStringLiteral("Tulsa, OK")});
    // The start step runs before show(), and the fixed size keeps each main-window picture the
    // same size.
    form.hooks().applySkinAtStart();
    form.resize(980, 700);
    form.show();
    // NIMBORA_SKINS lists stored entries by number; the default takes eight of them.
    const QStringList selected =
        qEnvironmentVariable("NIMBORA_SKINS", QStringLiteral("13,1,9,14,3,5,22,24")).split(u',');
    for (const QString& text : selected) {
        const int number = text.toInt();
        wiring.skins().storedSkinEntry(number)->trigger();
        Settle(1500); // the conditions page loads in its view
        // Entry 8, "Cold Steel", becomes "cold-steel", so its main picture is
        // skin-08-cold-steel-main-1x.png.
        const QString name = StoredSkins::Caption(number).toLower().replace(u' ', u'-');
        Shoot(form, QStringLiteral("%1/skin-%2-%3-main-%4x.png")
                        .arg(folder)
                        .arg(number, 2, 10, QChar(u'0'))
                        .arg(name, scale));
        TSettingsFrm& dialog = wiring.settings().dialog();
        dialog.ShowSettings();
        dialog.show();
        for (const QString& page : settingsPages()) {
            dialog.SelectSettingsPage(page.toInt());
            // A one-character page gets a leading zero, so page 4 is saved as settings04 and page
            // 12 as settings12, keeping the files in order.
            Shoot(dialog, QStringLiteral("%1/skin-%2-%3-settings%4-%5x.png")
                              .arg(folder)
                              .arg(number, 2, 10, QChar(u'0'))
                              .arg(name, page.size() > 1 ? page : u'0' + page, scale));
        }
        // The variables window is shot only when both the button and the window exist.
        if (QPushButton* variables = dialog.findChild<QPushButton*>(QStringLiteral("VariablesButton"))) {
            variables->click();
            if (QWidget* window = dialog.variablesWindow())
                Shoot(*window, QStringLiteral("%1/skin-%2-%3-variables-%4x.png")
                                   .arg(folder)
                                   .arg(number, 2, 10, QChar(u'0'))
                                   .arg(name, scale));
        }
        dialog.hide();
        form.clickPageButton(5); // Weather Images, with the My Images buttons
        Shoot(form, QStringLiteral("%1/skin-%2-%3-images-%4x.png")
                        .arg(folder)
                        .arg(number, 2, 10, QChar(u'0'))
                        .arg(name, scale));
        // Back to the first page before the About box, so the next skin's main picture starts
        // there.
        form.clickPageButton(0);
        TAboutFrm about(&form);
        about.show();
        Shoot(about, QStringLiteral("%1/skin-%2-%3-about-%4x.png")
                         .arg(folder)
                         .arg(number, 2, 10, QChar(u'0'))
                         .arg(name, scale));
    }
    // Clears the global weather record so later tests do not see this data.
    WeatherRecord() = TNOAAWeather();
}
