#pragma once

#include <functional>
#include <QWebEnginePage>

// The page behind every embedded browser of the program. It never opens new windows, refuses
// close requests from scripts, keeps script errors off the screen, opens only the addresses
// NavigationRule allows (a refusal is logged), turns the generated pages' print link into
// printRequested(), and lets its owner look at each main-frame navigation before it happens.
class WebPage : public QWebEnginePage
{
    Q_OBJECT

public:
    // Returns false to cancel the navigation.
    using NavigationFilter = std::function<bool(const QUrl& url, NavigationType type)>;

    explicit WebPage(QObject* parent = nullptr);

    void setNavigationFilter(NavigationFilter filter) { m_filter = std::move(filter); }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& sourceId) override;

private:
    NavigationFilter m_filter;
};
