// The "Weather Location Search" window under a real display: its controls, a search through the
// window, Save and Cancel, the "Search Parameters" picture, and the city list's Add City through
// the window.
#include "PlacesFixture.h"
#include "SearchSiteDouble.h"

#include "config/CityList.h"
#include "config/IniFile.h"
#include "locations/CityListPrompts.h"
#include "locations/LocationSearch.h"
#include "locations/PlacesTable.h"
#include "locations/PlaceSuggestions.h"
#include "locations/TLocationFrm.h"
#include "locations/TSearchParamsFrm.h"
#include "weather/Http.h"

#include <functional>
#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWebEngineView>

namespace {

// Answers every message box that opens (OK, or the given button) and keeps its text.
class MessageBoxAnswerer
{
public:
    // Polls every 50 ms for a modal message box. A blocking click or LoadCityList runs the box's
    // own event loop, and the timer fires inside that loop, so a test can trigger a box and still
    // return. The timer is a member, so answering stops when the answerer goes out of scope.
    explicit MessageBoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
            // qobject_cast gives null for a modal window that is not a QMessageBox, such as the
            // location window during first run, so such windows are left alone.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The text is recorded before the click, so tests compare the exact sequence of
            // messages shown.
            texts << box->text();
            QAbstractButton* button = box->button(answer);
            // Falls back to the first button when the box lacks the requested one. For example, an
            // answerer built with Yes still closes an OK-only box, so the test does not hang.
            if (!button && !box->buttons().isEmpty())
                button = box->buttons().constFirst();
            if (button)
                button->click();
        });
        m_timer.start(50);
    }
    QStringList texts;

private:
    QTimer m_timer;
};

// sendEvent delivers both events synchronously to the widget itself, so this works without window
// focus. It also returns only after any search the key starts has finished.
void pressEnter(QWidget* widget)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Each test starts from an empty LocationSearchResult and online override 1, and TearDown sets the
// override back to -1. The window's default radar and city-code URLs are checked against
// site.baseUrl().
class LocationWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // LocationSearchResult is a global shared by all tests. SaveWaitsForAFoundPlace seeds it
        // on purpose, so it must be cleared here.
        LocationSearchResult = CityRecord();
        Http::SetOnlineOverride(1);
    }
    void TearDown() override { Http::SetOnlineOverride(-1); }

    SearchSiteDouble site;
};

