/*
 * Decides whether the stored video account may be put into the page on screen, and builds the
 * script that does it. OriginOf reduces an address to scheme, host and any non-default port.
 * MayFill compares the shown page's origin with that of the configured service, and it also
 * requires https, or http on a loopback host. FillScript carries the values as a JSON array, and
 * the script it builds checks location.origin again before it touches any form.
 */
#include "browser/VideoLogin.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

bool isLoopback(const QString& host)
{
    // QHostAddress parses only numeric addresses, so the name "localhost" has to be matched by
    // hand.
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

namespace VideoLogin {

QString OriginOf(const QUrl& url)
{
    // An address without a host, such as a relative one, yields an empty origin; MayFill refuses
    // on an empty service origin before it compares anything.
    if (!url.isValid() || url.host().isEmpty())
        return QString();
    QUrl origin = url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                               QUrl::RemoveUserInfo | QUrl::NormalizePathSegments);
    origin.setScheme(url.scheme().toLower());
    // As location.origin writes it: a scheme's own port is left out.
    if ((origin.scheme() == QLatin1String("https") && origin.port() == 443) ||
        (origin.scheme() == QLatin1String("http") && origin.port() == 80))
        origin.setPort(-1);
    return origin.toString(QUrl::FullyEncoded);
}

bool MayFill(bool loadSucceeded, const QUrl& shownPage, const QString& videoService)
{
    const QUrl service(videoService);
    const QString origin = OriginOf(service);
    if (!loadSucceeded || origin.isEmpty() || OriginOf(shownPage) != origin)
        return false;
    // The shown page has the same origin, so checking the service's scheme also checks the page's.
    const QString scheme = service.scheme().toLower();
    return scheme == QLatin1String("https") ||
           (scheme == QLatin1String("http") && isLoopback(service.host()));
}

QString FillScript(const QString& userName, const QString& password, const QString& origin)
{
    const QString data = QString::fromUtf8(
        QJsonDocument(QJsonArray{userName, password, origin}).toJson(QJsonDocument::Compact));
    // Each form's username and password fields are filled. Then each form's action_login element
    // is clicked; when several elements share that name, the first of the collection is taken. A
    // page whose origin differs gets false back and is left untouched.
    return QStringLiteral(
               "(function(d){var u=d[0],p=d[1];if(location.origin!==d[2])return false;"
               "for(var f of document.forms){"
               "var a=f.elements['username'];if(a)a.value=u;var b=f.elements['password'];if(b)b.value=p;}"
               "for(var f of document.forms){var e=f.elements['action_login'];"
               "if(e&&e.length!==undefined&&!e.tagName)e=e[0];if(e){e.focus();e.click();}}return "
               "true;})(%1);")
        .arg(data);
}

} // namespace VideoLogin
