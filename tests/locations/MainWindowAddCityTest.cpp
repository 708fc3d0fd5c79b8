// The main window's "Add City" opens the location search window and appends what was saved.
#include "SearchSiteDouble.h"

#include "app/TForm1.h"
#include "config/CityList.h"
#include "config/IniFile.h"
#include "locations/TLocationFrm.h"
#include "weather/Http.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

TEST(MainWindowAddCity, SearchWindowResultBecomesANewCity)
{
    SearchSiteDouble site;
    Http::SetOnlineOverride(1);
    // A one-city list is written first, so Add City appends the new record as Forecast1 and Total
    // becomes 2.
    site.data.writeFile(QStringLiteral("weatherdata.ini"),
                        "[Forecasts]\r\nTotal=1\r\nLastIdx=0\r\nCIdx=0\r\n[Forecast0]\r\nCity=Austin\r\n");
    TForm1 window;
    // The window acts as the prompts object. ResetHooks after the trigger drops that pointer
    // before the window is destroyed.
    CityList::SetPrompts(&window);

    QTimer driver;
    int shown = 0;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* frm = window.findChild<TLocationFrm*>();
        // The window is looked up on every tick, and null is skipped. The post-increment lets only
        // the first visible tick act, including against re-entry during the blocking Search click.
        if (!frm || !frm->isVisible() || shown++)
            return;
        frm->SearchEdit->setText(QStringLiteral("Seattle, WA"));
        frm->SearchBtn->click();
        frm->FriendlyEdit->setText(QStringLiteral("Home"));
        frm->SunCityEdit->setText(QStringLiteral("Seattle, WA"));
        frm->SaveBtn->click();
    });
    driver.start(50);

    // trigger() returns only after the search window has closed.
    window.mainMenu().addCity->trigger();
    CityList::ResetHooks();
    Http::SetOnlineOverride(-1);

    EXPECT_EQ(shown, 1);
    const IniFile ini(CityList::FileName());
    EXPECT_EQ(ini.readInteger(QStringLiteral("Forecasts"), QStringLiteral("Total"), 0), 2);
    EXPECT_EQ(ini.readString(QStringLiteral("Forecast1"), QStringLiteral("City"), QString()),
              QStringLiteral("Home"));
    // The sunrise/sunset text is stored under NoaaCity.
    EXPECT_EQ(ini.readString(QStringLiteral("Forecast1"), QStringLiteral("NoaaCity"), QString()),
              QStringLiteral("Seattle, WA"));
    EXPECT_EQ(ini.readString(QStringLiteral("Forecast1"), QStringLiteral("CityCode"), QString()),
              site.baseUrl() + QStringLiteral("/MapClick.php?lat=47.6&lon=-122.3"));
    // The window is kept for the next use.
    EXPECT_EQ(window.findChildren<TLocationFrm*>().size(), 1);
}

} // namespace
