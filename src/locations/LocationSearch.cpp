#include "locations/LocationSearch.h"

#include "base/ErrorLog.h"
#include "config/CityList.h"
#include "config/ServiceAddresses.h"
#include "locations/ILocationSearchView.h"
#include "locations/PlacesTable.h"
#include "locations/SearchDriverPage.h"
#include "locations/SearchPageReader.h"
#include "weather/Http.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>

namespace {

bool g_applicationClosing = false;

void watchApplicationClosing()
{
    static bool connected = false;
    if (connected || !QCoreApplication::instance())
        return;
    connected = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                     [] { g_applicationClosing = true; });
}

} // namespace

LocationSearch::LocationSearch(ILocationSearchView* view, QObject* parent) : QObject(parent), m_view(view)
{
    watchApplicationClosing();
}

LocationSearch::~LocationSearch()
{
    delete m_page;
}

SearchDriverPage* LocationSearch::page()
{
    if (!m_page) {
        m_page = new SearchDriverPage(this);
        connect(m_page, &SearchDriverPage::documentCompleted, this, &LocationSearch::OnSearchPageComplete);
    }
    return m_page;
}

void LocationSearch::releasePage()
{
    if (m_running) {
        m_releaseWhenDone = true;
        return;
    }
    delete m_page;
}

void LocationSearch::abort()
{
    m_aborted = true;
}

bool LocationSearch::interrupted() const
{
    return m_aborted || g_applicationClosing || QCoreApplication::closingDown();
}

void LocationSearch::RunLocationSearch(bool fromButton)
{
    if (m_running)
        return; // Enter pressed again while the search waits
    m_running = true;
    m_aborted = false;

    if (fromButton) {
        page()->navigate(QStringLiteral("about:blank"));
        WaitForPage(m_waits.blankPage);
    }
    m_view->setSearching(true);
    m_view->clearResults();
    const qint64 start = QDateTime::currentMSecsSinceEpoch();

    const bool submitted = SubmitSiteSearch(ServiceAddresses::Root(ServiceAddresses::Forecast()));
    if (submitted)
        waitForFirstResult(start);
    // The site stays the first try; the installed table answers when it could not (offline, a
    // dead or changed site) or knew no place.
    const bool fromTable = m_view->resultCount() == 0 && !interrupted() && AddPlaceFromTable();
    if (!submitted && !fromTable) {
        m_view->showMessage(QStringLiteral("Cannot Find Location.."));
        waitForFirstResult(start);
    }
    // The site answered but named no place: say so rather than leave an empty list.
    if (submitted && m_view->resultCount() == 0 && !interrupted())
        m_view->showMessage(NoPlaceFoundText(m_view->searchText()));

    m_view->setSearching(false);
    m_running = false;
    if (m_releaseWhenDone) {
        m_releaseWhenDone = false;
        releasePage();
    }
}

