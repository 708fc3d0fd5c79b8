#pragma once

#include <QString>
#include <QWebEnginePage>

// The hidden browser page the location search drives on the weather service's site.
//
// It runs silently: script dialogs are swallowed, new windows and downloads refused, and only
// http, https and about:blank are loaded. It keeps a ready state like a classic browser's
// ("complete" once the last navigation has finished) and reports every completed document with
// its address and HTML source. Form access runs in an isolated script world, so the page's own
// scripts cannot see or replace it, and every value reaches the page as JSON data.
class SearchDriverPage : public QWebEnginePage
{
    Q_OBJECT

public:
    // Upper bound for one script call into the page.
    static constexpr int kScriptTimeoutMs = 5000;

    explicit SearchDriverPage(QObject* parent = nullptr);

    void navigate(const QString& address);
    // True when no navigation is pending or running.
    bool isComplete() const;

    // Sets the value of every element named `name` in every form; the number of matches, or -1
    // when the document has no form (or did not answer).
    int setFormField(const QString& name, const QString& value);
    // Focuses and clicks every element named `name` in every form; the number of matches. When
    // a click submits a form, the page counts as loading until the answer has completed.
    int clickFormElement(const QString& name);

    // Page scripts' alert/confirm/prompt calls swallowed so far (hostile pages, tests).
    int suppressedDialogs() const { return m_suppressedDialogs; }

Q_SIGNALS:
    // A document finished loading; `source` is its HTML as the browser holds it.
    void documentCompleted(const QString& address, const QString& source);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                          QString* result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceID) override;

private:
    // Runs a script in the isolated world and waits (bounded) for its result.
    QVariant runScript(const QString& script, bool* answered = nullptr);
    void onLoadStarted();
    void onLoadFinished(bool ok);

    bool m_loading = false;
    int m_finishedLoads = 0;
    // When >= 0, the page is complete only after more than this many loads have finished.
    int m_awaitLoadsAfter = -1;
    int m_suppressedDialogs = 0;
};
