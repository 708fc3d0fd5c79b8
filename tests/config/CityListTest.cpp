// The city list in weatherdata.ini: first run, sorting and choosing, adding and deleting with
// renumbering, and the defaults of a record. Boxes, menus and prompts are plain test doubles.
#include "config/CityList.h"
#include "config/CityListModel.h"
#include "config/CityListViews.h"
#include "config/IniFile.h"
#include "config/Options.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// Stands in for a city box: items is its list and selected is the chosen position, or -1 for none.
class FakeBox : public ISettingsCityBoxes
{
public:
    void setCityItems(const QStringList& names) override { items = names; }
    void selectCity(int position) override
    {
        // A position outside the list selects nothing.
        selected = (position >= 0 && position < items.size()) ? position : -1;
    }
    int selectedCity() const override { return selected; }
    // With nothing selected the text is empty, so deleting then passes an empty name.
    QString selectedCityText() const override { return selected >= 0 ? items.at(selected) : QString(); }
    // The selection is cleared even when the position is out of range.
    void removeCity(int position) override
    {
        if (position >= 0 && position < items.size())
            items.removeAt(position);
        selected = -1;
    }
    void setAlertCityItems(const QStringList& names) override { alertItems = names; }
    // Only the settings-dialog deletion test expects this flag to be set.
    void setCityDeleted() override { cityDeleted = true; }

    QStringList items;
    QStringList alertItems;
    int selected = -1;
    bool cityDeleted = false;
};

// Records the tray menu's entries in the order they are added. The count lets the model see
// whether the menu is already filled.
class FakeTray : public ITrayCityMenu
{
public:
    int cityEntryCount() const override { return int(entries.size()); }
    void clearCityEntries() override { entries.clear(); }
    // The tests expect the tag to be the entry's position in the sorted list plus one: Austin 1,
    // Zion 3.
    void addCityEntry(const QString& caption, int tag) override { entries.emplace_back(caption, tag); }
    std::vector<std::pair<QString, int>> entries;
};

// Answers the prompts from a script: each search either accepts `nextResult` or cancels.
class FakePrompts : public ICityListPrompts
{
public:
    void closeLoadingWindow() override { ++loadingClosed; }
    void showInformation(const QString& text) override { messages << text; }
    bool askYesNo(const QString& text) override
    {
        questions << text;
        // The no-city question after a cancelled first-run search gets searchAgain. Every other
        // question, such as "Delete B?", gets answerYes.
        return text == CityList::NoCityQuestion() ? searchAgain : answerYes;
    }
    bool runLocationSearch() override
    {
        // Each call takes the next scripted answer and cancels once the script runs out. Only an
        // accepted search sets the global LocationSearchResult, whose record the tests then expect
        // in the file.
        ++searches;
        if (searchAccepts.empty())
            return false;
        const bool ok = searchAccepts.front();
        searchAccepts.erase(searchAccepts.begin());
        if (ok)
            LocationSearchResult = nextResult;
        return ok;
    }

    QStringList messages;
    QStringList questions;
    bool answerYes = true;
    bool searchAgain = false; // the answer after a cancelled first-run search
    std::vector<bool> searchAccepts;
    CityRecord nextResult;
    int searches = 0;
    int loadingClosed = 0;
};

// City is "Home", unlike NoaaCity and SunCity, so a check can tell which field ended up in a box
// or in CurrentCity.
CityRecord seattle()
{
    CityRecord r;
    r.City = QStringLiteral("Home");
    r.CityCode = QStringLiteral("https://forecast.example/MapClick.php?lat=47.6&lon=-122.3");
    r.Radar = QStringLiteral("https://img.example/sea.gif");
    r.Site = QStringLiteral("SEW");
    r.NoaaCity = QStringLiteral("Seattle, WA");
    r.Zone = QStringLiteral("KBFI");
    r.SunCity = QStringLiteral("Seattle, WA");
    return r;
}

class CityListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hooks, the new-installation flag and the globals CurrentCity and
        // LocationSearchResult live for the whole process. Each test therefore clears them first.
        CityList::ResetHooks();
        CityList::ClearNewInstallation();
        CurrentCity = CityRecord();
        LocationSearchResult = CityRecord();
        // All fakes are bound to the model singleton with views as their context object.
        CityListModel::Instance().bindMainBox(&mainBox, &views);
        CityListModel::Instance().bindTrayMenu(&tray, &views);
        CityList::SetPrompts(&prompts);
        // ResetHooks in TearDown ends these connections.
        QObject::connect(&CityListModel::Instance(), &CityListModel::currentCityChosen,
                         [this] { ++updates; });
        QObject::connect(&CityListModel::Instance(), &CityListModel::mainWindowCityDeleted,
                         [this] { ++changes; });
    }
    void TearDown() override { CityList::ResetHooks(); }

    // A list of records with the given names; each gets CityCode "code<k>" and SunCity "sun<k>".
    void writeList(const QStringList& names, int lastIdx = 0, int cIdx = 0)
    {
        // Total is the number of names. Records are written in the given order, unsorted, so
        // record index and box position differ.
        QString text = QStringLiteral("[Forecasts]\r\nTotal=%1\r\nLastIdx=%2\r\nCIdx=%3\r\n")
                           .arg(names.size())
                           .arg(lastIdx)
                           .arg(cIdx);
        for (int k = 0; k < names.size(); ++k)
            text += QStringLiteral("[Forecast%1]\r\nCity=%2\r\nCityCode=code%1\r\nSunCity=sun%1\r\n")
                        .arg(k)
                        .arg(names.at(k));
        data.writeFile(QStringLiteral("weatherdata.ini"), text.toUtf8());
    }
    // Builds an IniFile from CityList::FileName() at each call, so a check reads the file as it is
    // at that moment.
    IniFile file() const { return IniFile(CityList::FileName()); }
    QString key(const QString& section, const QString& key) const
    {
        // "<missing>" tells an absent key from an empty one. The first run's Radar check,
        // expecting an empty string, so proves the key is written empty.
        return file().readString(section, key, QStringLiteral("<missing>"));
    }
    // -99 marks a missing or unreadable integer.
    int forecasts(const QString& k) const { return file().readInteger(QStringLiteral("Forecasts"), k, -99); }

    // Deletes what the main window's box (or the dialog's) has selected, as its command does.
    bool deleteSelected(CityList::Origin origin, const FakeBox& box)
    {
        // Passes the box's text and position together, as the delete command does.
        return DeleteCity(origin, box.selectedCityText(), box.selectedCity());
    }

    TestDataFolder data;
    QObject views; // the fakes' bindings end with the test
    FakeBox mainBox;
    FakeTray tray;
    FakePrompts prompts;
    int updates = 0;
    int changes = 0;
};

// --- First run ---------------------------------------------------------------------------------

