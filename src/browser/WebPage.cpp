#include "browser/WebPage.h"

#include "base/ErrorLog.h"
#include "base/PageAddress.h"
#include "browser/NavigationRule.h"
#include "browser/OwnPageGate.h"

#include <QTimer>
#include <QWebEngineSettings>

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
        const bool ours = PageAddress::IsOurs(url);
        if (ours && !admitsOwnPage(url, type))
            return false;
        if (m_filter && !m_filter(url, type))
            return false;
        // Our pages need no script; a script that got into one would run in our origin.
        settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, !ours && m_scriptsOnWebPages);
        if (ours)
            OwnPageGate::Open(url);
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

bool WebPage::admitsOwnPage(const QUrl& url, NavigationType type)
{
    const NavigationRule::OwnPageEntry entry{
        .startedByProgram = type == NavigationTypeTyped && m_ownLoad == url,
        .fromOwnPage = PageAddress::IsOurs(this->url()),
    };
    m_ownLoad.clear();
    if (NavigationRule::MayEnterOwnPages(type, entry))
        return true;
    LogLine(NavigationRule::OwnPageRefusalText(url, type));
    return false;
}

QWebEnginePage* WebPage::createWindow(WebWindowType)
{
    return nullptr; // pop-ups and "open in new window" are refused
}

void WebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&)
{
    // Script errors of weather pages are not the user's business; the scripts go on running.
}