TEST_F(LocationWindowTest, ControlsAndTexts)
{
    TLocationFrm frm;
    frm.show();
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Weather Location Search"));
    EXPECT_EQ(frm.size(), QSize(465, 401));
    QStringList labels;
    // Labels are matched by containment, so the check does not depend on child order.
    for (const QLabel* l : frm.findChildren<QLabel*>())
        labels << l->text();
    for (const char* text : {"Enter your City,State or US ZipCode and Press the SEARCH button :",
                             "( e.g.  \"Fresno, CA\"  or  \"98311\" or \"Fresno, CA, USA\" )",
                             "Select a City below, then press the save button.",
                             "Friendly Name (Enter anything you like here to identify your location)",
                             "Sunrise/Sunset City,ST (Must be like: \"Fresno, CA\" without the quotes)",
                             "Radar Image (Enter any  image url here or use the default image)"})
        EXPECT_TRUE(labels.contains(QString::fromLatin1(text))) << text;
    EXPECT_EQ(frm.SearchBtn->text(), QStringLiteral("Search"));
    EXPECT_EQ(frm.SaveBtn->text(), QStringLiteral("&Save"));
    EXPECT_EQ(frm.CancelBtn->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(frm.RadarEdit->text(), site.baseUrl() + QStringLiteral("/noaa/noaa.gif"));
    ASSERT_NE(frm.Browser, nullptr);
    EXPECT_EQ(frm.Browser->size(), QSize(1, 1));

    // The browser exists only while the window is shown.
    frm.hide();
    // A hide destroys the view and nulls the pointer, so code must not keep Browser across a hide.
    EXPECT_EQ(frm.Browser, nullptr);
}

TEST_F(LocationWindowTest, SearchAndSave)
{
    TLocationFrm frm;
    frm.show();
    frm.SearchEdit->setText(QStringLiteral("Seattle, WA"));
    frm.SearchBtn->click(); // returns when the search is over
    ASSERT_EQ(frm.ResultList->count(), 1);
    EXPECT_EQ(frm.ResultList->item(0)->text(), QStringLiteral("Seattle, WA"));
    EXPECT_EQ(frm.FriendlyEdit->text(), QStringLiteral("Seattle, WA"));
    // After the search the busy state is undone: the button is enabled again and no override
    // cursor is left.
    EXPECT_TRUE(frm.SearchBtn->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The friendly name becomes the record's City ("Home"), while CityCode still carries the found
    // lat/lon URL.
    frm.FriendlyEdit->setText(QStringLiteral("Home"));
    frm.SunCityEdit->setText(QStringLiteral("Seattle, WA"));
    frm.SaveBtn->click();
    EXPECT_EQ(frm.result(), QDialog::Accepted);
    EXPECT_FALSE(frm.isVisible());
    EXPECT_EQ(LocationSearchResult.City, QStringLiteral("Home"));
    EXPECT_EQ(LocationSearchResult.SunCity, QStringLiteral("Seattle, WA"));
    EXPECT_EQ(LocationSearchResult.Radar, site.baseUrl() + QStringLiteral("/noaa/noaa.gif"));
    EXPECT_EQ(LocationSearchResult.CityCode,
              site.baseUrl() + QStringLiteral("/MapClick.php?lat=47.6&lon=-122.3"));
    EXPECT_TRUE(CityList::IsSearchResultAccepted(frm.result() == QDialog::Accepted));
}

TEST_F(LocationWindowTest, EnterSearchesAndCancelRejects)
{
    TLocationFrm frm;
    frm.show();
    frm.SearchEdit->setText(QStringLiteral("Seattle, WA"));
    pressEnter(frm.SearchEdit);
    EXPECT_TRUE(frm.isVisible()); // Enter does not press Save
    EXPECT_EQ(frm.ResultList->count(), 1);
    // Exactly one request reaches the site, so Enter starts the search once and does not trigger a
    // second action.
    EXPECT_EQ(site.searches().size(), 1);

    frm.CancelBtn->click();
    EXPECT_EQ(frm.result(), QDialog::Rejected);
    // Cancel leaves the global filled, so callers must decide by IsSearchResultAccepted and not by
    // an empty CityCode.
    EXPECT_FALSE(LocationSearchResult.CityCode.isEmpty()); // the fields stay filled
    EXPECT_FALSE(CityList::IsSearchResultAccepted(frm.result() == QDialog::Accepted));
}

TEST_F(LocationWindowTest, FailureIsShownInAMessageBox)
{
    site.removeForm();
    TLocationFrm frm;
    // A wait of zero makes the failed search report at once instead of waiting for a result.
    frm.search()->setResultWaitSeconds(0);
    frm.show();
    frm.SearchEdit->setText(QStringLiteral("Seattle, WA"));
    // Created before the click because the click blocks inside the message box's modal loop.
    MessageBoxAnswerer answerer;
    frm.SearchBtn->click();
    EXPECT_EQ(answerer.texts, QStringList{QStringLiteral("Cannot Find Location..")});
    EXPECT_EQ(frm.ResultList->count(), 0);
    EXPECT_TRUE(frm.SearchBtn->isEnabled());
}

// Typing offers the table's places; with the site dead, the chosen place is found all the same.
TEST_F(LocationWindowTest, SuggestsWhileTypingAndFindsOfflineThroughTheTable)
{
    QTemporaryDir tableDir;
    PlacesTable places;
    ASSERT_TRUE(places.load(WriteSmallPlacesTable(tableDir.path())));
    // The Forecast service points at a refused address, so the site lookup fails. updateFile
    // writes the setting to disk before the window is constructed.
    IniFile settings(site.data.path() + QStringLiteral("settings.ini"));
    settings.writeString(QStringLiteral("Services"), QStringLiteral("Forecast"),
                         LoopbackHttpServer::refusedBaseUrl());
    settings.updateFile();

    TLocationFrm frm;
    frm.search()->setResultWaitSeconds(0);
    // The search and the suggestions share the stack table. It is declared before frm, so it is
    // destroyed after the window.
    frm.search()->setPlacesTable(&places);
    frm.suggestions()->setPlacesTable(&places);
    frm.show();
    frm.SearchEdit->setFocus();
    for (const QChar c : QStringLiteral("Sprin")) {
        // Key events with code 0 and the character as text go through the line edit's own typing
        // path, unlike setText.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(frm.SearchEdit, &key);
    }
    EXPECT_EQ(frm.SearchEdit->text(), QStringLiteral("Sprin"));
    // The entries follow the size figures: MO 166810, MA 154341, IL 116565, OR 62256. Each entry
    // shows its ZIP after two blanks.
    EXPECT_EQ(
        frm.suggestions()->shownTexts(),
        (QStringList{QStringLiteral("Springfield, MO  65801"), QStringLiteral("Springfield, MA  01144"),
                     QStringLiteral("Springfield, IL  62701"), QStringLiteral("Springfield, OR  97477")}));
    QAbstractItemView* popup = frm.suggestions()->completer()->popup();
    EXPECT_TRUE(popup->isVisible());

    // Down twice and Enter picks the second entry: the box holds the text the site understands.
    for (int key : {Qt::Key_Down, Qt::Key_Down}) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(popup, &down);
    }
    MessageBoxAnswerer answerer;
    pressEnter(popup); // chooses the entry and searches for it
    EXPECT_EQ(frm.SearchEdit->text(), QStringLiteral("Springfield, MA"));
    EXPECT_FALSE(popup->isVisible());
    ASSERT_EQ(frm.ResultList->count(), 1);
    EXPECT_EQ(frm.ResultList->item(0)->text(), QStringLiteral("Springfield, MA"));
    EXPECT_EQ(frm.FriendlyEdit->text(), QStringLiteral("Springfield, MA"));
    EXPECT_EQ(frm.SunCityEdit->text(), QStringLiteral("Springfield, MA")) << "the place fills it";
    EXPECT_TRUE(frm.SaveBtn->isEnabled());
    // Joining the texts puts any unexpected message into the failure output.
    EXPECT_TRUE(answerer.texts.isEmpty()) << answerer.texts.join(u'|').toStdString();
    // The coordinates are the table's MA row (42.1015, -72.5898). With the site refused, the city
    // code is built from the table.
    EXPECT_TRUE(
        LocationSearchResult.CityCode.endsWith(QStringLiteral("/MapClick.php?lat=42.1015&lon=-72.5898")));

    // A ZIP prefix lists ZIPs; choosing one puts the ZIP alone into the box.
    frm.SearchEdit->clear();
    for (const QChar c : QStringLiteral("937")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(frm.SearchEdit, &key);
    }
    // ZIP entries come in ZIP order (93701, 93721, 93722) and show the ZIP first. value(1) gives
    // an empty string if fewer entries appear, so the check fails without crashing.
    EXPECT_EQ(frm.suggestions()->shownTexts().value(1), QStringLiteral("93721  Fresno, CA"));
}

TEST_F(LocationWindowTest, SaveWaitsForAFoundPlace)
{
    // A leftover code with empty lat/lon must not enable Save on its own.
    LocationSearchResult.CityCode = QStringLiteral("http://left.over/MapClick.php?lat=&lon=");
    TLocationFrm frm;
    frm.search()->setResultWaitSeconds(0);
    frm.show();
    EXPECT_FALSE(frm.SaveBtn->isEnabled());
    // QAbstractButton::click does nothing on a disabled button, so this checks the window stays
    // open and the result is not Accepted.
    frm.SaveBtn->click();
    EXPECT_TRUE(frm.isVisible()) << "Save without a place must not close the window";
    EXPECT_NE(frm.result(), QDialog::Accepted);

    // The site answers without a place: a word for the user, still nothing to save.
    site.setAnswer(QStringLiteral("/notfound.html"));
    site.server.route(QStringLiteral("/notfound.html"),
                      LoopbackResponse::text("<html><body>Location not found</body></html>", "text/html"));
    frm.SearchEdit->setText(QStringLiteral("Atlantis, XX"));
    {
        MessageBoxAnswerer answerer;
        frm.SearchBtn->click();
        EXPECT_EQ(answerer.texts, QStringList{QStringLiteral("No place found for \"Atlantis, XX\"")});
    }
    EXPECT_FALSE(frm.SaveBtn->isEnabled());

    site.setAnswer(QString::fromLatin1(kSeattleAnswer));
    frm.SearchEdit->setText(QStringLiteral("Seattle, WA"));
    frm.SearchBtn->click();
    EXPECT_TRUE(frm.SaveBtn->isEnabled());
    // A successful search selects row 0, and that selection is what enables Save.
    EXPECT_EQ(frm.ResultList->currentRow(), 0) << "the found place is the chosen one";
    frm.SaveBtn->click();
    EXPECT_EQ(frm.result(), QDialog::Accepted);
    EXPECT_EQ(LocationSearchResult.City, QStringLiteral("Seattle, WA"));
}

TEST_F(LocationWindowTest, TabFollowsTheLayoutFromTheSearchBox)
{
    TLocationFrm frm;
    frm.show();
    frm.activateWindow();
    QApplication::setActiveWindow(&frm); // no window manager hands out the focus under Xvfb
    // Waits up to 100 rounds of about 40 ms for some widget to get focus.
    for (int i = 0; i < 100 && !QApplication::focusWidget(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    const auto focused = [&] {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QStringLiteral("(none)");
    };
    QStringList order{focused()};
    // Six Tabs from the search box give seven names. Each Tab goes to the focused widget, or to
    // the window when nothing has focus.
    for (int i = 0; i < 6; ++i) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : &frm, &tab);
        order << focused();
    }
    // Save is disabled until a place is found, so Tab passes over it.
    EXPECT_EQ(order, (QStringList{"SearchEdit", "SearchBtn", "ResultList", "FriendlyEdit", "SunCityEdit",
                                  "RadarEdit", "CancelBtn"}));
}

TEST_F(LocationWindowTest, ExamplesLineOpensTheSearchParametersPicture)
{
    TLocationFrm frm;
    frm.show();
    // Press and release are sent straight to Label2 at local (5,5), with the matching global
    // position. The release carries NoButton because no button is held after it.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), frm.Label2->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), frm.Label2->mapToGlobal(QPointF(5, 5)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(frm.Label2, &press);
    QApplication::sendEvent(frm.Label2, &release);
    // The parameters window exists only after the click, hence the null check before use.
    TSearchParamsFrm* params = frm.searchParamsWindow();
    ASSERT_NE(params, nullptr);
    EXPECT_TRUE(params->isVisible());
    EXPECT_EQ(params->windowTitle(), QStringLiteral("Search Parameters"));
    const QPixmap picture = params->picture()->pixmap();
    ASSERT_FALSE(picture.isNull());
    EXPECT_GE(picture.width(), 400);
    // Drawn, not blank: the picture's header band is dark blue.
    const QImage image = picture.toImage();
    EXPECT_EQ(image.pixelColor(image.width() / 2, 5), QColor(0x1d, 0x4f, 0x91));
}

// The city list's Add City with the real window: the first run's search through the window
// becomes record 0.
TEST_F(LocationWindowTest, FirstRunSearchThroughTheWindowBecomesTheFirstCity)
{
    // Hooks are reset before and after, so the prompts pointer to this stack object does not
    // outlive the test.
    CityList::ResetHooks();
    CityListPrompts prompts;
    CityList::SetPrompts(&prompts);
    MessageBoxAnswerer answerer;

    // Once the window is up, search and save as a user would.
    QTimer driver;
    bool driven = false;
    // LoadCityList blocks in modal loops, first the message box and then the window, so the timer
    // drives the window from inside them. driven is set before acting because the blocking Search
    // click re-enters the event loop and the timer fires again meanwhile.
    QObject::connect(&driver, &QTimer::timeout, [&] {
        TLocationFrm* frm = prompts.locationWindow();
        if (driven || !frm->isVisible())
            return;
        driven = true;
        frm->SearchEdit->setText(QStringLiteral("Seattle, WA"));
        frm->SearchBtn->click();
        frm->SunCityEdit->setText(QStringLiteral("Seattle, WA"));
        frm->SaveBtn->click();
    });
    driver.start(50);

    // Returns only after the first-run dialogs have closed, so the file and CurrentCity can be
    // checked right after.
    LoadCityList();
    CityList::ResetHooks();

    EXPECT_EQ(answerer.texts,
              QStringList{QStringLiteral(
                  "New Installation Detected\n\nPlease Enter your City on the following Screen\n")});
    const IniFile ini(CityList::FileName());
    // The single saved search becomes record 0 and the only one.
    EXPECT_EQ(ini.readInteger(QStringLiteral("Forecasts"), QStringLiteral("Total"), 0), 1);
    EXPECT_EQ(ini.readString(QStringLiteral("Forecast0"), QStringLiteral("City"), QString()),
              QStringLiteral("Seattle, WA"));
    EXPECT_EQ(ini.readString(QStringLiteral("Forecast0"), QStringLiteral("SunCity"), QString()),
              QStringLiteral("Seattle, WA"));
    EXPECT_EQ(ini.readString(QStringLiteral("Forecast0"), QStringLiteral("Site"), QString()),
              QStringLiteral("PQR"));
    EXPECT_EQ(ini.readString(QStringLiteral("Forecast0"), QStringLiteral("CityCode"), QString()),
              site.baseUrl() + QStringLiteral("/MapClick.php?lat=47.6&lon=-122.3"));
    // The first city also becomes the current one.
    EXPECT_EQ(CurrentCity.City, QStringLiteral("Seattle, WA"));
}

// Cancel in the first-run window says what is missing and offers the search again; the second
// window's place becomes the first city.
TEST_F(LocationWindowTest, FirstRunCancelAsksAndSearchesAgain)
{
    CityList::ResetHooks();
    CityListPrompts prompts;
    CityList::SetPrompts(&prompts);
    // Yes answers the no-city question, so the search window opens a second time.
    MessageBoxAnswerer answerer(QMessageBox::Yes);

    QTimer driver;
    int shown = 0;
    bool visible = false;
    // Only hidden-to-visible changes count as a showing, so the same window object shown twice
    // gives shown == 2.
    QObject::connect(&driver, &QTimer::timeout, [&] {
        TLocationFrm* frm = prompts.locationWindow();
        if (frm->isVisible() == visible)
            return;
        visible = frm->isVisible();
        if (!visible)
            return;
        if (++shown == 1) {
            frm->CancelBtn->click();
            return;
        }
        // On the second showing SunCityEdit is not set by hand, yet the file gets "Seattle, WA",
        // so the found place fills it.
        frm->SearchEdit->setText(QStringLiteral("Seattle, WA"));
        frm->SearchBtn->click();
        frm->SaveBtn->click();
    });
    driver.start(50);

    LoadCityList();
    CityList::ResetHooks();

    EXPECT_EQ(shown, 2);
    // The messages arrive in order: the new-installation notice, then the no-city question after
    // Cancel.
    EXPECT_EQ(
        answerer.texts,
        (QStringList{
            QStringLiteral("New Installation Detected\n\nPlease Enter your City on the following Screen\n"),
            CityList::NoCityQuestion()}));
    const IniFile ini(CityList::FileName());
    EXPECT_EQ(ini.readString(QStringLiteral("Forecast0"), QStringLiteral("City"), QString()),
              QStringLiteral("Seattle, WA"));
    EXPECT_EQ(ini.readString(QStringLiteral("Forecast0"), QStringLiteral("SunCity"), QString()),
              QStringLiteral("Seattle, WA"));
}

} // namespace