// Pages completing meanwhile fill the list; the wait ends at the first entry, or once the time
// noted last lies more than the wait's whole seconds after the start (about ten seconds).
void LocationSearch::waitForFirstResult(qint64 startMs)
{
    qint64 noted = startMs;
    while (m_view->resultCount() == 0 && !interrupted()) {
        if ((noted - startMs) / 1000 > m_resultWaitSeconds)
            break;
        noted = QDateTime::currentMSecsSinceEpoch();
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        connect(this, &LocationSearch::resultAdded, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

const PlacesTable& LocationSearch::places() const
{
    // The installed table is read on first use, not when the window is made at start.
    return m_places ? *m_places : PlacesTable::Installed();
}

QString LocationSearch::SunCityFor(const QString& placeName, const QString& searchText) const
{
    static const QRegularExpression cityState(QStringLiteral("^[^,]*\\S, ?[A-Za-z]{2}$"));
    const QString name = placeName.simplified();
    if (cityState.match(name).hasMatch())
        return name;
    const QList<Place> best = places().suggest(searchText, 1);
    return best.isEmpty() ? QString() : best.first().label();
}

bool LocationSearch::AddPlaceFromTable()
{
    const QList<Place> best = places().suggest(m_view->searchText(), 1);
    if (best.isEmpty())
        return false;
    const Place& place = best.first();
    const QString name = place.label();
    LocationSearchResult.CityCode = SearchPageReader::ForecastAddress(
        ServiceAddresses::Forecast(), QString::number(place.latitude, 'f', 4),
        QString::number(place.longitude, 'f', 4));
    // The table knows no office or station; the update finds them from the coordinates.
    LocationSearchResult.Site.clear();
    LocationSearchResult.Zone.clear();
    LocationSearchResult.NoaaCity = name;
    m_view->setFriendlyName(name);
    m_view->setSunCity(name);
    m_view->addResult(name);
    LogLine(QStringLiteral("Location search: the site gave no place; \"%1\" comes from the places table")
                .arg(name));
    Q_EMIT resultAdded();
    return true;
}

QString LocationSearch::NoPlaceFoundText(const QString& searchText)
{
    return QStringLiteral("No place found for \"%1\"").arg(searchText);
}

bool LocationSearch::SubmitSiteSearch(const QString& address)
{
    if (!IsOnline()) {
        m_view->showMessage(QStringLiteral("Internet Connection not available"));
        return false;
    }
    const QString text = m_view->searchText();
    if (text.isEmpty()) {
        m_view->showMessage(QStringLiteral("Please Enter the City Name and Try again"));
        return false;
    }
    LocationSearchResult.CityCode.clear();
    m_view->setFriendlyName(QString());
    m_view->setSunCity(QString());
    m_view->clearResults();

    page()->navigate(address);
    // The first wait is the site's own limit; the second bounds the "until complete" that
    // follows it, so a stalled site cannot hold the window forever.
    // A page still loading after both is given up: its form could only be the old document's.
    if (!WaitForPage(m_waits.homePage) && !WaitForPage(m_waits.homePageExtra)) {
        page()->triggerAction(QWebEnginePage::Stop);
        return false;
    }
    if (interrupted() || !SetFormField(QStringLiteral("inputstring"), text))
        return false;
    ClickFormElement(QStringLiteral("btnSearch"));
    if (!WaitForPage(m_waits.answerExtra))
        page()->triggerAction(QWebEnginePage::Stop);
    return true;
}

bool LocationSearch::SetFormField(const QString& name, const QString& value)
{
    return page()->setFormField(name, value) > 0;
}

void LocationSearch::ClickFormElement(const QString& name)
{
    page()->clickFormElement(name);
    WaitForPage(m_waits.answer);
}

bool LocationSearch::WaitForPage(int ms)
{
    SearchDriverPage* driver = page();
    if (driver->isComplete() || interrupted())
        return driver->isComplete();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    // Every load event and a short tick (abort, application closing) re-check the state.
    QTimer tick;
    connect(&tick, &QTimer::timeout, &loop, [&] {
        if (interrupted())
            loop.quit();
    });
    tick.start(100);
    auto check = [&] {
        if (m_page && m_page->isComplete())
            loop.quit();
    };
    connect(driver, &QWebEnginePage::loadFinished, &loop, check);
    connect(driver, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    return m_page && m_page->isComplete();
}

void LocationSearch::OnSearchPageComplete(const QString& address, const QString& source)
{
    const SearchPageReading r = SearchPageReader::Read(address, source);
    if (!r.isForecastPage)
        return;
    for (const QString& value : r.refused)
        LogLine(QStringLiteral("Location search: refused %1 from %2").arg(value, address.left(200)));
    LocationSearchResult.CityCode =
        SearchPageReader::ForecastAddress(ServiceAddresses::Forecast(), r.latitude, r.longitude);
    if (!r.error.isEmpty()) {
        m_view->showError(r.error);
        return;
    }
    if (r.hasZone)
        LocationSearchResult.Zone = r.zone;
    if (r.hasSite)
        LocationSearchResult.Site = r.site;
    if (r.hasName) {
        m_view->setFriendlyName(r.name);
        m_view->addResult(r.name);
        LocationSearchResult.NoaaCity = r.name;
        // The sunrise/sunset service needs "City, ST"; left empty, the user had to type it.
        m_view->setSunCity(SunCityFor(r.name, m_view->searchText()));
        Q_EMIT resultAdded();
    }
}

void LocationSearch::SaveSearchResult()
{
    if (m_view->resultCount() == 0)
        return;
    LocationSearchResult.City = m_view->friendlyName();
    LocationSearchResult.SunCity = m_view->sunCity();
    LocationSearchResult.Radar = m_view->radarAddress();
}
