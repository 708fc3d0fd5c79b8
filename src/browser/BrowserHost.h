#pragma once

#include "browser/WebBrowser.h"
#include "browser/WebPage.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QWebEngineView;

// A place for one long-lived browser of the main window (conditions, alert). It remembers what it
// should show; the web view itself exists only while its page is on screen (a view costs a
// renderer process), so it is created on show and released when the page is hidden.
class BrowserHost : public QWidget
{
    Q_OBJECT

public:
    BrowserHost(WebBrowser::Kind kind, QWidget* parent = nullptr);

    // Shows url now if the view exists, else the next time it is created.
    void setUrl(const QUrl& url);
    QUrl url() const { return m_url; }
    void setNavigationFilter(WebPage::NavigationFilter filter);

    // Creates the view (if needed) and loads the remembered address.
    QWebEngineView* ensureView();
    // Drops the view; the address is kept.
    void release();
    QWebEngineView* view() const;

Q_SIGNALS:
    void viewCreated(QWebEngineView* view);

private:
    WebBrowser::Kind m_kind;
    QUrl m_url;
    WebPage::NavigationFilter m_filter;
    QPointer<QWebEngineView> m_view;
};
