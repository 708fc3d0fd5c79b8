#include "browser/NavigationRule.h"

#include "base/PageAddress.h"

namespace {

// The pages, pictures and alert text the program writes; not the settings and lists beside them.
bool isProgramFile(const QUrl& url)
{
    return !PageAddress::FileFor(url).isEmpty();
}

// What a page shows; everything else (background requests, pings, workers, plug-ins) is what a
// script uses to read or send data.
bool isDisplayResource(QWebEngineUrlRequestInfo::ResourceType type)
{
    using R = QWebEngineUrlRequestInfo;
    switch (type) {
    case R::ResourceTypeMainFrame:
    case R::ResourceTypeSubFrame:
    case R::ResourceTypeStylesheet:
    case R::ResourceTypeImage:
    case R::ResourceTypeObject: // plug-ins are off: an object shows a picture or a page
    case R::ResourceTypeFontResource:
    case R::ResourceTypeMedia:
    case R::ResourceTypeFavicon:
        return true;
    default:
        return false;
    }
}

} // namespace

namespace NavigationRule {

bool IsAllowed(const QUrl& url, QWebEnginePage::NavigationType type)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (PageAddress::IsOurs(url))
        return isProgramFile(url);
    if (scheme == QLatin1String("about"))
        return url.path() == QLatin1String("blank");
    if (scheme == QLatin1String("data"))
        return type == QWebEnginePage::NavigationTypeTyped;
    return false;
}

bool MayEnterOwnPages(QWebEnginePage::NavigationType type, OwnPageEntry entry)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeTyped:
        return entry.startedByProgram;
    case QWebEnginePage::NavigationTypeBackForward:
        return true;
    case QWebEnginePage::NavigationTypeRedirect:
        return false;
    default: // links, forms, reloads, script: only where one of our pages is shown
        return entry.fromOwnPage;
    }
}

QString OwnPageRefusalText(const QUrl& url, QWebEnginePage::NavigationType type)
{
    const QString address = url.toString().left(120);
    if (type == QWebEnginePage::NavigationTypeRedirect)
        return QStringLiteral("Browser: refused a redirect to \"%1\": the program's pages open only by the "
                              "program")
            .arg(address);
    return QStringLiteral("Browser: refused to open \"%1\": the program's pages open only by the program")
        .arg(address);
}

bool IsPrintRequest(const QUrl& url)
{
    return isProgramFile(url) && url.query() == QLatin1String("print");
}

bool MayRequest(const QUrl& url, QWebEngineUrlRequestInfo::ResourceType type, const QUrl& firstParty)
{
    if (url.isLocalFile())
        return false;
    const bool ourPage = PageAddress::IsOurs(firstParty);
    if (PageAddress::IsOurs(url))
        return isProgramFile(url) && (type == QWebEngineUrlRequestInfo::ResourceTypeMainFrame ||
                                      (ourPage && (isDisplayResource(type) ||
                                                   type == QWebEngineUrlRequestInfo::ResourceTypeScript)));
    if (ourPage)
        return isDisplayResource(type);
    return true;
}

QString RefusalText(const QUrl& url)
{
    // Only the start of the address: a script address can be long and is not worth more.
    return QStringLiteral("Browser: refused to open \"%1\": only web pages and the program's own pages open")
        .arg(url.toString().left(120));
}

} // namespace NavigationRule
