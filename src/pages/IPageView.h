#pragma once

#include <QSize>
#include <QString>
#include <QUrl>

struct TNOAAWeather;

// Indexes of the main window's pages; the page buttons carry the same numbers as tags.
enum MainPage
{
    ConditionsPage = 0,
    ForecastPage = 1,
    HourlyPage = 2,
    AreaPage = 3,
    RadarPage = 4,
    ImagesPage = 5,
    BrowserPage = 6,
    AlertsPage = 7,
    MainPageCount = 8
};

// The main window as page navigation sees it. The window implements it; tests record the calls.
class IPageView
{
public:
    virtual ~IPageView() = default;

    virtual void setActivePage(int index) = 0;
    virtual int activePage() const = 0;
    // The conditions browser (page 0) and the alert browser (page 7) show a local file or address.
    virtual void loadConditionsBrowser(const QUrl& url) = 0;
    virtual void loadAlertBrowser(const QUrl& url) = 0;
    // Drops the previous page browser and places a fresh one on the given page, filling it.
    // Returns the new browser's client size in pixels.
    virtual QSize createPageBrowser(int pageIndex) = 0;
    virtual void loadPageBrowser(const QUrl& url) = 0;
    // Loads with the referer text when the engine accepts it, without it otherwise.
    virtual void navigatePageBrowserWithReferer(const QUrl& url, const QString& referer) = 0;
    // The Browser page's address bar: disabled on every switch, enabled when its page opens.
    virtual void setAddressBarEnabled(bool enabled) = 0;
    virtual void setPictureMenuEnabled(bool enabled) = 0;
    virtual bool browserFullScreenChecked() const = 0;
    virtual void maximizeWindow() = 0;
};

// What page navigation reads from the rest of the program, and the one thing it asks of the
// alert side (the user has now seen the alert).
class IPageState
{
public:
    virtual ~IPageState() = default;

    virtual const TNOAAWeather& weather() const = 0;
    // Forecast office code of the current city.
    virtual QString site() const = 0;
    virtual bool useMetric() const = 0;
    virtual bool updateFailed() const = 0;
    virtual QString alertFilePath() const = 0;
    virtual bool alertUnseen() const = 0;
    // Clears the unseen flag, stops a repeating alert sound, takes the highlight off the Alerts
    // tab, hides the tray balloon and re-fills the conditions page when the last update worked.
    virtual void acknowledgeAlert() = 0;
};
