/*
 * Builds the Browser page's controls and binds them to a web view that attachBrowser hands in
 * later. Until a view is attached, Back, Forward and the address box stay disabled and the
 * navigation buttons do nothing, while Home and User Login only emit signals for the owner to
 * handle. Once a view is attached, its history actions, load signals and URL signals keep the
 * buttons, title, address text and status line current. Typed addresses and successfully loaded
 * pages go into m_history, and refreshSuggestions rebuilds the drop-down list from it each time.
 */
#include "browser/BrowserPageWidget.h"

#include "browser/ClickableLabel.h"
#include "browser/WebBrowser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

BrowserPageWidget::BrowserPageWidget(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    auto* top = new QHBoxLayout;
    m_title = new ClickableLabel(QStringLiteral("Webcams"), this);
    m_title->setObjectName(QStringLiteral("BrowserTitleLabel"));
    m_title->setProperty("pageTitle", true);
    m_title->setToolTip(QStringLiteral("Double-Click to Refresh Weather Page"));
    QFont titleFont = m_title->font();
    // Scales the label's current font by half again, so a 9-point font becomes 13.5 points.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_title->setTextFormat(Qt::PlainText);
    // An Ignored horizontal policy disregards the label's size hint, so a long page title does not
    // force the row wider than the window.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    top->addWidget(m_title, 1);
    m_fullScreen = new QCheckBox(QStringLiteral("Always Open Full Screen"), this);
    m_fullScreen->setObjectName(QStringLiteral("BrowserFullScreen"));
    top->addWidget(m_fullScreen);
    layout->addLayout(top);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(2);
    // The index in this table becomes the button's tag, so the order must match the ButtonTag
    // values (0 Back through 5 Refresh) that m_buttons and button() rely on.
    const struct
    {
        const char* hint;
        QStyle::StandardPixmap icon;
    } buttons[6] = {
        {"Back", QStyle::SP_ArrowBack},
        {"Forward", QStyle::SP_ArrowForward},
        {"Home", QStyle::SP_DirHomeIcon},
        {"Stop", QStyle::SP_BrowserStop},
        {"User Login", QStyle::SP_DialogYesButton},
        {"Refresh", QStyle::SP_BrowserReload},
    };
    for (int tag = 0; tag < 6; ++tag) {
        auto* b = new QToolButton(this);
        b->setIcon(style()->standardIcon(buttons[tag].icon));
        b->setToolTip(QString::fromLatin1(buttons[tag].hint));
        b->setAccessibleName(QString::fromLatin1(buttons[tag].hint));
        b->setAutoRaise(true); // highlights while the mouse is over it
        b->setIconSize(QSize(22, 22));
        b->setProperty("tag", tag);
        // The lambda captures tag by value, so each button reports its own index to buttonClicked.
        connect(b, &QToolButton::clicked, this, [this, tag] { buttonClicked(tag); });
        m_buttons[tag] = b;
        bar->addWidget(b);
    }
    // With no view and no history, Back and Forward start disabled, and updateCommandState
    // re-evaluates them later.
    m_buttons[BackButton]->setEnabled(false);
    m_buttons[ForwardButton]->setEnabled(false);

    m_address = new QComboBox(this);
    m_address->setObjectName(QStringLiteral("IEAddress1"));
    m_address->setEditable(true);
    m_address->setAccessibleName(QStringLiteral("Address"));
    m_address->lineEdit()->setAccessibleName(QStringLiteral("Address"));
    // With NoInsert, pressing Enter does not add the typed text to the list, so entries come only
    // from m_history through refreshSuggestions.
    m_address->setInsertPolicy(QComboBox::NoInsert);
    m_address->setMaxVisibleItems(20);
    m_address->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_address->lineEdit()->setPlaceholderText(QStringLiteral("Address"));
    m_address->lineEdit()->setClearButtonEnabled(true);
    m_address->completer()->setCompletionMode(QCompleter::PopupCompletion);
    m_address->completer()->setFilterMode(Qt::MatchContains);
    m_address->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    // The box stays disabled until setAddressBarEnabled(true) is called while a view is attached.
    m_address->setEnabled(false);
    bar->addWidget(m_address, 1);
    layout->addLayout(bar);
    refreshSuggestions();

    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("BrowserArea"));
    auto* areaLayout = new QVBoxLayout(m_area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_area, 1);

    connect(m_title, &ClickableLabel::doubleClicked, this, &BrowserPageWidget::titleDoubleClicked);
    connect(m_fullScreen, &QCheckBox::clicked, this, &BrowserPageWidget::fullScreenClicked);
    // Pressing Enter in the edit field and picking an entry from the list both lead to
    // addressEntered, so choosing a suggestion loads it.
    connect(m_address->lineEdit(), &QLineEdit::returnPressed, this, &BrowserPageWidget::addressEntered);
    connect(m_address, &QComboBox::activated, this, [this](int) { addressEntered(); });
}

QToolButton* BrowserPageWidget::button(int tag) const
{
    // Tags outside 0..5 give nullptr instead of reading past the array.
    return tag >= 0 && tag < 6 ? m_buttons[tag] : nullptr;
}

