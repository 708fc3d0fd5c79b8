#pragma once

class QWebEngineView;
class QWidget;

// The Browser page's "User Login" button: logs into the video-sharing account in the page's
// browser, asking for the account first (or opening the sign-up page) when none is stored.
class BrowserLogin
{
public:
    static void Run(QWidget* parent, QWebEngineView* browser);
};