TEST_F(CityListTest, FirstRunCancelledGivesDallas)
{
    struct Case
    {
        const char* name;
        QByteArray content; // empty name: no file at all
        bool writeFile;
    };
    const std::vector<Case> cases = {
        {"missing file", {}, false},
        {"empty file", "", true},
        {"total zero", "[Forecasts]\r\nTotal=0\r\n", true},
        {"total negative", "[Forecasts]\r\nTotal=-2\r\n", true},
        {"total not a number", "[Forecasts]\r\nTotal=abc\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's folder, so each removes the file first.
        QFile::remove(CityList::FileName());
        if (c.writeFile)
            data.writeFile(QStringLiteral("weatherdata.ini"), c.content);
        // A fresh FakePrompts has no scripted searches, so the search cancels, and searchAgain
        // false answers the no-city question with No.
        prompts = FakePrompts();
        // Clearing the flag each round means the check below sees it set by this load.
        CityList::ClearNewInstallation();

        LoadCityList();

        EXPECT_EQ(prompts.messages,
                  QStringList{QStringLiteral(
                      "New Installation Detected\n\nPlease Enter your City on the following Screen\n")});
        EXPECT_EQ(prompts.searches, 1);
        EXPECT_EQ(prompts.loadingClosed, 1);
        EXPECT_TRUE(CityList::NewInstallation());
        EXPECT_EQ(forecasts(QStringLiteral("Total")), 1);
        EXPECT_EQ(forecasts(QStringLiteral("LastIdx")), 0);
        EXPECT_EQ(forecasts(QStringLiteral("CIdx")), 0);
        EXPECT_EQ(key(QStringLiteral("Forecast0"), QStringLiteral("City")), QStringLiteral("Dallas,TX"));
        EXPECT_EQ(key(QStringLiteral("Forecast0"), QStringLiteral("Site")), QStringLiteral("FWD"));
        EXPECT_EQ(key(QStringLiteral("Forecast0"), QStringLiteral("Zone")), QStringLiteral("KDAL"));
        EXPECT_EQ(key(QStringLiteral("Forecast0"), QStringLiteral("NoaaCity")), QStringLiteral("Dallas,TX"));
        EXPECT_EQ(key(QStringLiteral("Forecast0"), QStringLiteral("SunCity")), QStringLiteral("Dallas,TX"));
        // The default city is written with an empty Radar rather than without the key.
        EXPECT_EQ(key(QStringLiteral("Forecast0"), QStringLiteral("Radar")), QString());
        EXPECT_EQ(key(QStringLiteral("Forecast0"), QStringLiteral("CityCode")), CityList::DefaultCityCode());
        EXPECT_EQ(mainBox.items, QStringList{QStringLiteral("Dallas,TX")});
        EXPECT_EQ(mainBox.selected, 0);
        EXPECT_EQ(CurrentCity.City, QStringLiteral("Dallas,TX"));
        EXPECT_EQ(CurrentCity.CityCode, CityList::DefaultCityCode());
    }
}

TEST_F(CityListTest, DefaultCityAddressIsDallasOnTheForecastHost)
{
    EXPECT_EQ(CityList::DefaultCityCode(),
              QStringLiteral("https://forecast.weather.gov/MapClick.php?lat=32.7767&lon=-96.7652"));
    data.writeFile(QStringLiteral("settings.ini"), "[Services]\r\nForecast=http://127.0.0.1:8080/\r\n");
    EXPECT_EQ(CityList::DefaultCityCode(),
              QStringLiteral("http://127.0.0.1:8080/MapClick.php?lat=32.7767&lon=-96.7652"));
    EXPECT_TRUE(CityList::DefaultRadarAddress().endsWith(QStringLiteral("/noaa/noaa.gif")));
}

TEST_F(CityListTest, FirstRunAcceptedSearchBecomesRecordZero)
{
    prompts.searchAccepts = {true};
    prompts.nextResult = seattle();
    // An accepted first search writes every field of the result into Forecast0 and makes it the
    // current city.
    LoadCityList();

    const CityRecord r = seattle();
    EXPECT_EQ(key(QStringLiteral("Forecast0"), QStringLiteral("City")), r.City);
    EXPECT_EQ(key(QStringLiteral("Forecast0"), QStringLiteral("CityCode")), r.CityCode);
    EXPECT_EQ(key(QStringLiteral("Forecast0"), QStringLiteral("Radar")), r.Radar);
    EXPECT_EQ(key(QStringLiteral("Forecast0"), QStringLiteral("Site")), r.Site);
    EXPECT_EQ(key(QStringLiteral("Forecast0"), QStringLiteral("NoaaCity")), r.NoaaCity);
    EXPECT_EQ(key(QStringLiteral("Forecast0"), QStringLiteral("Zone")), r.Zone);
    EXPECT_EQ(key(QStringLiteral("Forecast0"), QStringLiteral("SunCity")), r.SunCity);
    EXPECT_EQ(forecasts(QStringLiteral("Total")), 1);
    EXPECT_EQ(CurrentCity.City, QStringLiteral("Home"));
    // The record's Radar also reaches Options.CityRadar.
    EXPECT_EQ(Options.CityRadar, r.Radar);
}

// A cancelled first search says what is missing and offers the search again, as often as the
// user says Yes; No takes the default city.
TEST_F(CityListTest, FirstRunCancelOffersTheSearchAgain)
{
    struct Case
    {
        const char* name;
        std::vector<bool> searchAccepts;
        bool searchAgain;
        int searches;
        int questions;
        const char* city;
    };
    // For "yes, then found", the first search cancels and Yes is answered, the second cancels and
    // Yes again, and the third is accepted: 3 searches, 2 questions. "found at once" asks nothing.
    const Case cases[] = {
        {.name = "no",
         .searchAccepts = {false},
         .searchAgain = false,
         .searches = 1,
         .questions = 1,
         .city = "Dallas,TX"},
        {.name = "yes, then found",
         .searchAccepts = {false, false, true},
         .searchAgain = true,
         .searches = 3,
         .questions = 2,
         .city = "Home"},
        {.name = "found at once",
         .searchAccepts = {true},
         .searchAgain = true,
         .searches = 1,
         .questions = 0,
         .city = "Home"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(CityList::FileName());
        prompts = FakePrompts();
        prompts.searchAccepts = c.searchAccepts;
        prompts.searchAgain = c.searchAgain;
        prompts.nextResult = seattle();
        CityList::ClearNewInstallation();

        LoadCityList();

        EXPECT_EQ(prompts.searches, c.searches);
        EXPECT_EQ(prompts.questions.size(), c.questions);
        // Every question asked must be the no-city question.
        EXPECT_EQ(prompts.questions.count(CityList::NoCityQuestion()), c.questions);
        EXPECT_EQ(key(QStringLiteral("Forecast0"), QStringLiteral("City")), QLatin1String(c.city));
        EXPECT_EQ(forecasts(QStringLiteral("Total")), 1);
    }
    EXPECT_TRUE(CityList::NoCityQuestion().contains(QLatin1String("Dallas,TX")))
        << "the question names the city that No gives";
}

TEST_F(CityListTest, FirstRunSearchOkButWithoutAddressIsRejected)
{
    prompts.searchAccepts = {true};
    prompts.nextResult = seattle();
    // A result without a CityCode is treated as a cancel. searchAgain is false, so the default
    // city follows.
    prompts.nextResult.CityCode.clear();
    LoadCityList();
    EXPECT_EQ(key(QStringLiteral("Forecast0"), QStringLiteral("City")), QStringLiteral("Dallas,TX"));
}

TEST_F(CityListTest, HeadlessFirstRunWritesDefaultCity)
{
    // Dropping the hooks leaves the load without prompts. It still writes the default city and
    // marks a new installation.
    CityList::ResetHooks();
    LoadCityList();
    EXPECT_EQ(forecasts(QStringLiteral("Total")), 1);
    EXPECT_EQ(CurrentCity.City, QStringLiteral("Dallas,TX"));
    EXPECT_TRUE(CityList::NewInstallation());
}

TEST_F(CityListTest, ExistingListShowsNoFirstRunMessage)
{
    writeList({QStringLiteral("Austin")});
    LoadCityList();
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(prompts.searches, 0);
    EXPECT_FALSE(CityList::NewInstallation());
}

// --- Boxes, menu and the choice of the current city ----------------------------------------------

TEST_F(CityListTest, MainBoxIsSortedAndChoosingZionStoresRecordAndPosition)
{
    // LastIdx 1 makes Austin, record 1, current, and CIdx 0 selects the first box position.
    writeList({QStringLiteral("Zion"), QStringLiteral("Austin"), QStringLiteral("Miami")}, 1, 0);
    LoadCityList();
    EXPECT_EQ(mainBox.items,
              (QStringList{QStringLiteral("Austin"), QStringLiteral("Miami"), QStringLiteral("Zion")}));
    EXPECT_EQ(mainBox.selected, 0);
    ASSERT_EQ(tray.entries.size(), 3u);
    EXPECT_EQ(tray.entries[0], std::make_pair(QStringLiteral("Austin"), 1));
    EXPECT_EQ(tray.entries[2], std::make_pair(QStringLiteral("Zion"), 3));
    EXPECT_EQ(CurrentCity.City, QStringLiteral("Austin"));

    mainBox.selectCity(2);
    // Choosing box position 2 stores Zion's record index 0 as LastIdx and the position 2 as CIdx,
    // and emits currentCityChosen once.
    SelectCityByName(mainBox.selectedCityText(), mainBox.selectedCity());
    EXPECT_EQ(forecasts(QStringLiteral("LastIdx")), 0);
    EXPECT_EQ(forecasts(QStringLiteral("CIdx")), 2);
    EXPECT_EQ(CurrentCity.City, QStringLiteral("Zion"));
    EXPECT_EQ(CurrentCity.CityCode, QStringLiteral("code0"));
    EXPECT_EQ(mainBox.selected, 2);
    EXPECT_EQ(updates, 1);
}

TEST_F(CityListTest, HugeTotalCountsOnlyTheRecordsThatExist)
{
    writeList({QStringLiteral("Zion"), QStringLiteral("Austin")});
    IniFile ini = file();
    // The stored Total far exceeds the two records, which are all that is counted.
    ini.writeInteger(QStringLiteral("Forecasts"), QStringLiteral("Total"), 2000000000);
    ASSERT_TRUE(ini.updateFile());

    LoadCityList();
    EXPECT_EQ(mainBox.items, (QStringList{QStringLiteral("Austin"), QStringLiteral("Zion")}));
    EXPECT_EQ(tray.entries.size(), 2u);
    // Choosing and adding go on from the records that are there.
    mainBox.selectCity(1);
    SelectCityByName(mainBox.selectedCityText(), mainBox.selectedCity());
    EXPECT_EQ(CurrentCity.City, QStringLiteral("Zion"));
    prompts.searchAccepts = {true};
    prompts.nextResult = seattle();
    // The new record goes after the two that exist: Forecast2, with Total 3.
    EXPECT_TRUE(AddCity());
    EXPECT_EQ(forecasts(QStringLiteral("Total")), 3);
    EXPECT_EQ(key(QStringLiteral("Forecast2"), QStringLiteral("City")), QStringLiteral("Home"));
}

TEST_F(CityListTest, TrayMenuIsFilledOnlyWhenEmptyAndRefilledOnReload)
{
    writeList({QStringLiteral("Zion"), QStringLiteral("Austin")});
    LoadCityList();
    IniFile ini = file();
    ini.writeString(QStringLiteral("Forecast1"), QStringLiteral("City"), QStringLiteral("Boston"));
    ini.updateFile();
    // The tray already has entries, so a second load leaves it as it was.
    LoadCityList();
    EXPECT_EQ(tray.entries[0].first, QStringLiteral("Austin")); // kept as it was
    // A reload clears the tray and refills it from the file, where Boston now sorts before Zion.
    ReloadCityList();
    EXPECT_EQ(tray.entries.size(), 2u);
    EXPECT_EQ(tray.entries[0].first, QStringLiteral("Boston"));
}

TEST_F(CityListTest, SortingIgnoresCaseAndKeepsEqualNamesInRecordOrder)
{
    // The sort ignores case and is stable: "boise" stays ahead of "Boise" because it comes first
    // in the input.
    EXPECT_EQ(CityList::SortedCityNames({QStringLiteral("miami"), QStringLiteral("Austin"),
                                         QStringLiteral("boise"), QStringLiteral("Boise")}),
              (QStringList{QStringLiteral("Austin"), QStringLiteral("boise"), QStringLiteral("Boise"),
                           QStringLiteral("miami")}));
}

TEST_F(CityListTest, SelectByNameWithoutMatchStillReloadsAndUpdates)
{
    writeList({QStringLiteral("Zion"), QStringLiteral("Austin")}, 1, 0);
    // No list was loaded and no record is named "Nowhere". LastIdx and CIdx stay as written, yet
    // the choice is still signalled once.
    SelectCityByName(QStringLiteral("Nowhere"), 1);
    EXPECT_EQ(forecasts(QStringLiteral("LastIdx")), 1);
    EXPECT_EQ(forecasts(QStringLiteral("CIdx")), 0);
    EXPECT_EQ(updates, 1);
}

TEST_F(CityListTest, SelectByNameOnEmptyListDoesNothing)
{
    // With no list there is nothing to choose: no signal, and no file is created.
    SelectCityByName(QStringLiteral("Zion"), 0);
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(QFile::exists(CityList::FileName()));
}

TEST_F(CityListTest, SelectByIndexStoresRecordAndSortedPosition)
{
    writeList({QStringLiteral("Zion"), QStringLiteral("Austin"), QStringLiteral("Miami")});
    // Record 2 is Miami. CIdx 1 is Miami's position in the sorted box (Austin, Miami, Zion), and
    // the box selects it.
    SelectCityByIndex(2);
    EXPECT_EQ(forecasts(QStringLiteral("LastIdx")), 2);
    EXPECT_EQ(forecasts(QStringLiteral("CIdx")), 1);
    EXPECT_EQ(CurrentCity.City, QStringLiteral("Miami"));
    EXPECT_EQ(mainBox.selectedCityText(), QStringLiteral("Miami"));
    EXPECT_EQ(updates, 1);

    // -1 and 3, which equals Total, are both out of range: neither changes LastIdx or emits a
    // signal.
    for (int bad : {-1, 3}) {
        SelectCityByIndex(bad);
        EXPECT_EQ(forecasts(QStringLiteral("LastIdx")), 2) << bad;
    }
    EXPECT_EQ(updates, 1);
}

// --- Record defaults ------------------------------------------------------------------------------

TEST_F(CityListTest, MissingKeysReadAsDefaults)
{
    data.writeFile(QStringLiteral("weatherdata.ini"),
                   "[Forecasts]\r\nTotal=1\r\n[Forecast0]\r\nCity=Tulsa\r\nRadar=http://img/tulsa.gif\r\n");
    // A SunCity set before the load, to show which missing keys keep the earlier value.
    CurrentCity.SunCity = QStringLiteral("Fresno, CA");
    LoadCityList();
    EXPECT_EQ(CurrentCity.City, QStringLiteral("Tulsa"));
    // The missing keys fall back to the defaults: the Dallas address, FWD and KDAL. NoaaCity falls
    // back to the record's own City, and SunCity keeps the earlier value.
    EXPECT_EQ(CurrentCity.CityCode, CityList::DefaultCityCode());
    EXPECT_EQ(CurrentCity.Site, QStringLiteral("FWD"));
    EXPECT_EQ(CurrentCity.Zone, QStringLiteral("KDAL"));
    EXPECT_EQ(CurrentCity.NoaaCity, QStringLiteral("Tulsa"));
    EXPECT_EQ(CurrentCity.SunCity, QStringLiteral("Fresno, CA"));
    // A linked image needs both an address and a caption; this one has no caption.
    EXPECT_EQ(Options.CityRadar, QStringLiteral("http://img/tulsa.gif"));
    EXPECT_EQ(Options.CityImageName, QString());
    EXPECT_TRUE(CurrentCity.Radar.isEmpty());
}

TEST_F(CityListTest, RecordWithoutAnythingReadsAsDallas)
{
    // There is no Forecast0 section, and LastIdx 5 is past Total 1. The current city still reads
    // as Dallas with the default radar.
    data.writeFile(QStringLiteral("weatherdata.ini"), "[Forecasts]\r\nTotal=1\r\nLastIdx=5\r\n");
    LoadCityList();
    EXPECT_EQ(CurrentCity.City, QStringLiteral("Dallas,TX"));
    EXPECT_EQ(CurrentCity.NoaaCity, QStringLiteral("Dallas,TX"));
    EXPECT_EQ(Options.CityRadar, CityList::DefaultRadarAddress());
    EXPECT_EQ(mainBox.items, QStringList{QString()}); // a missing City adds an empty entry
}

TEST_F(CityListTest, SunCityIsCarriedOverFromThePreviousCity)
{
    data.writeFile(QStringLiteral("weatherdata.ini"), "[Forecasts]\r\nTotal=2\r\nLastIdx=0\r\n"
                                                      "[Forecast0]\r\nCity=Fresno\r\nSunCity=Fresno, CA\r\n"
                                                      "[Forecast1]\r\nCity=Clovis\r\n");
    LoadCityList();
    EXPECT_EQ(CurrentCity.SunCity, QStringLiteral("Fresno, CA"));
    // Clovis has no SunCity, so the value from Fresno stays.
    SelectCityByIndex(1);
    EXPECT_EQ(CurrentCity.City, QStringLiteral("Clovis"));
    EXPECT_EQ(CurrentCity.SunCity, QStringLiteral("Fresno, CA"));
}

// --- Adding ---------------------------------------------------------------------------------------

TEST_F(CityListTest, AddAppendsAcceptedResultAndCancelKeepsTheDialogBoxInStep)
{
    FakeBox dialog;
    // The dialog's boxes are bound alongside the main box and tray from SetUp.
    CityListModel::Instance().bindSettingsBoxes(&dialog, &views);
    writeList({QStringLiteral("Zion"), QStringLiteral("Austin")}, 1, 0);

    prompts.searchAccepts = {true, false};
    prompts.nextResult = seattle();
    // The accepted search is appended as Forecast2. The dialog lists records in file order with
    // LastIdx selected and alerts in the same order, while the main box is sorted.
    EXPECT_TRUE(AddCity());
    EXPECT_EQ(forecasts(QStringLiteral("Total")), 3);
    EXPECT_EQ(key(QStringLiteral("Forecast2"), QStringLiteral("City")), QStringLiteral("Home"));
    EXPECT_EQ(key(QStringLiteral("Forecast2"), QStringLiteral("Zone")), QStringLiteral("KBFI"));
    EXPECT_EQ(dialog.items,
              (QStringList{QStringLiteral("Zion"), QStringLiteral("Austin"), QStringLiteral("Home")}));
    EXPECT_EQ(dialog.selected, 1); // LastIdx
    EXPECT_EQ(dialog.alertItems, dialog.items);
    EXPECT_EQ(mainBox.items,
              (QStringList{QStringLiteral("Austin"), QStringLiteral("Home"), QStringLiteral("Zion")}));
    EXPECT_EQ(tray.entries.size(), 3u);

    // The second scripted search cancels. Nothing is appended, the dialog keeps 3 entries and
    // LastIdx stays 1.
    EXPECT_FALSE(AddCity());
    EXPECT_EQ(forecasts(QStringLiteral("Total")), 3);
    EXPECT_EQ(dialog.items.size(), 3);
    EXPECT_EQ(forecasts(QStringLiteral("LastIdx")), 1);
}

TEST_F(CityListTest, CancelledAddOnEmptyListWritesDefaultCity)
{
    data.writeFile(QStringLiteral("weatherdata.ini"), "[Forecasts]\r\nTotal=0\r\n");
    // The add is cancelled and reports false, but the reload of an empty list writes the default
    // city, with no second search.
    EXPECT_FALSE(AddCity());
    EXPECT_EQ(forecasts(QStringLiteral("Total")), 1);
    EXPECT_EQ(key(QStringLiteral("Forecast0"), QStringLiteral("City")), QStringLiteral("Dallas,TX"));
    EXPECT_EQ(prompts.searches, 1); // the reload found a city and did not ask again
}

// --- Deleting -------------------------------------------------------------------------------------

TEST_F(CityListTest, DeletingRecordOneOfFourRenumbersTheRest)
{
    writeList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}, 3, 3);
    LoadCityList();
    // Sorted as written, A B C D, so position 1 is B.
    mainBox.selectCity(1); // "B"
    EXPECT_TRUE(deleteSelected(CityList::Origin::MainWindow, mainBox));

    EXPECT_EQ(prompts.questions, QStringList{QStringLiteral("Delete B?")});
    // The records above the deleted one move down one number with all their keys: C becomes
    // Forecast1 with code2, D becomes Forecast2 with sun3. The last section goes, and LastIdx and
    // CIdx return to 0.
    EXPECT_EQ(forecasts(QStringLiteral("Total")), 3);
    EXPECT_EQ(forecasts(QStringLiteral("LastIdx")), 0);
    EXPECT_EQ(forecasts(QStringLiteral("CIdx")), 0);
    const IniFile ini = file();
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("Forecasts"), QStringLiteral("Forecast0"),
                                           QStringLiteral("Forecast1"), QStringLiteral("Forecast2")}));
    EXPECT_EQ(key(QStringLiteral("Forecast0"), QStringLiteral("City")), QStringLiteral("A"));
    EXPECT_EQ(key(QStringLiteral("Forecast1"), QStringLiteral("City")), QStringLiteral("C"));
    EXPECT_EQ(key(QStringLiteral("Forecast1"), QStringLiteral("CityCode")), QStringLiteral("code2"));
    EXPECT_EQ(key(QStringLiteral("Forecast2"), QStringLiteral("City")), QStringLiteral("D"));
    EXPECT_EQ(key(QStringLiteral("Forecast2"), QStringLiteral("SunCity")), QStringLiteral("sun3"));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("Forecast3")));
    // A deletion from the main window emits mainWindowCityDeleted once and makes the first record
    // current.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(mainBox.items, (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")}));
    EXPECT_EQ(CurrentCity.City, QStringLiteral("A"));
}

