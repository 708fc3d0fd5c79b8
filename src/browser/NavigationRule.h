#pragma once

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInfo>

// Which addresses the program's web views may show. Addresses reach the views from downloaded
// documents, pages and the address bar; only web pages and the program's own local pages are
// opened, never other local files or script addresses.
namespace NavigationRule {

// http and https addresses, the program's own files (below the data folder's Html and Temp
// folders), and about:blank. A data: address only
// when the program itself loads it (NavigationTypeTyped: the "no weather data yet" page).
bool IsAllowed(const QUrl& url, QWebEnginePage::NavigationType type = QWebEnginePage::NavigationTypeTyped);

// Whether a view may fetch this resource at all. The generated pages need their pictures, local
// and remote, so local content keeps the engine's rights to both; this rule takes back what a
// script slipped into such a page could use them for: files outside the program's own folders,
// scripts reading files, and a local page's scripts and background requests to web servers.
bool MayRequest(const QUrl& url, QWebEngineUrlRequestInfo::ResourceType type, const QUrl& firstParty);

// The print link of the generated pages: the page's own address with the query "print"
// ("forecast.html?print"). The view prints instead of navigating.
bool IsPrintRequest(const QUrl& url);

// The log line for a refused address.
QString RefusalText(const QUrl& url);

} // namespace NavigationRule
