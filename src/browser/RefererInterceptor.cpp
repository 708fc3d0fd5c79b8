/*
 * Checks that a requested referer is a web address of the same origin as its target, remembers it
 * under the normalized target URL and adds it as a header on the next main-frame request for that
 * URL. Every request is first checked against NavigationRule::MayRequest and, when m_ownFilesOnly
 * is set, against PageAddress, and it is blocked if either refuses it.
 */
#include "browser/RefererInterceptor.h"

#include "base/PageAddress.h"
#include "browser/NavigationRule.h"

#include <QStringList>

QUrl RefererInterceptor::AcceptableReferer(const QUrl& target, const QString& refererText)
{
    const QStringList words = refererText.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    // StrictMode rejects malformed text, so only a well-formed http or https address gets past the
    // next check.
    const QUrl referer(words.last(), QUrl::StrictMode);
    const QString scheme = referer.scheme().toLower();
    if (!referer.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    const bool sameOrigin = scheme == target.scheme().toLower() &&
                            referer.host().compare(target.host(), Qt::CaseInsensitive) == 0 &&
                            referer.port(scheme == QLatin1String("https") ? 443 : 80) ==
                                target.port(scheme == QLatin1String("https") ? 443 : 80);
    return sameOrigin ? referer : QUrl();
}

bool RefererInterceptor::expect(const QUrl& target, const QString& refererText)
{
    const QUrl referer = AcceptableReferer(target, refererText);
    if (referer.isEmpty())
        return false;
    // Paths are normalized both here and in interceptRequest, so "a/./b" and "a/b" find the same
    // entry.
    m_pending.insert(target.adjusted(QUrl::NormalizePathSegments), referer);
    return true;
}

void RefererInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const bool foreignInOwnView = m_ownFilesOnly && !PageAddress::IsOurs(info.requestUrl()) &&
                                  info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame;
    if (foreignInOwnView ||
        !NavigationRule::MayRequest(info.requestUrl(), info.resourceType(), info.firstPartyUrl())) {
        info.block(true);
        return;
    }
    if (m_pending.isEmpty() || info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
        return;
    const auto it = m_pending.find(info.requestUrl().adjusted(QUrl::NormalizePathSegments));
    if (it == m_pending.end())
        return;
    info.setHttpHeader("Referer", it.value().toEncoded());
    // The entry is erased after use, so the header is added to one load only.
    m_pending.erase(it);
}