TEST_F(CityListTest, DeletingADuplicateNameRemovesTheHigherRecord)
{
    writeList({QStringLiteral("Same"), QStringLiteral("Other"), QStringLiteral("Same")});
    LoadCityList();
    // The stable sort puts record 0 ahead of record 2, yet deleting either "Same" removes record
    // 2.
    mainBox.selectCity(1); // box: Other, Same, Same
    ASSERT_EQ(mainBox.selectedCityText(), QStringLiteral("Same"));
    EXPECT_TRUE(deleteSelected(CityList::Origin::MainWindow, mainBox));
    EXPECT_EQ(forecasts(QStringLiteral("Total")), 2);
    EXPECT_EQ(key(QStringLiteral("Forecast0"), QStringLiteral("CityCode")), QStringLiteral("code0"));
    EXPECT_EQ(key(QStringLiteral("Forecast1"), QStringLiteral("City")), QStringLiteral("Other"));
    EXPECT_FALSE(file().sectionExists(QStringLiteral("Forecast2")));
}

TEST_F(CityListTest, AnsweringNoChangesNothing)
{
    writeList({QStringLiteral("A"), QStringLiteral("B")}, 1, 1);
    LoadCityList();
    // The file text is captured so any rewrite at all shows, not just changed keys.
    const QString before = file().toText();
    prompts.answerYes = false;
    // After the load the box selects CIdx 1, so the question is about B, and No leaves file, box
    // and signals untouched.
    EXPECT_FALSE(deleteSelected(CityList::Origin::MainWindow, mainBox));
    EXPECT_EQ(file().toText(), before);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(mainBox.items.size(), 2);
}

