#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class ILocationSearchView;
class PlacesTable;
class SearchDriverPage;

// Finds a place by driving the weather service's own search form in a hidden browser page: it
// opens the site's home page, types the search text into the form field "inputstring", presses
// "btnSearch" and reads the pages the site answers with into LocationSearchResult and the
// window's result list.
//
// When the site gives no place (offline, the site dead or changed, or no place known), the best
// entry of the installed places table is the result, with the forecast address built from its
// coordinates as the site's answer would be.
//
// Every wait keeps the event loop running (the page's completion events fill the list while
// the search waits) and every wait is bounded. A search in progress ignores a second start;
// abort() ends the waits early (the window closing).
class LocationSearch : public QObject
{
    Q_OBJECT

public:
    // The home page load: up to kHomePageWaitMs, then up to kHomePageExtraWaitMs more for the
    // page to complete.
    static constexpr int kHomePageWaitMs = 15000;
    static constexpr int kHomePageExtraWaitMs = 15000;
    // After the search button: up to kAnswerWaitMs, then up to kAnswerExtraWaitMs more.
    static constexpr int kAnswerWaitMs = 8000;
    static constexpr int kAnswerExtraWaitMs = 15000;
    // The blank page loaded before a search started by the button.
    static constexpr int kBlankPageWaitMs = 5000;
    // A search waits for a first result until this many whole seconds have passed since it began.
    static constexpr int kDefaultResultWaitSeconds = 9;

    explicit LocationSearch(ILocationSearchView* view, QObject* parent = nullptr);
    ~LocationSearch() override;

    // The browser page, created on first use (the window shows it in its 1 x 1 view).
    SearchDriverPage* page();
    // Frees the page (and its browser processes' memory) unless a search is running; the next
    // search makes a new one.
    void releasePage();

    // The search. `fromButton`: the Search button first loads a blank page; Enter does not.
    void RunLocationSearch(bool fromButton);
    // The best place of the table for the search text as the result; false when none matches.
    bool AddPlaceFromTable();
    // Tests give a table of their own; the default is PlacesTable::Installed().
    void setPlacesTable(const PlacesTable* places) { m_places = places; }
    // The word for a search the site answered without a place.
    static QString NoPlaceFoundText(const QString& searchText);
    // The sunrise/sunset city ("Fresno, CA") for a found place: its name when it has that form,
    // else the places table's best entry for the search text (a suggestion the user picked),
    // else empty.
    QString SunCityFor(const QString& placeName, const QString& searchText) const;
    // Opens `address` (the site's home page) and submits the search text; false when there is
    // no connection, no search text, or no search field on the page.
    bool SubmitSiteSearch(const QString& address);
    // Sets every element of that name in every form; whether one was found.
    bool SetFormField(const QString& name, const QString& value);
    // Focuses and clicks every element of that name in every form, then waits for the page.
    void ClickFormElement(const QString& name);
    // Runs the event loop until the page is complete, the application is closing, the search
    // is aborted, or `ms` have passed; whether the page is complete.
    bool WaitForPage(int ms);
    // Reads a completed page into LocationSearchResult and the window's boxes and list.
    void OnSearchPageComplete(const QString& address, const QString& source);
    // The Save button: copies the boxes into LocationSearchResult when a place was found.
    void SaveSearchResult();

    bool isRunning() const { return m_running; }
    void abort();
    // Tests shorten the waits; the window uses the defaults above.
    void setResultWaitSeconds(int seconds) { m_resultWaitSeconds = seconds; }
    struct PageWaits
    {
        int homePage = kHomePageWaitMs;
        int homePageExtra = kHomePageExtraWaitMs;
        int answer = kAnswerWaitMs;
        int answerExtra = kAnswerExtraWaitMs;
        int blankPage = kBlankPageWaitMs;
    };
    void setPageWaits(const PageWaits& waits) { m_waits = waits; }

Q_SIGNALS:
    void resultAdded();

private:
    bool interrupted() const;
    void waitForFirstResult(qint64 startMs);

    ILocationSearchView* m_view;
    const PlacesTable& places() const;

    const PlacesTable* m_places = nullptr;
    QPointer<SearchDriverPage> m_page;
    bool m_running = false;
    bool m_aborted = false;
    bool m_releaseWhenDone = false;
    int m_resultWaitSeconds = kDefaultResultWaitSeconds;
    PageWaits m_waits;
};
