#pragma once

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInfo>

// Which addresses the program's web views may show. Addresses reach the views from downloaded
// documents, pages and the address bar; only web pages and the program's own local pages are
// opened, never other local files or script addresses.
namespace NavigationRule {

// http and https addresses, the program's own pages (PageAddress: the data folder's Html and
// Temp folders), and about:blank; never a file: address. A data: address only
// when the program itself loads it (NavigationTypeTyped: the "no weather data yet" page).
bool IsAllowed(const QUrl& url, QWebEnginePage::NavigationType type = QWebEnginePage::NavigationTypeTyped);

// How a main-frame navigation into our own pages came about.
struct OwnPageEntry
{
    bool startedByProgram = false; // the program's own load of exactly this address
    bool fromOwnPage = false;      // the page shown now is one of ours
};

// Whether a main-frame navigation of this type may enter our own pages: the program's own
// loads, going back and forth in the history (which holds only what was admitted), and links
// and reloads of our own pages. Never a redirect (a web site's 302 into our scheme) and never
// anything a web page starts.
bool MayEnterOwnPages(QWebEnginePage::NavigationType type, OwnPageEntry entry);

// The log line for a refused entry into our pages.
QString OwnPageRefusalText(const QUrl& url, QWebEnginePage::NavigationType type);

// Whether a view may fetch this resource at all: never a file: address; our own addresses only
// inside Html and Temp, and only as a page or for one of our pages to show; and from our pages
// only what a page shows, so a script slipped into one can neither read our files nor send
// anything to a web server.
bool MayRequest(const QUrl& url, QWebEngineUrlRequestInfo::ResourceType type, const QUrl& firstParty);

// The print link of the generated pages: the page's own address with the query "print"
// ("nimbora://data/Html/forecast.html?print"). The view prints instead of navigating.
bool IsPrintRequest(const QUrl& url);

// The log line for a refused address.
QString RefusalText(const QUrl& url);

} // namespace NavigationRule
