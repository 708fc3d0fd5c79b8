#pragma once

#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;

// Serves the program's pages and pictures (PageAddress: nimbora://data/Html/..., .../Temp/...) to
// the web views, which themselves have no right to read files. Only regular files inside the data
// folder's Html/ and Temp/ are answered, with the content type OwnPagePolicy gives (Temp/: only
// pictures and the program's own pages there); pages carry its content-security policy. Every
// other address, any request from a page that is not one of ours, and any load without an
// initiator that no view let through OwnPageGate (a web site's redirect) fails with a log line.
class PageSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT

public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    // Makes the scheme known to the browser engine. Must run before the application object is
    // created, in every program that creates web views.
    static void RegisterScheme();

    // Installs a handler on the profile unless it has one already.
    static void InstallOn(QWebEngineProfile* profile);

    void requestStarted(QWebEngineUrlRequestJob* job) override;
};
