// nimbora-cli search: the location search without windows, printed as one JSON object.
#include "cli/CliCommand.h"
#include "config/CityList.h"
#include "config/ServiceAddresses.h"
#include "locations/ILocationSearchView.h"
#include "locations/LocationSearch.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <unistd.h>

namespace {

// The search window's boxes and list as plain values; its messages go to stderr.
class CliSearchView : public ILocationSearchView
{
public:
    // Each getter returns the field of the same role below, so runSearch fills the boxes by
    // assigning those fields before and after the search.
    QString searchText() const override { return search; }
    QString friendlyName() const override { return friendly; }
    void setFriendlyName(const QString& text) override { friendly = text; }
    QString sunCity() const override { return sun; }
    void setSunCity(const QString& text) override { sun = text; }
    QString radarAddress() const override { return radar; }
    void clearResults() override { places.clear(); }
    void addResult(const QString& name) override { places << name; }
    int resultCount() const override { return int(places.size()); }
    void setSearching(bool) override {}
    // Both kinds of message go to stderr, so stdout holds only the JSON line; errors get an
    // "ERROR: " prefix.
    void showMessage(const QString& text) override { CliError(text); }
    void showError(const QString& text) override { CliError(QStringLiteral("ERROR: ") + text); }

    QString search;
    QString friendly;
    QString sun;
    QString radar;
    // Holds the result names in the order addResult received them; clearResults empties the list,
    // and resultCount reads its size.
    QStringList places;
};

// Copies the seven fields of a city record into a JSON object, each under the record's own field
// name.
QJsonObject resultObject(const CityRecord& r)
{
    return QJsonObject{
        {QStringLiteral("City"), r.City},         {QStringLiteral("CityCode"), r.CityCode},
        {QStringLiteral("Radar"), r.Radar},       {QStringLiteral("Site"), r.Site},
        {QStringLiteral("NoaaCity"), r.NoaaCity}, {QStringLiteral("Zone"), r.Zone},
        {QStringLiteral("SunCity"), r.SunCity},
    };
}

int runSearch(const QStringList& args)
{
    // Chromium refuses to start as root with its sandbox on (containers, CI); the browser here
    // only ever loads the configured forecast site.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // stdout carries the JSON and stderr the messages; the browser's start-up report is noise.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    CliSearchView view;
    view.radar = CityList::DefaultRadarAddress();
    QString name;
    // Overridden by --wait, which is clamped to 0..60 seconds; a non-number reads as 0, so "--wait
    // abc" gives 0 and "--wait 90" gives 60.
    int waitSeconds = LocationSearch::kDefaultResultWaitSeconds;
    bool haveText = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // An option given last, with no value after it, fails every branch and is reported as
        // unexpected.
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--friendly") && hasValue)
            name = args.at(++i);
        else if (a == QLatin1String("--sun-city") && hasValue)
            view.sun = args.at(++i);
        else if (a == QLatin1String("--radar") && hasValue)
            view.radar = args.at(++i);
        else if (a == QLatin1String("--wait") && hasValue)
            waitSeconds = qBound(0, args.at(++i).toInt(), 60);
        else if (!haveText && (!a.startsWith(QLatin1String("--")) || a.isEmpty())) {
            // Only the first bare word becomes the search text, and an empty argument counts as
            // one; a second bare word is reported as unexpected.
            view.search = a;
            haveText = true;
        } else {
            CliError(QStringLiteral("search: unexpected argument \"%1\"").arg(a));
            return 2;
        }
    }
    if (!haveText) {
        CliError(QStringLiteral("search: the search text is missing"));
        return 2;
    }

    // Kept aside because the search may set its own sun city in the view. After a hit it is put
    // back, so the --sun-city value, even an empty one, replaces whatever the search set.
    const QString sunCity = view.sun;
    LocationSearch search(&view);
    search.setResultWaitSeconds(waitSeconds);
    search.RunLocationSearch(false);
    // The window would now let the user edit the names; the options stand in for that.
    if (view.resultCount() > 0) {
        // An empty --friendly keeps the friendly name the search chose.
        if (!name.isEmpty())
            view.friendly = name;
        view.sun = sunCity;
    }
    // Called even when there are no results; the record printed below is LocationSearchResult as
    // it stands after this call.
    search.SaveSearchResult();

    // Found needs at least one listed place and CityList's acceptance; if either fails, the exit
    // code is 1, but the JSON is still printed.
    const bool found = view.resultCount() > 0 && CityList::IsSearchResultAccepted(true);
    const QJsonObject out{
        {QStringLiteral("found"), found},
        {QStringLiteral("result"), resultObject(LocationSearchResult)},
        {QStringLiteral("places"), QJsonArray::fromStringList(view.places)},
    };
    CliPrint(QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact)));
    return found ? 0 : 1;
}

CliCommandRegistration reg(
    QStringLiteral("search"),
    {QStringLiteral("\"TEXT\" [--friendly NAME] [--sun-city \"City, ST\"] [--radar URL] [--wait SECONDS]"),
     QStringLiteral("finds a place on the forecast service's search page (as the Add City "
                    "window does) and prints it as JSON; exit 0 when found. --wait: seconds to wait "
                    "for a first result (default 9)"),
     runSearch});

} // namespace
