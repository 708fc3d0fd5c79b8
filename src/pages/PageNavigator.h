#pragma once

#include "pages/IPageView.h"

#include <QString>
#include <QUrl>

// The eight page buttons of the main window: which page each shows, which local page it loads
// and which pages it writes first (area image page, local radar page), and how the browser
// page opens. Holds no widgets; the window is reached through IPageView.
class PageNavigator
{
public:
    PageNavigator(IPageView& view, IPageState& state);

    // Handler of all eight page buttons; the tag selects the action.
    void PageButtonClick(int tag);
    // (Re)creates the page browser and fills it. Name is "FORECAST", "EXTENDED", "AREA",
    // "LOCALRADAR" or "BROWSER"; anything else only recreates the browser.
    // False when the page could not be written (missing radar template).
    bool ShowPage(const QString& name);

    // Address the browser page opens when the city's position is unknown.
    QString browserStartUrl() const { return m_browserStartUrl; }
    void setBrowserStartUrl(const QString& url) { m_browserStartUrl = url; }

    // "/MapClick.php?lat=..&lon=..&unit=.." on the forecast server.
    static QString ForecastPageAddress(const QString& latitude, const QString& longitude, bool metric);
    // The graphical forecast page the meteogram comes from.
    static QString GraphicalForecastAddress(const QString& latitude, const QString& longitude, bool metric);
    static QString AreaImageAddress(const QString& site);

private:
    IPageView& m_view;
    IPageState& m_state;
    QString m_browserStartUrl;
};