// The settings dialog binds its boxes at every show: the list then reaches them once, and the
// main window's bindings, which may share the context object, stay.
TEST_F(CityListTest, ADialogShownTwiceHearsTheListOnce)
{
    FakeBox dialog;
    CityListModel::Instance().bindSettingsBoxes(&dialog, &views);
    // Binding twice must not deliver twice, and the main box bound to the same views object in
    // SetUp must still hear the list.
    CityListModel::Instance().bindSettingsBoxes(&dialog, &views);
    writeList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // The test fills the dialog's box itself, in record order.
    dialog.setCityItems(CityList::CityNames());
    dialog.selectCity(0);
    EXPECT_TRUE(deleteSelected(CityList::Origin::SettingsDialog, dialog));
    EXPECT_EQ(dialog.items, (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
    // The main box was never loaded, yet after the dialog's deletion it holds the new list.
    EXPECT_EQ(mainBox.items, (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
}

TEST_F(CityListTest, DeletingFromTheSettingsDialogLeavesCIdxAndMarksTheDialog)
{
    FakeBox dialog;
    CityListModel::Instance().bindSettingsBoxes(&dialog, &views);
    writeList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, 2, 2);
    dialog.setCityItems(CityList::CityNames());
    dialog.selectCity(2);
    // Deleting from the dialog marks the dialog and refills its boxes, alert box included, with
    // the first entry selected. LastIdx returns to 0 while CIdx keeps its 2, and the main window's
    // deletion signal stays silent.
    EXPECT_TRUE(deleteSelected(CityList::Origin::SettingsDialog, dialog));
    EXPECT_EQ(prompts.questions, QStringList{QStringLiteral("Delete C?")});
    EXPECT_TRUE(dialog.cityDeleted);
    EXPECT_EQ(dialog.items, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(dialog.selected, 0);
    EXPECT_EQ(dialog.alertItems, dialog.items);
    EXPECT_EQ(forecasts(QStringLiteral("LastIdx")), 0);
    EXPECT_EQ(forecasts(QStringLiteral("CIdx")), 2);
    EXPECT_EQ(changes, 0);
}

TEST_F(CityListTest, DeletingTheLastCityStartsTheFirstRunFlow)
{
    writeList({QStringLiteral("Only")});
    LoadCityList();
    mainBox.selectCity(0);
    // Deleting the only city runs the first-run flow. The message and one cancelled search appear,
    // the no-city question is answered No, and the default city is written back.
    EXPECT_TRUE(deleteSelected(CityList::Origin::MainWindow, mainBox));
    EXPECT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.searches, 1);
    EXPECT_EQ(forecasts(QStringLiteral("Total")), 1);
    EXPECT_EQ(key(QStringLiteral("Forecast0"), QStringLiteral("City")), QStringLiteral("Dallas,TX"));
    EXPECT_EQ(mainBox.items, QStringList{QStringLiteral("Dallas,TX")});
}

} // namespace
