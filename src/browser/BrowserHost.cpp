/*
 * Holds the address and navigation filter apart from the view so they survive it: setUrl and
 * setNavigationFilter update a live view at once, and ensureView applies both to each new view.
 */
#include "browser/BrowserHost.h"

#include <QVBoxLayout>
#include <QWebEngineView>

BrowserHost::BrowserHost(WebBrowser::Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void BrowserHost::setUrl(const QUrl& url)
{
    m_url = url;
    if (m_view)
        WebBrowser::Load(m_view, url);
}

void BrowserHost::setNavigationFilter(WebPage::NavigationFilter filter)
{
    m_filter = std::move(filter);
    if (m_view)
        static_cast<WebPage*>(m_view->page())->setNavigationFilter(m_filter);
}

QWebEngineView* BrowserHost::ensureView()
{
    if (m_view)
        return m_view;
    m_view = WebBrowser::Create(m_kind, this);
    static_cast<WebPage*>(m_view->page())->setNavigationFilter(m_filter);
    layout()->addWidget(m_view);
    if (!m_url.isEmpty())
        WebBrowser::Load(m_view, m_url);
    Q_EMIT viewCreated(m_view);
    return m_view;
}

void BrowserHost::release()
{
    // The QPointer turns null once the view is deleted, so the next ensureView builds a fresh one;
    // deleting a null pointer does nothing.
    delete m_view.data();
}

QWebEngineView* BrowserHost::view() const
{
    return m_view;
}
