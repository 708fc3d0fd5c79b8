#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

// Waits handling events until the condition holds (at most timeoutMs); returns the condition.
template <typename F> bool WaitUntil(F condition, int timeoutMs = 8000)
{
    QElapsedTimer t;
    t.start();
    while (!condition() && t.elapsed() < timeoutMs) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return condition();
}

inline void Pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs a script in the view's page and returns its result (at most 5 s).
inline QVariant Evaluate(QWebEngineView* view, const QString& script)
{
    QVariant result;
    bool done = false;
    // The application world runs even where page scripts are off (the alert browser).
    view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    WaitUntil([&] { return done; }, 5000);
    return result;
}

// The text of the page's body once it contains `expected` (or whatever it holds after 8 s).
inline QString WaitForBodyText(QWebEngineView* view, const QString& expected)
{
    QString text;
    WaitUntil([&] {
        if (!view)
            return false;
        text = Evaluate(view, QStringLiteral("document.body ? document.body.innerText : ''")).toString();
        return text.contains(expected);
    });
    return text;
}
