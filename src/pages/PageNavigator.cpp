/*
 * Carries out the main window's page switches through IPageView and IPageState, and holds no
 * widgets of its own. PageButtonClick switches the page by tag and, for most pages, calls
 * ShowPage. ShowPage writes any local page that is needed, recreates the shared page browser and
 * loads it. After the switch, PageButtonClick acknowledges an unseen alert when the Alerts page is
 * showing and sets the picture menu. The address builders are static and percent-encode every
 * value they insert.
 */
#include "pages/PageNavigator.h"

#include "base/DataPaths.h"
#include "base/ErrorLog.h"
#include "base/PageAddress.h"
#include "config/ServiceAddresses.h"
#include "pages/PageFiles.h"
#include "weather/NOAAWeather.h"

namespace {

// Turns a file of the Html folder into the address the browsers load it under.
QUrl localPage(const QString& fileName)
{
    return PageAddress::ForFile(PageFiles::HtmlPath(fileName));
}

// Values from downloaded documents go into addresses percent-encoded, so they cannot add
// parameters or change the address's path.
QString queryValue(const QString& value)
{
    // Only unreserved characters stay as they are. "-77.0" is unchanged, while "1&x=2" becomes
    // "1%26x%3D2".
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

// The start address is read once here. A later settings change reaches it only through
// setBrowserStartUrl.
PageNavigator::PageNavigator(IPageView& view, IPageState& state)
    : m_view(view), m_state(state), m_browserStartUrl(ServiceAddresses::WebSite() + u'/')
{
}

QString PageNavigator::ForecastPageAddress(const QString& latitude, const QString& longitude, bool metric)
{
    // For latitude "38.9", longitude "-77.0" and metric set, this gives the forecast server +
    // "/MapClick.php?lat=38.9&lon=-77.0&unit=1".
    return ServiceAddresses::Forecast() + QStringLiteral("/MapClick.php?lat=") + queryValue(latitude) +
           QStringLiteral("&lon=") + queryValue(longitude) + QStringLiteral("&unit=") +
           (metric ? u'1' : u'0');
}

QString PageNavigator::GraphicalForecastAddress(const QString& latitude, const QString& longitude,
                                                bool metric)
{
    return ServiceAddresses::Forecast() + QStringLiteral("/MapClick.php?lat=") + queryValue(latitude) +
           QStringLiteral("&lon=") + queryValue(longitude) + QStringLiteral("&smap=1&unit=") +
           (metric ? u'1' : u'0') + QStringLiteral("&lg=en&FcstType=graphical");
}

QString PageNavigator::AreaImageAddress(const QString& site)
{
    // For site "ABC", this gives the area image server + "/FXC/make_img.php?wfo=ABC&size=1&img=1".
    return ServiceAddresses::AreaImages() + QStringLiteral("/FXC/make_img.php?wfo=") + queryValue(site) +
           QStringLiteral("&size=1&img=1");
}

void PageNavigator::PageButtonClick(int tag)
{
    // The address bar is disabled on every click. Only the BROWSER branch of ShowPage enables it
    // again, so leaving the Browser page leaves the bar off.
    m_view.setAddressBarEnabled(false);
    switch (tag) {
    case ConditionsPage:
        // The conditions page has its own browser, so the shared page browser is not recreated
        // here.
        m_view.setActivePage(ConditionsPage);
        // After a failed update the last good page stays on screen.
        if (!m_state.updateFailed())
            m_view.loadConditionsBrowser(localPage(QStringLiteral("conditions.html")));
        break;
    case ForecastPage:
        m_view.setActivePage(ForecastPage);
        ShowPage(QStringLiteral("FORECAST"));
        break;
    case HourlyPage:
        // Hourly, Area and Radar fill the page browser before the page becomes active. Forecast
        // and Browser switch the page first.
        ShowPage(QStringLiteral("EXTENDED"));
        m_view.setActivePage(HourlyPage);
        break;
    case AreaPage:
        ShowPage(QStringLiteral("AREA"));
        m_view.setActivePage(AreaPage);
        break;
    case RadarPage:
        ShowPage(QStringLiteral("LOCALRADAR"));
        m_view.setActivePage(RadarPage);
        break;
    case ImagesPage:
        // Nothing is loaded for Images. Only the picture menu below changes.
        m_view.setActivePage(ImagesPage);
        break;
    case BrowserPage:
        m_view.setActivePage(BrowserPage);
        ShowPage(QStringLiteral("BROWSER"));
        break;
    case AlertsPage: {
        m_view.setActivePage(AlertsPage);
        // Without an alert in force the page says so (the no-alerts page) instead of going blank.
        const QString alertFile = m_state.alertFilePath();
        m_view.loadAlertBrowser(
            PageAddress::ForFile(alertFile.isEmpty() ? DataPaths::NoAlertsPage() : alertFile));
        break;
    }
    default:
        break;
    }

    // This reads the view's active page rather than the tag. It acknowledges only when an alert
    // file exists, the Alerts page is showing and the alert is unseen, so a click on an alert
    // already seen does nothing.
    if (!m_state.alertFilePath().isEmpty() && m_view.activePage() == AlertsPage && m_state.alertUnseen())
        m_state.acknowledgeAlert();

    // The picture menu is on only while the Images page is active.
    m_view.setPictureMenuEnabled(m_view.activePage() == ImagesPage);
}

bool PageNavigator::ShowPage(const QString& name)
{
    // The weather record is read once. The radar and browser branches use its coordinates.
    const TNOAAWeather& w = m_state.weather();
    if (name == QLatin1String("FORECAST")) {
        m_view.createPageBrowser(ForecastPage);
        m_view.loadPageBrowser(localPage(QStringLiteral("forecast.html")));
    } else if (name == QLatin1String("EXTENDED")) {
        m_view.createPageBrowser(HourlyPage);
        m_view.loadPageBrowser(localPage(QStringLiteral("plotter.html")));
    } else if (name == QLatin1String("AREA")) {
        // The area page is rewritten with the current site on every visit. A write failure is
        // ignored, and the browser loads whatever story.html is already on disk.
        PageFiles::WriteImagePage(AreaImageAddress(m_state.site()), QStringLiteral("story.html"));
        m_view.createPageBrowser(AreaPage);
        m_view.loadPageBrowser(localPage(QStringLiteral("story.html")));
    } else if (name == QLatin1String("LOCALRADAR")) {
        // The browser must exist before the page is written, because the template takes its pixel
        // size.
        const QSize size = m_view.createPageBrowser(RadarPage);
        QString error;
        if (!PageFiles::WriteLocalRadarPage(size, m_state.site(), w.Latitude, w.Longitude, &error)) {
            LogLine(QStringLiteral("ERROR: ") + error);
            // The reason is logged, and nothing is loaded into the new browser.
            return false;
        }
        m_view.loadPageBrowser(localPage(QStringLiteral("local_radar.html")));
    } else if (name == QLatin1String("BROWSER")) {
        m_view.createPageBrowser(BrowserPage);
        m_view.setAddressBarEnabled(true);
        // When either coordinate is empty, the position counts as unknown.
        const QString url = (w.Latitude.isEmpty() || w.Longitude.isEmpty())
                                ? m_browserStartUrl
                                : ForecastPageAddress(w.Latitude, w.Longitude, m_state.useMetric());
        m_view.navigatePageBrowserWithReferer(QUrl(url), ServiceAddresses::BrowserReferer());
        if (m_view.browserFullScreenChecked())
            m_view.maximizeWindow();
    } else {
        // Unknown names recreate the browser on the current page and load nothing.
        m_view.createPageBrowser(m_view.activePage());
    }
    return true;
}
