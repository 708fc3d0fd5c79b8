#pragma once

#include <QString>
#include <QUrl>

// Filling the stored video account into the video site's login page. The password goes only
// to the site the [Services] Video setting names, never to a page a redirect or a failed load
// left on screen.
namespace VideoLogin {

// The origin ("https://video.example:8443", default ports left out) of an address; empty for
// an address without a host.
QString OriginOf(const QUrl& url);

// True when the account may be filled into the page now shown: its load succeeded, it has the
// same origin as the video service, and that origin is https (or a loopback address, for the
// demo and tests, which have no certificates).
bool MayFill(bool loadSucceeded, const QUrl& shownPage, const QString& videoService);

// The script that fills the login form and submits it. The values travel as JSON data, and the
// script checks location.origin again so that a page that changed in the meantime gets nothing.
QString FillScript(const QString& userName, const QString& password, const QString& origin);

} // namespace VideoLogin
