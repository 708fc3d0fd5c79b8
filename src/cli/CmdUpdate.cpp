// nimbora-cli update: one weather update for the current city of the data folder, headless.
// Prints every status-line text in order and what the main window would do, writes the pages,
// and exits 0 when the update succeeded, 1 when it failed.
#include "base/AppGlobals.h"
#include "base/DataPaths.h"
#include "base/ErrorLog.h"
#include "base/StatusLine.h"
#include "cli/CliCommand.h"
#include "config/CityList.h"
#include "config/Options.h"
#include "platform/DataSeeder.h"
#include "plugins/TmxPluginLoader.h"
#include "update/UpdateCycle.h"
#include "update/UpdateWindow.h"
#include "update/WeatherSession.h"
#include "weather/NOAAWeather.h"

namespace {

// Sends every status-line text to stdout with a "status: " prefix, in the order the update sets
// them.
class PrintingStatusLine : public IStatusLine
{
public:
    void setStatusText(const QString& text) override { CliPrint(QStringLiteral("status: ") + text); }
};

// The main window's side of the update, printed instead of done.
class PrintingWindow : public IUpdateWindow
{
public:
    // Button, cursor and loading-window calls have nothing to show, so they do nothing; the button
    // always reports itself enabled.
    void setUpdateButtonCaption(const QString&) override {}
    bool updateButtonEnabled() const override { return true; }
    void setUpdateButtonEnabled(bool) override {}
    void lockUpdateControls(bool) override {}
    void setConnectionPanel(bool online) override
    {
        say(online ? QStringLiteral("connection: Internet: Active")
                   : QStringLiteral("connection: Internet: Connection Not Detected"));
    }
    void showInMainBrowser(const QString& file) override { say(QStringLiteral("main browser: ") + file); }
    void showInAlertBrowser(const QString& file) override { say(QStringLiteral("alert browser: ") + file); }
    void setMapCaption(const QString&) override {}
    void showImage(const QString& url) override { say(QStringLiteral("show image: ") + url); }
    void showLoadingWindow() override {}
    void setLoadingProgress(int, const QString&) override {}
    void closeLoadingWindow() override {}
    void playSound(const QString& file) override { say(QStringLiteral("play sound: ") + file); }
    void setBusyCursor(bool) override {}
    // Page 0 is always reported as active, and page clicks are ignored.
    int activePageIndex() const override { return 0; }
    void clickPageButton(int) override {}

private:
    // Every printed window action carries the "window: " prefix, which keeps it apart from the
    // status lines.
    static void say(const QString& text) { CliPrint(QStringLiteral("window: ") + text); }
};

int runUpdate(const QStringList& args)
{
    bool withPlugins = false;
    // --data switches the data folder at once; any unknown argument exits 64 before anything is
    // seeded or opened.
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--data") && i + 1 < args.size()) {
            AppGlobals::SetDataFolder(args.at(++i));
        } else if (args.at(i) == QLatin1String("--plugins")) {
            withPlugins = true;
        } else {
            CliError(QStringLiteral("nimbora-cli update: unknown argument \"%1\"").arg(args.at(i)));
            return 64;
        }
    }
    // A negative seeder result is only a warning: the update still runs, though pages may be
    // missing.
    if (DataSeeder::Seed(DataSeeder::InstalledDataFolder(), DataFolder()) < 0)
        CliError(QStringLiteral("nimbora-cli update: installed page data not found; pages may be missing"));
    ErrorLog::Open(DataPaths::ErrorLog());

    PrintingStatusLine status;
    PrintingWindow window;
    // Installed before the cycle is set up, so every status text of the update is printed; it is
    // removed again before returning.
    StatusLine::Install(&status);
    UpdateCycle& cycle = UpdateCycle::Instance();
    cycle.installDefaults();
    // The window must be set before manualUpdate. It is cleared again before return, so the cycle
    // singleton keeps no pointer to this stack object.
    cycle.setWindow(&window);
    // As the program does: the plug-ins hear the weather notice of the update.
    TmxPluginLoader plugins;
    // Without --plugins this stays a default, empty connection, and disconnecting it at the end
    // does nothing.
    QMetaObject::Connection notices;
    if (withPlugins) {
        // The plug-ins read the weather through this callback, which returns the shared weather
        // record.
        plugins.setWeatherSource([] { return &WeatherRecord(); });
        for (const PluginFileReport& report : plugins.loadFolders(TmxPluginLoader::StandardFolders()))
            CliPrint(QStringLiteral("plug-in: %1 %2").arg(report.fileName, LoadResultName(report.result)));
        // Each hazardTextArrived notice of the session is passed to the plug-ins through
        // NotifyWeather, together with the weather it carries.
        notices = QObject::connect(&WeatherSession::Instance(), &WeatherSession::hazardTextArrived,
                                   [&plugins](TNOAAWeather& weather) { plugins.NotifyWeather(weather); });
    }

    // As at start-up: the city list first, then the settings; then one manual update.
    CityList::LoadCityList();
    LoadOptions(nullptr, CurrentCity.City);
    if (CityList::NewInstallation())
        CliPrint(QStringLiteral("city list was empty: using ") + CurrentCity.City);
    cycle.manualUpdate();

    const TNOAAWeather& record = WeatherRecord();
    // The summary line is printed only for a successful update that has a temperature; a failure
    // prints nothing here.
    if (!WeatherSession::Instance().lastUpdateFailed() && !record.Temperature.isEmpty()) {
        CliPrint(QStringLiteral("%1: %2 %3%4, %5")
                     .arg(record.CityName, record.Conditions, record.Temperature, record.TempUnit,
                          record.ObservedAt));
    }
    // Teardown runs in the reverse order of set-up: window, plug-in notices, plug-ins, status
    // line, then the error log.
    cycle.setWindow(nullptr);
    QObject::disconnect(notices);
    plugins.UnloadAll();
    StatusLine::Install(nullptr);
    ErrorLog::Close();
    // The update's own result: the status text differs by source ("... (weather service API)..").
    return cycle.lastOutcome() == UpdateCycle::Outcome::Succeeded ? 0 : 1;
}

} // namespace

static CliCommandRegistration
    reg(QStringLiteral("update"),
        {QStringLiteral("[--data DIR] [--plugins]"),
         QStringLiteral("Runs one weather update for the current city of the data folder "
                        "and writes its pages; --plugins loads the plug-ins as the program "
                        "does; exit 1 when the update failed."),
         runUpdate});
