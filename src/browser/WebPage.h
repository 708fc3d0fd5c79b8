#pragma once

#include <functional>
#include <QWebEnginePage>

// The page behind every embedded browser of the program. It never opens new windows, refuses
// close requests from scripts, keeps script errors off the screen, opens only the addresses
// NavigationRule allows (a refusal is logged), turns the generated pages' print link into
// printRequested(), and lets its owner look at each main-frame navigation before it happens.
// Our own pages open only as NavigationRule::MayEnterOwnPages says (a refusal is logged) and
// always with scripts off; web pages get scripts when the view's kind wants them.
class WebPage : public QWebEnginePage
{
    Q_OBJECT

public:
    // Returns false to cancel the navigation.
    using NavigationFilter = std::function<bool(const QUrl& url, NavigationType type)>;

    explicit WebPage(QObject* parent = nullptr);

    void setNavigationFilter(NavigationFilter filter) { m_filter = std::move(filter); }
    // Whether web pages (not ours) run scripts in this view.
    void setScriptsOnWebPages(bool on) { m_scriptsOnWebPages = on; }
    // The program is about to load this address itself: the one navigation that may enter our
    // pages as NavigationTypeTyped. Every load the program makes goes through WebBrowser::Load or
    // NavigateWithReferer, which call this.
    void expectOwnLoad(const QUrl& url) { m_ownLoad = url; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& sourceId) override;

private:
    bool admitsOwnPage(const QUrl& url, NavigationType type);

    NavigationFilter m_filter;
    QUrl m_ownLoad;
    bool m_scriptsOnWebPages = false;
};
