#include "browser/WebPage.h"

#include "base/ErrorLog.h"
#include "browser/NavigationRule.h"

#include <QTimer>

WebPage::WebPage(QObject* parent) : QWebEnginePage(parent)
{
    // windowCloseRequested is deliberately left unconnected: a page cannot close our browsers.
}

bool WebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (isMainFrame) {
        if (NavigationRule::IsPrintRequest(url)) {
            // After this callback: printing opens a dialog.
            QTimer::singleShot(0, this, [this] { Q_EMIT printRequested(); });
            return false;
        }
        if (!NavigationRule::IsAllowed(url, type)) {
            LogLine(NavigationRule::RefusalText(url));
            return false;
        }
        if (m_filter && !m_filter(url, type))
            return false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

QWebEnginePage* WebPage::createWindow(WebWindowType)
{
    return nullptr; // pop-ups and "open in new window" are refused
}

void WebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&)
{
    // Script errors of weather pages are not the user's business; the scripts go on running.
}
