#pragma once

#include <QHash>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

// Adds a Referer header to the next main-frame load of a given address. The engine cancels a
// request whose Referer is malformed or of another origin, so the header is only sent when it
// is a web address of the same origin as the page; otherwise the page loads without it. Being
// the one interceptor a page can have, it also blocks what NavigationRule::MayRequest refuses.
class RefererInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    // The referer the engine would accept for this address, or an empty URL. The referer text
    // may carry words before the address ("Nimbora https://..."); the last word is used.
    static QUrl AcceptableReferer(const QUrl& target, const QString& refererText);

    // Remembers the referer for the next load of target; false when it would not be accepted.
    bool expect(const QUrl& target, const QString& refererText);

    // For a view that shows only the program's own files (the alert text): nothing else is
    // fetched for its pages, so a hazard text's markup reaches no server.
    void setOwnFilesOnly(bool ownOnly) { m_ownFilesOnly = ownOnly; }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    QHash<QUrl, QUrl> m_pending;
    bool m_ownFilesOnly = false;
};
