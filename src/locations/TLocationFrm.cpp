/*
 * Builds the location search dialog in code and hands the searching to LocationSearch, created
 * with the dialog, which the Search button and Enter both start. A 1 x 1 web view shows
 * LocationSearch's page only while the window is visible: showing creates it, and hiding aborts
 * any search, destroys the view, releases the page and restores the cursor. Save is enabled only
 * while the result list holds a row, and saving stores the result through LocationSearch before
 * the dialog closes with accept.
 */
#include "locations/TLocationFrm.h"

#include "base/PlainMessageBox.h"
#include "config/CityList.h"
#include "locations/LocationSearch.h"
#include "locations/PlaceSuggestions.h"
#include "locations/SearchDriverPage.h"
#include "locations/TSearchParamsFrm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

// Word wrap lets a long caption fold onto more lines, so it does not force the fixed-size window
// wider.
QLabel* captionLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// m_search has the dialog as its Qt parent and is deleted with it; the destructor aborts it first.
TLocationFrm::TLocationFrm(QWidget* parent) : QDialog(parent), m_search(new LocationSearch(this, this))
{
    setWindowTitle(QStringLiteral("Weather Location Search"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(4);

    layout->addWidget(captionLabel(
        QStringLiteral("Enter your City,State or US ZipCode and Press the SEARCH button :"), this));
    // Label2 also serves as a link: the event filter turns a left-button release on it into
    // Label2Click, which opens the search parameters window.
    Label2 =
        new QLabel(QStringLiteral("( e.g.  \"Fresno, CA\"  or  \"98311\" or \"Fresno, CA, USA\" )"), this);
    colourExampleLine();
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->setToolTip(QStringLiteral("Search Parameters"));
    Label2->installEventFilter(this);
    layout->addWidget(Label2);

    auto* searchRow = new QHBoxLayout;
    SearchEdit = new QLineEdit(this);
    SearchEdit->setAccessibleName(QStringLiteral("City, state or ZIP code"));
    SearchBtn = new QPushButton(QStringLiteral("Search"), this);
    searchRow->addWidget(SearchEdit, 1);
    searchRow->addWidget(SearchBtn);
    layout->addLayout(searchRow);

    layout->addWidget(captionLabel(QStringLiteral("Select a City below, then press the save button."), this));
    ResultList = new QListWidget(this);
    ResultList->setAccessibleName(QStringLiteral("Places found"));
    layout->addWidget(ResultList, 1);

    layout->addWidget(captionLabel(
        QStringLiteral("Friendly Name (Enter anything you like here to identify your location)"), this));
    FriendlyEdit = new QLineEdit(this);
    FriendlyEdit->setAccessibleName(QStringLiteral("Friendly name"));
    layout->addWidget(FriendlyEdit);
    layout->addWidget(captionLabel(
        QStringLiteral("Sunrise/Sunset City,ST (Must be like: \"Fresno, CA\" without the quotes)"), this));
    SunCityEdit = new QLineEdit(this);
    SunCityEdit->setAccessibleName(QStringLiteral("Sunrise and sunset city"));
    layout->addWidget(SunCityEdit);
    layout->addWidget(captionLabel(
        QStringLiteral("Radar Image (Enter any  image url here or use the default image)"), this));
    RadarEdit = new QLineEdit(CityList::DefaultRadarAddress(), this);
    RadarEdit->setAccessibleName(QStringLiteral("Radar image address"));
    layout->addWidget(RadarEdit);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    SaveBtn = new QPushButton(QStringLiteral("&Save"), this);
    CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);

    SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    SearchBtn->setObjectName(QStringLiteral("SearchBtn"));
    ResultList->setObjectName(QStringLiteral("ResultList"));
    FriendlyEdit->setObjectName(QStringLiteral("FriendlyEdit"));
    SunCityEdit->setObjectName(QStringLiteral("SunCityEdit"));
    RadarEdit->setObjectName(QStringLiteral("RadarEdit"));
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    // Tab runs down the window as it is laid out, starting in the search box.
    const QList<QWidget*> order{SearchEdit,  SearchBtn, ResultList, FriendlyEdit,
                                SunCityEdit, RadarEdit, SaveBtn,    CancelBtn};
    // Starting at 1 links each widget to the one before it, so the chain follows the list from
    // SearchEdit to CancelBtn.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    SearchEdit->setFocus();

    // Enter belongs to the search box: no button may take it as the dialog's default.
    for (QPushButton* b : {SearchBtn, SaveBtn, CancelBtn}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    connect(SearchBtn, &QPushButton::clicked, this, &TLocationFrm::SearchBtnClick);
    connect(SearchEdit, &QLineEdit::returnPressed, this, &TLocationFrm::SearchEditReturnPressed);
    m_suggestions = new PlaceSuggestions(SearchEdit, this);
    // A city comes only from a found place: Save waits for the first result.
    SaveBtn->setEnabled(false);
    connect(SaveBtn, &QPushButton::clicked, this, &TLocationFrm::SaveBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // The design size, grown where the desktop's font needs more so no caption is cut.
    setFixedSize(QSize(465, 401).expandedTo(minimumSizeHint()));
}

TLocationFrm::~TLocationFrm()
{
    // Browser is null after hideEvent, and deleting a null pointer does nothing, so this is
    // harmless after the window has been hidden.
    m_search->abort();
    delete Browser;
}

// The example line is red on every skin: maroon on a light window, a light red on a dark one,
// where maroon stood at about 1.6:1.
void TLocationFrm::colourExampleLine()
{
    // A window lightness below 128, on the 0 to 255 scale, counts as dark; for example, a window
    // colour of #303030 has lightness 48, so the line gets #ff8c8c.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    Label2->setStyleSheet(dark ? QStringLiteral("color: #ff8c8c;") : QStringLiteral("color: #800000;"));
}

void TLocationFrm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Label2 is tested because a palette or style change can arrive before the constructor has
    // created it.
    if (Label2 && (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange))
        colourExampleLine();
}

void TLocationFrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show, and hideEvent resets Browser to null, so each showing gets a
    // fresh view on the page.
    if (!Browser) {
        // The site is driven in a 1 x 1 browser; it exists only while the window is shown.
        Browser = new QWebEngineView(this);
        Browser->setPage(m_search->page());
        // The view sits on the window's bottom-left pixel, and NoFocus keeps Tab and key presses
        // from ever reaching it.
        Browser->setGeometry(0, height() - 1, 1, 1);
        Browser->setFocusPolicy(Qt::NoFocus);
        Browser->show();
    }
}

void TLocationFrm::hideEvent(QHideEvent* event)
{
    // The search stops before its view is deleted, and the page is released only after no view
    // holds it. setSearching(false) restores the cursor even when a search was cut short.
    m_search->abort();
    delete Browser;
    Browser = nullptr;
    m_search->releasePage();
    setSearching(false);
    QDialog::hideEvent(event);
}

bool TLocationFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label2 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label2Click();
        // Returning true consumes the release, so the label does nothing else with it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TLocationFrm::SearchBtnClick()
{
    // The button and Enter differ only in the flag they pass to RunLocationSearch.
    m_search->RunLocationSearch(true);
}

void TLocationFrm::SearchEditReturnPressed()
{
    // Enter on a highlighted suggestion searches for that place, not for the letters typed.
    m_suggestions->takeHighlighted();
    m_search->RunLocationSearch(false);
}

void TLocationFrm::SaveBtnClick()
{
    if (resultCount() == 0)
        return; // nothing found, nothing to save: the window stays open
    // The result is saved before accept so that it is stored by the time the dialog reports it was
    // accepted.
    m_search->SaveSearchResult();
    accept();
}

void TLocationFrm::Label2Click()
{
    // The parameters window is created once and reused; show, raise and activateWindow bring it to
    // the front when it is already open.
    if (!m_searchParams)
        m_searchParams = new TSearchParamsFrm(this);
    m_searchParams->show();
    m_searchParams->raise();
    m_searchParams->activateWindow();
}

QString TLocationFrm::searchText() const
{
    return SearchEdit->text();
}

QString TLocationFrm::friendlyName() const
{
    return FriendlyEdit->text();
}

void TLocationFrm::setFriendlyName(const QString& text)
{
    FriendlyEdit->setText(text);
}

QString TLocationFrm::sunCity() const
{
    return SunCityEdit->text();
}

void TLocationFrm::setSunCity(const QString& text)
{
    SunCityEdit->setText(text);
}

QString TLocationFrm::radarAddress() const
{
    return RadarEdit->text();
}

void TLocationFrm::clearResults()
{
    ResultList->clear();
    SaveBtn->setEnabled(false);
}

void TLocationFrm::addResult(const QString& name)
{
    ResultList->addItem(name);
    // Only the first row added becomes current, so a row is selected as soon as Save is enabled,
    // and later rows leave the user's choice alone.
    if (!ResultList->currentItem())
        ResultList->setCurrentRow(0);
    SaveBtn->setEnabled(true);
}

int TLocationFrm::resultCount() const
{
    return ResultList->count();
}

void TLocationFrm::setSearching(bool searching)
{
    SearchBtn->setEnabled(!searching);
    // m_cursorOverridden keeps setting and restoring paired: QApplication stacks override cursors,
    // so repeated calls with true push only one cursor, and each false pops only what was pushed.
    if (searching && !m_cursorOverridden) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_cursorOverridden = true;
    } else if (!searching && m_cursorOverridden) {
        QApplication::restoreOverrideCursor();
        m_cursorOverridden = false;
    }
}

void TLocationFrm::showMessage(const QString& text)
{
    PlainMessageBox::Show(this, QMessageBox::Information, QApplication::applicationDisplayName(), text);
}

void TLocationFrm::showError(const QString& text)
{
    // Errors offer Abort, Retry and Ignore, but the button chosen is not read here.
    PlainMessageBox::Show(this, QMessageBox::Critical, QApplication::applicationDisplayName(),
                          QStringLiteral("ERROR: ") + text,
                          {.buttons = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore});
}
