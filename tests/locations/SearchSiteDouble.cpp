/*
 * Serves a local copy of the weather site on a loopback server. The constructor first writes the
 * data folder's settings so the Forecast and NationalMap services point at the server, then
 * registers the routes: the home page, the search post at /zipcity.php and the forecast pages at
 * /MapClick.php, with a 404 for anything else. Each search records its decoded text in m_searches
 * and redirects to m_answer, which starts as the Seattle answer and which setAnswer changes for
 * later searches. removeForm registers a formless page for "/".
 */
#include "SearchSiteDouble.h"

#include "config/IniFile.h"
#include "config/ServiceAddresses.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace {

// The fixture page served from loopback: its form posts here and its absolute pictures point at
// this server too, so nothing leaves the machine.
QByteArray localPage(const QString& base)
{
    // The fixture is read fresh for each double; its "action" attribute and absolute picture links
    // are rewritten before it is served.
    QString page = QString::fromUtf8(
        ReadFixture(QStringLiteral("html/portland-or-mapclick-2017-03-01-from-go-test.html")));
    // Pointing the form's absolute action at this server makes a submitted search reach the
    // /zipcity.php route below instead of the public site.
    page.replace(QStringLiteral("action=\"http://forecast.weather.gov/zipcity.php\""),
                 QStringLiteral("action=\"%1/zipcity.php\"").arg(base));
    page.replace(QRegularExpression(QStringLiteral("(src|href)=\"(https?:)?//")),
                 QStringLiteral("\\1=\"/external/"));
    return page.toUtf8();
}

// Gives the fully decoded value of one form field, or an empty string when the key is missing.
QString formValue(const QString& query, const QString& key)
{
    QString q = query;
    // QUrlQuery does not read "+" as a blank, so it is rewritten first: "inputstring=San+Luis"
    // yields "San Luis". An encoded plus "%2B" is untouched and still decodes to "+".
    q.replace(u'+', QStringLiteral("%20")); // form encoding writes blanks as "+"
    return QUrlQuery(q).queryItemValue(key, QUrl::FullyDecoded);
}

} // namespace

SearchSiteDouble::SearchSiteDouble() : m_answer(QString::fromLatin1(kSeattleAnswer))
{
    // updateFile writes the two service addresses to settings.ini on disk, so the code under test
    // that reads the file finds this server.
    IniFile settings(data.path() + QStringLiteral("settings.ini"));
    settings.writeString(QStringLiteral("Services"), QStringLiteral("Forecast"), server.baseUrl());
    settings.writeString(QStringLiteral("Services"), QStringLiteral("NationalMap"), server.baseUrl());
    settings.updateFile();

    const QByteArray page = localPage(server.baseUrl());
    server.route(QStringLiteral("/"), LoopbackResponse::text(page, "text/html; charset=utf-8"));
    // The lambda reads m_answer when the request arrives, so a setAnswer call made before a search
    // decides where that search is redirected.
    server.route(QStringLiteral("/zipcity.php"), [this](const LoopbackRequest& r) {
        m_searches << formValue(r.query, QStringLiteral("inputstring"));
        return LoopbackResponse::redirect(server.url(m_answer));
    });
    // The page is captured by value and so outlives the constructor's local.
    server.route(QStringLiteral("/MapClick.php"), [page](const LoopbackRequest& r) {
        // The query prefix picks the page: kDallasAnswer ("lat=32.8...") gets a bare station
        // paragraph, a CityName answer gets a Fresno station page with no office link, and every
        // other query gets the full fixture.
        if (r.query.startsWith(QLatin1String("lat=32.8")))
            return LoopbackResponse::text(
                "<html><body><div id=\"current-conditions\">"
                "<p class=\"current-conditions-location\">Dallas Love Field (KDAL)</p>"
                "</div></body></html>",
                "text/html");
        if (r.query.startsWith(QLatin1String("CityName=")))
            return LoopbackResponse::text(
                "<html><body><p class=\"current-conditions-location\">Fresno Yosemite International "
                "(KFAT)</p></body></html>",
                "text/html");
        return LoopbackResponse::text(page, "text/html; charset=utf-8");
    });
    // Unrouted paths, including the rewritten "/external/" pictures, get a 404.
    server.setFallback(LoopbackResponse::error(404));
}

void SearchSiteDouble::removeForm()
{
    server.route(QStringLiteral("/"),
                 LoopbackResponse::text("<html><body><p>No search here.</p></body></html>", "text/html"));
}
