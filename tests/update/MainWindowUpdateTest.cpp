// The update cycle wired to the real main window: the update button runs one update against the
// loopback services and the window's controls, status line and browsers follow it.
#include "app/TForm1.h"
#include "app/UpdateWiring.h"
#include "base/PageAddress.h"
#include "browser/BrowserHost.h"
#include "config/CityList.h"
#include "config/Options.h"
#include "pages/SkinColours.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestDataFolder.h"
#include "update/UpdateCycle.h"
#include "weather/NOAAWeather.h"

#include <gtest/gtest.h>

// Lets gtest print QString values as quoted text in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

// Templates, services and a list of two cities (Denver current, Austin beside it) answered by
// `server`, which serves the Denver forecast for both.
void ServeTwoCities(TestDataFolder& data, LoopbackHttpServer& server)
{
    // Copies four page files from the source tree's Html folder. An ASSERT failing inside this
    // void helper returns only from the helper, not from the test.
    for (const char* file :
         {"templates/conditions.html", "templates/noalerts.html", "error.html", "offline.html"}) {
        QFile source(QStringLiteral(NIMBORA_SOURCE_DATA_DIR "/Html/") + QLatin1String(file));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << file;
        data.writeFile(QStringLiteral("Html/") + QLatin1String(file), source.readAll());
    }
    data.writeFile(
        "settings.ini",
        QStringLiteral("[Services]\r\nForecast=%1\r\nSunMoon=%1\r\nSunSource=form\r\nWeatherApi=%1\r\n")
            .arg(server.baseUrl())
            .toUtf8());
    // Sets up two cities, Denver and Austin, each with its own coordinates in its city code. The
    // MapClick route below ignores the query, so both get the Denver forecast.
    data.writeFile(
        "weatherdata.ini",
        QStringLiteral(
            "[Forecasts]\r\nTotal=2\r\nLastIdx=0\r\nCIdx=1\r\n[Forecast0]\r\nCity=Denver,CO\r\n"
            "CityCode=%1\r\nSunCity=Denver, CO\r\n[Forecast1]\r\nCity=Austin,TX\r\nCityCode=%2\r\n")
            .arg(server.url("/MapClick.php?lat=39.53&lon=-104.91"),
                 server.url("/MapClick.php?lat=30.27&lon=-97.66"))
            .toUtf8());
    server.route("/MapClick.php",
                 LoopbackResponse::file(FixturePath("dwml/denver-co-2020-12-30.xml"), "text/xml"));
    server.route("/cgi-bin/aa_pap.pl", LoopbackResponse::text("Sunrise 7:21 a.m.\r\nSunset 4:45 p.m.\r\n"));
    server.setFallback(LoopbackResponse::text("<html></html>", "text/html"));
}

// Answers the next message box with Yes once it shows.
void AnswerYesToTheNextBox()
{
    // Polls every 20 ms for a visible message box, clicks its Yes button and then deletes itself.
    // It must be started before the action that opens the box, since the box blocks that call. The
    // timer has no parent, so it keeps polling until a box shows.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box->isVisible()) {
                box->button(QMessageBox::Yes)->click();
                timer->deleteLater();
                return;
            }
        }
    });
    timer->start();
}

} // namespace

TEST(MainWindowUpdate, UpdateButtonRunsTheCycleOnTheWindow)
{
    TestDataFolder data;
    LoopbackHttpServer server;
    ServeTwoCities(data, server);
    // The options are global, so they are reset before and after the test to keep them from
    // leaking between tests.
    ResetOptions();

    {
        // The window lives in an inner scope, so the update wiring is removed and the window
        // destroyed before the hooks and the shared weather record are reset.
        TForm1 window;
        UpdateWiring::Install(window);
        CityList::LoadCityList();
        LoadOptions(&window, CurrentCity.City);

        // The checks right after this call need the update, and the controls' return to idle, to
        // be finished when it returns.
        window.UpdateBtnClick();
        EXPECT_EQ(window.statusPanel()->text(), "Weather update successful..");
        EXPECT_EQ(window.updateButton()->text(), "Update Weather");
        EXPECT_TRUE(window.updateButton()->isEnabled());
        EXPECT_TRUE(window.cityBox()->isEnabled());
        EXPECT_TRUE(window.refreshTimer()->isActive());
        EXPECT_EQ(window.conditionsBrowser()->url(),
                  PageAddress::ForFile(data.path() + "Html/conditions.html"));
        EXPECT_EQ(window.alertBrowser()->url(), PageAddress::ForFile(data.path() + "Html/noalerts.html"));
        EXPECT_EQ(WeatherRecord().CityName, "Denver,CO");

        // Picking the other city in the box stores it and updates it.
        server.clearRequests();
        window.cityBox()->setCurrentIndex(window.cityBox()->findText("Austin,TX"));
        window.ChangeCity(true);
        EXPECT_EQ(CurrentCity.City, "Austin,TX");
        ASSERT_FALSE(server.requestsTo("/MapClick.php").isEmpty());
        // The query holds Austin's coordinates, followed by the unit, language and FcstType=dwml
        // fields the update adds.
        EXPECT_EQ(server.requestsTo("/MapClick.php").first().query,
                  "lat=30.27&lon=-97.66&unit=0&lg=english&FcstType=dwml");
        EXPECT_TRUE(window.updateButton()->isEnabled());
        UpdateWiring::Uninstall();
    }
    CityList::ResetHooks();
    // WeatherRecord() returns a shared record. It is cleared so later tests do not see the city
    // filled here.
    WeatherRecord() = TNOAAWeather();
    ResetOptions();
}

TEST(MainWindowUpdate, DeleteCityUpdatesTheCityThatBecomesCurrent)
{
    TestDataFolder data;
    LoopbackHttpServer server;
    ServeTwoCities(data, server);
    ResetOptions();
    {
        TForm1 window;
        UpdateWiring::Install(window);
        CityList::LoadCityList();
        LoadOptions(&window, CurrentCity.City);
        window.UpdateBtnClick();
        ASSERT_EQ(WeatherRecord().CityName, "Denver,CO");

        // The box is sorted: Austin first, Denver (the current city) selected.
        ASSERT_EQ(window.cityBox()->currentText(), "Denver,CO");
        server.clearRequests();
        // Arms the auto-answer before the delete, because the confirmation box would otherwise
        // block trigger().
        AnswerYesToTheNextBox();
        window.mainMenu().deleteCity->trigger();
        // Deleting Denver leaves only Austin, which then becomes current and is updated.
        EXPECT_EQ(window.cityBox()->count(), 1);
        EXPECT_EQ(CurrentCity.City, "Austin,TX");
        ASSERT_FALSE(server.requestsTo("/MapClick.php").isEmpty());
        EXPECT_EQ(server.requestsTo("/MapClick.php").first().query,
                  "lat=30.27&lon=-97.66&unit=0&lg=english&FcstType=dwml");
        EXPECT_EQ(WeatherRecord().CityName, "Austin,TX");
        UpdateWiring::Uninstall();
    }
    CityList::ResetHooks();
    WeatherRecord() = TNOAAWeather();
    ResetOptions();
}