void BrowserPageWidget::setAddressBarEnabled(bool enabled)
{
    // With m_view null the box stays disabled whatever is asked, but it is made visible either
    // way.
    m_address->setEnabled(enabled && m_view);
    m_address->setVisible(true);
}

bool BrowserPageWidget::isAddressBarEnabled() const
{
    return m_address->isEnabled();
}

bool BrowserPageWidget::fullScreenChecked() const
{
    return m_fullScreen->isChecked();
}

void BrowserPageWidget::setFullScreenChecked(bool checked)
{
    m_fullScreen->setChecked(checked);
}

void BrowserPageWidget::attachBrowser(QWebEngineView* view)
{
    // m_view is a QPointer, so it reads null once the view is destroyed, and every later null
    // check depends on that. A null view here only refreshes the button state.
    m_view = view;
    if (!view) {
        updateCommandState();
        return;
    }
    // Adding the view to m_area's layout places it inside the area, where it fills the space.
    m_area->layout()->addWidget(view);
    QWebEnginePage* page = view->page();
    // The Back and Forward actions change whenever the history does, which keeps the two buttons'
    // enabled state in step.
    connect(page->action(QWebEnginePage::Back), &QAction::changed, this,
            &BrowserPageWidget::updateCommandState);
    connect(page->action(QWebEnginePage::Forward), &QAction::changed, this,
            &BrowserPageWidget::updateCommandState);
    connect(view, &QWebEngineView::loadFinished, this, &BrowserPageWidget::documentLoaded);
    connect(view, &QWebEngineView::urlChanged, this, [this](const QUrl& url) {
        // The text is left alone while the user is typing in the box, so a redirect or link does
        // not overwrite what is being entered.
        if (!m_address->lineEdit()->hasFocus())
            m_address->setEditText(url.toString());
    });
    connect(page, &QWebEnginePage::linkHovered, this, &BrowserPageWidget::statusTextChanged);
    connect(view, &QWebEngineView::loadStarted, this,
            [this] { Q_EMIT statusTextChanged(QStringLiteral("Loading..")); });
    updateCommandState();
}

void BrowserPageWidget::buttonClicked(int tag)
{
    // Home and User Login are handled before the null check, so they still emit their signals when
    // no view is attached.
    switch (tag) {
    case HomeButton:
        Q_EMIT homeRequested();
        return;
    case LoginButton:
        Q_EMIT loginRequested();
        return;
    default:
        break;
    }
    if (!m_view)
        return;
    switch (tag) {
    case BackButton:
        m_view->back();
        break;
    case ForwardButton:
        m_view->forward();
        break;
    case StopButton:
        m_view->stop();
        break;
    case RefreshButton:
        m_view->reload();
        break;
    default:
        break;
    }
}

void BrowserPageWidget::addressEntered()
{
    if (!m_view)
        return;
    // Surrounding spaces are trimmed, and input that is blank after trimming is ignored.
    QString text = m_address->currentText().trimmed();
    if (text.isEmpty())
        return;
    QUrl url = QUrl::fromUserInput(text);
    if (!url.isValid())
        return;
    // A typed address is recorded before it loads, so it stays in the history even if the load
    // fails.
    m_history.add(url.toString());
    refreshSuggestions();
    WebBrowser::Load(m_view, url);
}

void BrowserPageWidget::updateCommandState()
{
    m_buttons[BackButton]->setEnabled(m_view && m_view->history()->canGoBack());
    m_buttons[ForwardButton]->setEnabled(m_view && m_view->history()->canGoForward());
}

void BrowserPageWidget::documentLoaded(bool ok)
{
    // Runs before the null check, so the buttons are re-evaluated even after the view is gone.
    updateCommandState();
    Q_EMIT statusTextChanged(ok ? QStringLiteral("Done") : QStringLiteral("Page could not be loaded"));
    if (!m_view)
        return;
    // The title is reset to "Browser" first, so a page without its own title does not keep the
    // previous page's title.
    m_title->setText(QStringLiteral("Browser"));
    const QUrl url = m_view->url();
    if (!m_address->lineEdit()->hasFocus())
        m_address->setEditText(url.toString());
    if (ok) {
        // Only successful loads add the final address, which may differ from the typed one after
        // redirects.
        m_history.add(url.toString());
        refreshSuggestions();
    }
    const QString title = m_view->title();
    // A title that is empty or is just the address leaves "Browser" in place.
    if (!title.isEmpty() && title != url.toString())
        m_title->setText(title);
}

void BrowserPageWidget::refreshSuggestions()
{
    const QString current = m_address->currentText();
    // Signals are blocked so that clearing and refilling the list emits nothing to connected
    // slots. setEditText then restores the text that clear() wiped.
    m_address->blockSignals(true);
    m_address->clear();
    m_address->addItems(m_history.entries());
    m_address->setEditText(current);
    m_address->blockSignals(false);
}

QWebEngineView* BrowserPageWidget::browser() const
{
    return m_view;
}
