#pragma once

#include "support/Wait.h"

#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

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
