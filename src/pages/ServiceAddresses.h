#pragma once

#include <QString>

// Addresses of the outside services the pages and the browser talk to. Each is a key of
// [Services] in settings.ini with a real https default, so tests and demos point them at a
// loopback server. Values are read at the moment of use; a trailing "/" is dropped.
namespace ServiceAddresses {

// Forecast service: MapClick pages, the graphical forecast and the meteogram pictures.
QString ForecastServer();
// Area forecast image service (the "Area Weather" page).
QString AreaImageServer();
// The product's own web site, its donation page and support mail address.
QString ProductHome();
QString DonationPage();
QString SupportMail();
// The video-sharing site of the browser page's "User Login" button.
QString VideoSite();

// The referer text the browser page navigates with: product name, a space, its web address.
QString BrowserReferer();

} // namespace ServiceAddresses
