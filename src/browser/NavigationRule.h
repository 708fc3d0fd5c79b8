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
