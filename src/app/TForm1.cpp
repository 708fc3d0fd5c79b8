#include "app/TForm1.h"

#include "alerts/MailClient.h"
#include "alerts/MailOutcomeBox.h"
#include "app/AlertPageActions.h"
#include "app/BrowserLogin.h"
#include "app/CityComboBox.h"
#include "app/ClickWindow.h"
#include "app/DefaultBrowser.h"
#include "app/ElidedLabel.h"
#include "app/ImagesPageWidget.h"
#include "app/MenuMnemonics.h"
#include "app/PageButtonBar.h"
#include "app/StartupFlags.h"
#include "app/TAboutFrm.h"
#include "app/TLoadingFrm.h"
#include "app/WindowPlace.h"
#include "base/AppGlobals.h"
#include "base/DataPaths.h"
#include "base/PageAddress.h"
#include "base/PlainMessageBox.h"
#include "base/PlainToolTip.h"
#include "browser/BrowserHost.h"
#include "browser/BrowserPageWidget.h"
#include "browser/ClickableLabel.h"
#include "browser/WebBrowser.h"
#include "config/AppSettings.h"
#include "config/CityList.h"
#include "config/CityListModel.h"
#include "config/Options.h"
#include "config/ServiceAddresses.h"
#include "config/Settings.h"
#include "locations/TLocationFrm.h"
#include "pages/PageFiles.h"
#include "pages/PageNavigator.h"
#include "platform/SystemBeep.h"
#include "update/WeatherSession.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include <algorithm>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSessionManager>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace {

const char* const kPageButtonCaptions[MainPageCount] = {
    "Current Conditions", "Extended Forecast", "Hourly Forecast", "Area Weather",
    "Current Radar",      "Weather Images",    "Browser",         "Alerts",
};

QUrl htmlPage(const QString& name)
{
    return PageAddress::ForFile(PageFiles::HtmlPath(name));
}

QString windowStyleSheet()
{
    return QStringLiteral(
        "#TopBar{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #2b5f95,stop:1 #1f4a78);}"
        "#TopBar QLabel{color:white;}"
        "#DateLabel{font-weight:bold;}"
        "#PageButtons{background:#e9eef4;border-bottom:1px solid #b8c4d2;}"
        "#PageButtons QPushButton{border:1px solid transparent;border-radius:4px;padding:5px 10px;"
        "background:transparent;color:#23405f;}"
        "#PageButtons QPushButton:hover{background:#d6e2ef;border-color:#b8c9dc;}"
        "#PageButtons QPushButton:checked{background:white;border-color:#9fb3ca;border-bottom:3px solid "
        "#2b5f95;color:#102a45;}"
        "#PageButtons QPushButton[highlight=\"true\"]{background:#c62828;color:white;font-weight:bold;}"
        "QLabel[pageTitle=\"true\"]{color:#1f4a78;}"
        // Keyboard users see where the focus is: an amber ring on the controls of both bars.
        "#PageButtons QPushButton:focus{border:2px solid #e59400;}"
        "#TopBar QPushButton,#TopBar QComboBox{background:#f7f9fc;color:#102a45;border:2px solid #9fb3ca;"
        "border-radius:4px;padding:3px 10px;}"
        "#TopBar QPushButton:hover,#TopBar QComboBox:hover{background:white;}"
        "#TopBar QPushButton:disabled{color:#7b8797;}"
        "#TopBar QPushButton:focus,#TopBar QComboBox:focus{border-color:#ffb300;}");
}

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Nimbora"));
    setStyleSheet(windowStyleSheet());

    // The whole content sits in a scroll box so that a small window gets scroll bars.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollBox1"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildTopBar(content, layout);
    buildPageButtons(content, layout);
    buildPages(content, layout);
    scroll->setWidget(content);
    setCentralWidget(scroll);
    buildStatusBar();

    m_menu.build(menuBar(), this);
    m_tray.build(this);
    m_imageMenu.build(this);
    m_tray.menu->setParent(this, Qt::Popup);
    m_imageMenu.menu->setParent(this, Qt::Popup);
    connectMenus();

    m_navigator = std::make_unique<PageNavigator>(*this, *this);
    StatusLine::Install(this);
    CityListModel& cities = CityListModel::Instance();
    cities.bindMainBox(this, this);
    cities.bindTrayMenu(this, this);
    CityList::SetPrompts(this);
    // Delete City makes another city current; the change of city updates it, as a pick does.
    connect(&cities, &CityListModel::mainWindowCityDeleted, this, [this] { ChangeCity(true); });

    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
            // The session may always end; the close then goes through.
            m_sessionEnding = true;
            close();
        });
    }
    connect(qApp, &QCoreApplication::aboutToQuit, this, &TForm1::FormDestroy);

    // The smallest window still shows the page buttons (in two rows), the update button and the
    // status texts whole; the first size is the design size, made to fit the screen's work area
    // (a 2x screen has half the room).
    // A page's own controls (the browser page's tool row) may not widen the window beyond it.
    m_pages->setMinimumSize(240, 160);
    ensurePolished(); // the style sheet's paddings count in the sizes below
    const QSize contentMin = content->minimumSizeHint();
    const int bars = menuBar()->sizeHint().height() + statusBar()->sizeHint().height();
    setMinimumSize(minimumSizeHint().expandedTo(QSize(
        contentMin.width() + scroll->verticalScrollBar()->sizeHint().width(), contentMin.height() + bars)));
    resize(WindowPlace::FitToWorkArea(*this, QSize(900, 578)));
    m_pages->setCurrentIndex(ConditionsPage);
    m_pageButtons[ConditionsPage]->setChecked(true);
}

TForm1::~TForm1()
{
    // The window started the session's timer; without the window nothing is there to refresh.
    WeatherSession::Instance().stopRefreshTimer();
    FormDestroy();
    if (StatusLine::Installed() == this)
        StatusLine::Install(nullptr);
    CityList::ResetHooks();
}

void TForm1::buildTopBar(QWidget* parent, QVBoxLayout* layout)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("TopBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 7, 10, 7);
    // Alt+Y takes the keyboard to the city box, and a screen reader reads the box by this label.
    auto* label = new QLabel(QStringLiteral("Select Cit&y"), bar);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    row->addWidget(label);

    auto* cityBox = new CityComboBox(bar);
    m_cityBox = cityBox;
    m_cityBox->setObjectName(QStringLiteral("CityCombobox"));
    label->setBuddy(m_cityBox);
    m_cityBox->setMinimumWidth(240);
    m_cityBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The city changes when the list closes on another city; Enter updates the city shown.
    connect(cityBox, &CityComboBox::listOpened, this,
            [this] { m_cityBoxTextOnOpen = m_cityBox->currentText(); });
    connect(cityBox, &CityComboBox::listClosed, this, [this] { ChangeCity(false); });
    connect(cityBox, &CityComboBox::enterPressed, this, [this] { ChangeCity(true); });
    row->addWidget(m_cityBox);

    m_updateBtn = new QPushButton(QStringLiteral("Update Weather"), bar);
    m_updateBtn->setObjectName(QStringLiteral("UpdateBtn"));
    m_updateBtn->setToolTip(QStringLiteral("Press to Update Weather Manually Now."));
    m_updateBtn->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_updateBtn->setMinimumWidth(170);
    connect(m_updateBtn, &QPushButton::clicked, this, &TForm1::UpdateBtnClick);
    row->addWidget(m_updateBtn);
    row->addStretch();

    m_dateLabel = new QLabel(bar);
    m_dateLabel->setObjectName(QStringLiteral("DateLabel"));
    m_dateLabel->setText(QLocale().toString(QDateTime::currentDateTime(), QLocale::LongFormat));
    // The date gives way first when the window is narrow; the city box and the button stay whole.
    m_dateLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_dateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_dateLabel, 1);
    layout->addWidget(bar);
}

void TForm1::buildPageButtons(QWidget* parent, QVBoxLayout* layout)
{
    auto* bar = new PageButtonBar(parent);
    bar->setObjectName(QStringLiteral("PageButtons"));
    bar->setAttribute(Qt::WA_StyledBackground);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (int tag = 0; tag < MainPageCount; ++tag) {
        auto* button = new QPushButton(QString::fromLatin1(kPageButtonCaptions[tag]), bar);
        button->setObjectName(QStringLiteral("PageButton%1").arg(tag));
        button->setProperty("tag", tag);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::TabFocus);
        // Ctrl+1 to Ctrl+8 open the pages from anywhere in the window, as browsers switch tabs.
        button->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + tag)));
        button->setToolTip(QStringLiteral("%1 (%2)").arg(
            button->text(), button->shortcut().toString(QKeySequence::NativeText)));
        group->addButton(button, tag);
        connect(button, &QPushButton::clicked, this, [this, tag] { PageButtonClick(tag); });
        m_pageButtons[tag] = button;
        bar->addButton(button);
    }
    layout->addWidget(bar);
}

QWidget* TForm1::titledPage(const QString& title, QWidget** area, QWidget* extra)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto* top = new QHBoxLayout;
    auto* label = new ClickableLabel(title, page);
    label->setProperty("pageTitle", true);
    label->setToolTip(QStringLiteral("Double-Click to Refresh Weather Page"));
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setBold(true);
    label->setFont(font);
    connect(label, &ClickableLabel::doubleClicked, this, &TForm1::TitleDoubleClick);
    top->addWidget(label, 1);
    if (extra)
        top->addWidget(extra);
    layout->addLayout(top);
    auto* browserArea = new QWidget(page);
    auto* areaLayout = new QVBoxLayout(browserArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browserArea, 1);
    *area = browserArea;
    return page;
}

void TForm1::buildPages(QWidget* parent, QVBoxLayout* layout)
{
    m_pages = new QStackedWidget(parent);
    m_pages->setObjectName(QStringLiteral("PageControl1"));

    m_conditions = new BrowserHost(WebBrowser::Kind::Conditions);
    m_conditions->setObjectName(QStringLiteral("ConditionsBrowser"));
    m_conditions->setUrl(htmlPage(QStringLiteral("conditions.html")));
    m_conditions->setNavigationFilter(
        [this](const QUrl& url, QWebEnginePage::NavigationType) { return conditionsNavigation(url); });
    m_pages->addWidget(m_conditions);
    m_pageAreas[ConditionsPage] = m_conditions;
    if (qEnvironmentVariableIsSet("NIMBORA_STARTUP_TIMING")) {
        // For the start-up benchmark: when each new conditions view has its page on screen
        // (the start, and every return from the tray).
        connect(m_conditions, &BrowserHost::viewCreated, this, [](QWebEngineView* view) {
            connect(
                view, &QWebEngineView::loadFinished, view,
                [](bool ok) {
                    fprintf(stderr, "NIMBORA_TIMING conditions-page-loaded ok=%d epoch_ms=%lld\n", ok ? 1 : 0,
                            static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
                },
                Qt::SingleShotConnection);
        });
    }

    m_pages->addWidget(titledPage(QStringLiteral("Weather Forecast"), &m_pageAreas[ForecastPage]));
    m_pages->addWidget(titledPage(QStringLiteral("Hourly Forecast"), &m_pageAreas[HourlyPage]));
    m_pages->addWidget(titledPage(QStringLiteral("Daily Forecast"), &m_pageAreas[AreaPage]));
    m_radarAutoUpdate = new QCheckBox(QStringLiteral(" Auto Update"));
    m_pages->addWidget(
        titledPage(QStringLiteral("Current Radar"), &m_pageAreas[RadarPage], m_radarAutoUpdate));

    m_imagesPage = new ImagesPageWidget;
    m_pageAreas[ImagesPage] = m_imagesPage->imageArea();
    m_pages->addWidget(m_imagesPage);

    m_browserPage = new BrowserPageWidget;
    m_pageAreas[BrowserPage] = m_browserPage->browserArea();
    m_pages->addWidget(m_browserPage);

    auto* alerts = new QWidget;
    alerts->setObjectName(QStringLiteral("AlertTabSheet"));
    auto* alertLayout = new QVBoxLayout(alerts);
    alertLayout->setContentsMargins(4, 4, 4, 4);
    auto* alertTitle = new QLabel(QStringLiteral("Weather Alerts"), alerts);
    alertTitle->setProperty("pageTitle", true);
    QFont font = alertTitle->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setBold(true);
    alertTitle->setFont(font);
    alertLayout->addWidget(alertTitle);
    m_alertBrowser = new BrowserHost(WebBrowser::Kind::Alert, alerts);
    m_alertBrowser->setObjectName(QStringLiteral("AlertBrowser"));
    m_alertBrowser->setUrl(PageAddress::ForFile(DataPaths::NoAlertsPage()));
    alertLayout->addWidget(m_alertBrowser, 1);
    m_pageAreas[AlertsPage] = m_alertBrowser;
    auto* commands = new QHBoxLayout;
    // Mnemonics free of the menu bar's and the picture menu's Alt keys (F P V K L H, Alt+E S P).
    const char* const names[4] = {"P&rint Alert", "E&mail Alert", "S&ave to File", "&Copy to Clipboard"};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(names[i]), alerts);
        button->setObjectName(QStringLiteral("AlertCommand%1").arg(i));
        connect(button, &QPushButton::clicked, this, [this, i] {
            AlertPageActions::Run(static_cast<AlertPageActions::Command>(i), this,
                                  PageAddress::FileFor(m_alertBrowser->url()), m_dateLabel->text(),
                                  m_hooks.alertText());
        });
        commands->addWidget(button);
    }
    commands->addStretch();
    alertLayout->addLayout(commands);
    m_pages->addWidget(alerts);

    connect(m_pages, &QStackedWidget::currentChanged, this, &TForm1::pageShown);
    connect(m_browserPage, &BrowserPageWidget::titleDoubleClicked, this, &TForm1::TitleDoubleClick);
    connect(m_browserPage, &BrowserPageWidget::statusTextChanged, this,
            [this](const QString& text) { m_titlePanel->setText(text); });
    connect(m_browserPage, &BrowserPageWidget::homeRequested, this, [this] {
        const QString more = weather().MoreInfoUrl;
        if (m_pageBrowser && !more.isEmpty())
            WebBrowser::Load(m_pageBrowser, QUrl(more));
    });
    connect(m_browserPage, &BrowserPageWidget::loginRequested, this,
            [this] { BrowserLogin::Run(this, m_pageBrowser); });
    connect(m_browserPage, &BrowserPageWidget::fullScreenClicked, this, [this](bool checked) {
        AppSettings::SetBrowserFullScreen(checked);
        if (checked)
            maximizeWindow();
    });
    connect(m_imagesPage, &ImagesPageWidget::contextMenuRequestedAt, this,
            [this](const QPoint& at) { m_imageMenu.menu->popup(at); });
    connect(m_imagesPage->autoRefresh(), &QCheckBox::clicked, this, [this](bool checked) {
        if (!m_inStartup)
            AppSettings::SetAutoImages(checked);
    });
    layout->addWidget(m_pages, 1);
}

void TForm1::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(true);
    m_status = new ElidedLabel(QStringLiteral("Idle"), bar);
    m_status->setObjectName(QStringLiteral("Status1"));
    m_status->setTextFormat(Qt::PlainText); // status texts carry server replies and city names
    // Wide enough for the image refresh's "Last Update: " and a date in this locale's short
    // form, with the widest digits; longer texts end in "…" (the tool tip has them whole).
    const QString lastUpdate =
        QStringLiteral("Last Update: ") +
        QLocale().toString(QDateTime(QDate(2028, 12, 28), QTime(20, 58)), QLocale::ShortFormat);
    m_status->setFixedWidth(std::max(192, m_status->fontMetrics().horizontalAdvance(lastUpdate) + 12));
    m_status->setToolTip(QStringLiteral("Idle"));
    bar->addWidget(m_status);
    m_linkIcon = new QLabel(bar);
    m_linkIcon->setPixmap(style()->standardIcon(QStyle::SP_FileLinkIcon).pixmap(16, 16));
    m_linkIcon->setToolTip(QStringLiteral("This image is linked with the forecast"));
    m_linkIcon->hide();
    bar->addWidget(m_linkIcon);
    m_titlePanel = new QLabel(bar);
    m_titlePanel->setObjectName(QStringLiteral("Panel6"));
    m_titlePanel->setTextFormat(Qt::PlainText); // the city name comes from the search page
    m_titlePanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(m_titlePanel, 1);
    m_downloadPanel = new QLabel(bar);
    m_downloadPanel->setObjectName(QStringLiteral("Panel7"));
    m_downloadPanel->setTextFormat(Qt::PlainText);
    bar->addPermanentWidget(m_downloadPanel);
    m_connection = new QLabel(bar);
    m_connection->setObjectName(QStringLiteral("ConnectionPanel"));
    bar->addPermanentWidget(m_connection);
}

void TForm1::connectMenus()
{
    m_menu.pictureMenu->setEnabled(false);
    connect(m_menu.addCity, &QAction::triggered, this, [] { AddCity(); });
    connect(m_menu.deleteCity, &QAction::triggered, this,
            [this] { DeleteCity(CityList::Origin::MainWindow, selectedCityText(), selectedCity()); });
    connect(m_menu.minimizeToTray, &QAction::triggered, this, &TForm1::MinimizeToTray);
    connect(m_menu.exitProgram, &QAction::triggered, this, &TForm1::ExitProgram);
    connect(m_menu.visitWeatherSite, &QAction::triggered, this,
            [this] { VisitWeatherSite(CurrentImageUrl, this); });
    connect(m_menu.settings, &QAction::triggered, this, [this] { m_hooks.openSettings(); });
    connect(m_menu.readme, &QAction::triggered, this,
            [this] { OpenInstalledDocument(QStringLiteral("readme.txt"), this); });
    connect(m_menu.history, &QAction::triggered, this,
            [this] { OpenInstalledDocument(QStringLiteral("history.txt"), this); });
    connect(m_menu.visitCorvane, &QAction::triggered, this,
            [this] { OpenAddressOrTell(ServiceAddresses::WebSite() + u'/', this); });
    connect(m_menu.downloadPlugins, &QAction::triggered, this,
            [this] { OpenAddressOrTell(ServiceAddresses::WebSite() + u'/', this); });
    connect(m_menu.donation, &QAction::triggered, this,
            [this] { OpenAddressOrTell(ServiceAddresses::DonationPage(), this); });
    connect(m_menu.sendToFriend, &QAction::triggered, this, [this] {
        if (MailClient::Send(MailClient::SendToFriendValues()) != 0)
            ShowMailClientError(this);
    });
    connect(m_menu.about, &QAction::triggered, this, [this] { TAboutFrm::ShowAbout(this); });

    connect(m_tray.updateWeather, &QAction::triggered, this, &TForm1::UpdateBtnClick);
    connect(m_tray.addCity, &QAction::triggered, this, [] { AddCity(); });
    connect(m_tray.settings, &QAction::triggered, m_menu.settings, &QAction::trigger);
    connect(m_tray.showWindow, &QAction::triggered, this, &TForm1::BringToFront);
    connect(m_tray.minimizeWindow, &QAction::triggered, this, &TForm1::MinimizeToTray);
    connect(m_tray.donation, &QAction::triggered, m_menu.donation, &QAction::trigger);
    connect(m_tray.about, &QAction::triggered, m_menu.about, &QAction::trigger);
    connect(m_tray.exit, &QAction::triggered, this, &TForm1::ExitProgram);
    m_tray.selectCity->setObjectName(QStringLiteral("SelectCityMenu"));

    connect(m_imageMenu.visitWeatherSite, &QAction::triggered, m_menu.visitWeatherSite, &QAction::trigger);
    connect(m_imageMenu.refreshNow, &QAction::triggered, m_menu.refreshPicture, &QAction::trigger);
}

// ---------------------------------------------------------------- start and end

static void timingMark(const char* what)
{
    if (qEnvironmentVariableIsSet("NIMBORA_STARTUP_TIMING"))
        fprintf(stderr, "NIMBORA_MARK %s epoch_ms=%lld\n", what,
                static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
}

void TForm1::FormCreate(bool inStartup)
{
    timingMark("formcreate");
    m_inStartup = inStartup;
    if (!inStartup)
        return;
    m_menu.pictureMenu->setEnabled(false);
    WindowPlace::Restore(*this);

    m_loading = new TLoadingFrm(this);
    m_loading->setWindowTitle(QStringLiteral("Loading Weather Data"));

    // The skin goes on before the city list loads: a first run's dialogs (the new-installation
    // message, the location search) come from that load and would otherwise show in the light
    // default on a dark desktop. The options are read again below, with the city.
    LoadOptions(this, QString());
    m_hooks.applySkinAtStart();
    LoadCityList();
    // "/exit" from a second copy may arrive while the first-run dialogs are up: stop here.
    if (ExitRequested)
        return;
    LoadOptions(this, CurrentCity.City);

    const bool newInstallation = CityList::NewInstallation();
    if (newInstallation)
        m_loading->showCentred();
    // A resident started anew in the tray has its weather already (see ResumeInTray).
    if (!DelayOnStart && !Resuming) {
        if (!DisableLoadScreen)
            m_loading->showCentred();
        timingMark("update-start");
        m_hooks.runWeatherUpdate();
        timingMark("update-end");
    }
    if (newInstallation)
        m_loading->hide();
    m_hooks.prepareImages();

    setWindowTitle(QStringLiteral("Nimbora v") + VersionText() + QStringLiteral(" by Corvane "));
    m_hooks.setTrayIconVisible(true);
    m_loading->hide();
    m_inStartup = false;

    if (newInstallation) {
        m_hooks.openSettings();
        CityList::ClearNewInstallation();
    }
    WeatherSession::Instance().startRefreshTimer();
}

void TForm1::saveOnClose()
{
    WeatherSession::Instance().stopRefreshTimer();
    m_hooks.stopTrayTimers();
    SaveSessionSettings(this);
    closeLoadingWindow();
    CityList::ResetHooks();
}

void TForm1::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    WindowPlace::Save(*this, m_inTray);
    QFile::remove(DataPaths::UpdateMarker());
}

// ---------------------------------------------------------------- window events

// Alt+F4 is the shortcut of "&Exit Program", but most window managers take that key and send a
// close request instead. A close request that arrives while Alt is held comes from that key
// (the close button and the window menu are used with the mouse), and ends the program.
static bool closeRequestedByExitKey(const QCloseEvent* event)
{
    return event->spontaneous() && (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (!m_userExit && !m_sessionEnding && closeRequestedByExitKey(event)) {
        WeatherSession::Instance().stopRefreshTimer();
        m_userExit = true;
    }
    if (!m_userExit && !m_sessionEnding) {
        event->ignore();
        MinimizeToTray();
        return;
    }
    event->accept();
    if (m_ended)
        return; // a hidden window can be closed twice by one exit command; it ends once
    m_ended = true;
    saveOnClose();
    m_pages->setCurrentIndex(m_pages->currentIndex()); // nothing more to show
    releaseHiddenViews();
    m_conditions->release();
    m_alertBrowser->release();
    delete m_pageBrowser.data();
    Q_EMIT programEnding();
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Every show: maximised when [WindowState] Maximize says so, otherwise normal.
    // A minimised start keeps its minimised bit: the show event comes before the window reaches
    // the screen, so clearing it here would map a normal window instead.
    Qt::WindowStates wanted = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (AppSettings::MaximizeOnStart())
        wanted |= Qt::WindowMaximized;
    if (std::exchange(m_showMinimized, false))
        wanted |= Qt::WindowMinimized;
    setWindowState(wanted);
    if (m_firstShow) {
        m_firstShow = false;
        if (m_afterUpdate) {
            m_afterUpdate = false;
            m_hooks.showInfoBalloon(QStringLiteral("*UPDATE MESSAGE*"),
                                    QStringLiteral("Nimbora has finished all updates successfully!"), 10000);
        }
    }
    timingMark("shown");
    pageShown(m_pages->currentIndex());
    timingMark("view-created");
}

void TForm1::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if (isMinimized() && !m_inTray && isVisible()) {
            // The window's own minimise button goes to the tray like "&Minimize to Tray".
            QTimer::singleShot(0, this, [this] {
                if (isMinimized() && !m_inTray)
                    MinimizeToTray();
            });
        } else if ((change->oldState() & Qt::WindowMinimized) && !isMinimized()) {
            QTimer::singleShot(0, this, [this] {
                if (m_inTray)
                    comeBack();
                else
                    pageShown(m_pages->currentIndex()); // a minimised start has no page yet
            });
        }
    }
    QMainWindow::changeEvent(event);
}

void TForm1::contextMenuEvent(QContextMenuEvent* event)
{
    m_tray.menu->popup(event->globalPos());
}

// ---------------------------------------------------------------- commands

void TForm1::MinimizeToTray()
{
    m_pageBeforeTray = m_pages->currentIndex();
    m_inTray = true;
    // Without a notification area (some desktops have none) hiding would leave no way back:
    // the window is minimised instead.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        hide();
    else
        showMinimized();
    // Nobody sees the pages now: give back the web views and their renderer processes.
    delete m_pageBrowser.data();
    delete m_warmPage.data();
    m_conditions->release();
    m_alertBrowser->release();
    m_hooks.setTrayIconVisible(true);
    Q_EMIT hiddenToTray(true);
}

void TForm1::WarmUpEngine()
{
    if (isVisible() || m_warmPage)
        return;
    m_warmPage = new QWebEnginePage(this);
    m_warmPage->load(QUrl(QStringLiteral("about:blank")));
    Q_EMIT engineWarmed();
}

void TForm1::SaveForRelease()
{
    WindowPlace::Save(*this, true);
    SaveSessionSettings(this);
}

void TForm1::ResumeInTray(int page, const QString& statusText, qint64 refreshDueInMs)
{
    // As if the window had just gone to the tray: the next tray click brings it back the way
    // it brings back a hidden window, on the page it showed.
    m_inTray = true;
    if (page >= 0 && page < MainPageCount)
        m_pages->setCurrentIndex(page); // pageShown checks its button; a hidden window gets no view
    m_pageBeforeTray = m_pages->currentIndex();
    m_resumed = true;
    setStatusText(statusText);
    // The refresh keeps the time it was due at; an update that runs before then restarts the
    // timer and sets the time itself.
    WeatherSession& session = WeatherSession::Instance();
    session.stopRefreshTimer();
    if (refreshDueInMs < 0)
        return;
    QTimer::singleShot(std::chrono::milliseconds(refreshDueInMs), this, [this, &session] {
        if (session.refreshTimer()->isActive() || m_ended)
            return;
        session.refreshNow();
    });
}

void TForm1::ShowMinimizedInTaskbar()
{
    m_showMinimized = !isVisible();
    showMinimized();
}

void TForm1::BringToFront()
{
    const bool wasAway = m_inTray;
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
    if (wasAway)
        comeBack();
}

void TForm1::comeBack()
{
    if (!m_inTray)
        return;
    m_inTray = false;
    // In the tray the window is minimised; restoring from minimised beeps.
    SystemBeep::Sound();
    Q_EMIT hiddenToTray(false);
    // The web views were released with the window; fill the page again, unless the caller
    // presses the page's button itself right after (the tray's "Open" action reloads the page).
    const int page = m_pages->currentIndex();
    // A resumed window's views have never been given their pages: every page is built anew.
    const bool resumed = std::exchange(m_resumed, false);
    if (resumed || (page != ConditionsPage && page != AlertsPage && page != ImagesPage)) {
        m_pageRebuildPending = true;
        QTimer::singleShot(0, this, [this] {
            if (!m_pageRebuildPending)
                return;
            m_pageRebuildPending = false;
            PageButtonClick(m_pages->currentIndex());
        });
    } else {
        pageShown(page);
    }
}

void TForm1::ExitProgram()
{
    WeatherSession::Instance().stopRefreshTimer();
    m_userExit = true;
    close();
    if (!isVisible())
        QTimer::singleShot(0, this, [this] {
            // A hidden window gets no close event from close(); end the program the same way.
            if (!m_destroyed && m_userExit) {
                QCloseEvent event;
                closeEvent(&event);
            }
        });
}

void TForm1::PageButtonClick(int tag)
{
    m_pageRebuildPending = false; // this click builds the page
    m_navigator->PageButtonClick(tag);
}

void TForm1::clickPageButton(int tag)
{
    QPushButton* button = pageButton(tag);
    if (!button)
        return;
    m_pageRebuildPending = false; // the button pressed below builds the page
    // A synthesised click needs a window on screen; a hidden one fills the page directly.
    if (isVisible())
        ClickWindow(button);
    else
        QTimer::singleShot(0, this, [this, tag] { PageButtonClick(tag); });
}

void TForm1::TitleDoubleClick()
{
    m_hooks.runWeatherUpdate();
}

void TForm1::UpdateBtnClick()
{
    if (m_updateBtn->isEnabled())
        m_hooks.updateButtonClick();
}

void TForm1::LockUpdateControls(bool locked)
{
    m_updateBtn->setEnabled(!locked);
    m_tray.updateWeather->setEnabled(!locked);
    m_cityBox->setEnabled(!locked);
}

void TForm1::ChangeCity(bool force)
{
    const QString text = m_cityBox->currentText();
    if (!force && text == m_cityBoxTextOnOpen)
        return;
    m_cityBoxTextOnOpen = text;
    m_hooks.changeCity();
}

void TForm1::showLoadingWindow()
{
    if (m_loading && !DisableLoadScreen)
        m_loading->showCentred();
}

void TForm1::closeLoadingWindow()
{
    if (m_loading)
        m_loading->hide();
}

void TForm1::setConnectionPanel(bool online)
{
    m_connection->setText(online ? QStringLiteral("Internet: Active")
                                 : QStringLiteral("Internet: Connection Not Detected"));
    m_connection->setStyleSheet(online ? QString() : QStringLiteral("color:#d00000;"));
}

QPushButton* TForm1::pageButton(int tag) const
{
    return tag >= 0 && tag < MainPageCount ? m_pageButtons[tag] : nullptr;
}

QWebEngineView* TForm1::pageBrowser() const
{
    return m_pageBrowser;
}

bool TForm1::alertsTabHighlighted() const
{
    return m_pageButtons[AlertsPage]->property("highlight").toBool();
}

void TForm1::setAlertsTabHighlighted(bool on)
{
    QPushButton* button = m_pageButtons[AlertsPage];
    button->setProperty("highlight", on);
    // Not by colour alone: a warning sign beside the text, and words for screen readers.
    button->setIcon(on ? style()->standardIcon(QStyle::SP_MessageBoxWarning) : QIcon());
    button->setAccessibleDescription(on ? QStringLiteral("A weather alert is in effect") : QString());
    button->style()->unpolish(button);
    button->style()->polish(button);
}

// ---------------------------------------------------------------- pages and browsers

void TForm1::pageShown(int index)
{
    QWidget* focus = QApplication::focusWidget();
    bool focusOnOtherButton = false;
    for (int i = 0; i < MainPageCount; ++i) {
        m_pageButtons[i]->setChecked(i == index);
        // A press that the switch interrupted must not leave a second button looking pressed.
        if (i != index) {
            m_pageButtons[i]->setDown(false);
            focusOnOtherButton = focusOnOtherButton || focus == m_pageButtons[i];
        }
    }
    // Hiding the old page hands its focus on along the tab chain, often to a page button, whose
    // focus ring then makes a second button look selected: the shown page takes the focus.
    if (focusOnOtherButton && index >= 0 && index < m_pages->count())
        m_pages->widget(index)->setFocus(Qt::OtherFocusReason);
    releaseHiddenViews();
    // Nobody sees a minimised window's page; a first web view would also make the platform
    // window be made anew, which maps it normal again.
    if (!isVisible() || isMinimized())
        return;
    if (index == ConditionsPage)
        m_conditions->ensureView();
    else if (index == AlertsPage)
        m_alertBrowser->ensureView();
    else if (index == ImagesPage)
        m_imagesPage->viewer()->ensureView();
    delete m_warmPage.data(); // the engine runs for the shown page now
}

void TForm1::releaseHiddenViews()
{
    const int index = m_pages->currentIndex();
    if (index != ConditionsPage)
        m_conditions->release();
    if (index != AlertsPage)
        m_alertBrowser->release();
    if (index != ImagesPage)
        m_imagesPage->viewer()->release();
    if (m_pageBrowser && m_pageBrowser->parentWidget() != m_pageAreas[index])
        delete m_pageBrowser.data();
}

bool TForm1::conditionsNavigation(const QUrl& url)
{
    const QString address = url.toString();
    if (address.contains(QStringLiteral("alert.txt"))) {
        // Handled after this callback: switching pages releases the view that is asking.
        QTimer::singleShot(0, this, [this] { m_hooks.alertLinkClicked(); });
        return false;
    }
    const QString more = weather().MoreInfoUrl;
    if (!more.isEmpty() && address.contains(more)) {
        QTimer::singleShot(0, this, [this, more] {
            setActivePage(BrowserPage);
            m_navigator->setBrowserStartUrl(more);
            ClickWindow(m_pageButtons[BrowserPage]);
        });
        return false;
    }
    return true;
}

void TForm1::setActivePage(int index)
{
    if (index >= 0 && index < MainPageCount)
        m_pages->setCurrentIndex(index);
}

int TForm1::activePage() const
{
    return m_pages->currentIndex();
}

void TForm1::loadConditionsBrowser(const QUrl& url)
{
    m_conditions->setUrl(url);
}

void TForm1::loadAlertBrowser(const QUrl& url)
{
    m_alertBrowser->setUrl(url);
}

QSize TForm1::createPageBrowser(int pageIndex)
{
    delete m_pageBrowser.data();
    const int index = qBound(0, pageIndex, MainPageCount - 1);
    QWidget* area = m_pageAreas[index];
    // A page that has not been on screen yet was never laid out (its area still has a widget's
    // default size): lay it out in the page control's place first, so the size handed back (the
    // radar page is written for it) is the one the browser gets.
    if (QWidget* page = m_pages->widget(index); page && page != m_pages->currentWidget() && page->layout()) {
        page->setGeometry(m_pages->contentsRect());
        page->layout()->invalidate();
        page->layout()->activate();
    }
    const QSize areaSize = area->size().isEmpty() ? m_pages->size() : area->size();
    if (!isVisible())
        return areaSize; // nobody would see it; the page is filled when the window comes back
    m_pageBrowser = WebBrowser::Create(
        pageIndex == BrowserPage ? WebBrowser::Kind::Page : WebBrowser::Kind::LocalPage, area);
    if (pageIndex == BrowserPage) {
        WebBrowser::InstallAdFilter(m_pageBrowser);
        m_browserPage->attachBrowser(m_pageBrowser);
    } else {
        area->layout()->addWidget(m_pageBrowser);
    }
    m_pageBrowser->resize(areaSize);
    m_pageBrowser->show();
    return areaSize;
}

void TForm1::loadPageBrowser(const QUrl& url)
{
    if (m_pageBrowser)
        WebBrowser::Load(m_pageBrowser, url);
}

void TForm1::navigatePageBrowserWithReferer(const QUrl& url, const QString& referer)
{
    if (m_pageBrowser)
        WebBrowser::NavigateWithReferer(m_pageBrowser, url, referer);
}

void TForm1::setAddressBarEnabled(bool enabled)
{
    m_browserPage->setAddressBarEnabled(enabled);
}

void TForm1::setPictureMenuEnabled(bool enabled)
{
    m_menu.pictureMenu->setEnabled(enabled);
}

bool TForm1::browserFullScreenChecked() const
{
    return m_browserPage->fullScreenChecked();
}

void TForm1::maximizeWindow()
{
    setWindowState(windowState() | Qt::WindowMaximized);
}

// ---------------------------------------------------------------- state seen by the pages

const TNOAAWeather& TForm1::weather() const
{
    return m_hooks.weather();
}

QString TForm1::site() const
{
    return CurrentCity.Site;
}

bool TForm1::useMetric() const
{
    return Options.UseMetric;
}

bool TForm1::updateFailed() const
{
    return m_hooks.updateFailed();
}

QString TForm1::alertFilePath() const
{
    return m_hooks.alertFilePath();
}

bool TForm1::alertUnseen() const
{
    return m_hooks.alertUnseen();
}

void TForm1::acknowledgeAlert()
{
    m_hooks.alertsPageOpened();
}

// ---------------------------------------------------------------- status line and options

void TForm1::setStatusText(const QString& text)
{
    m_status->setText(text);
    m_status->setToolTip(PlainToolTip::Text(text));
}

void TForm1::setImageViewChecks(bool scroll, bool stretch, bool proportional)
{
    m_imagesPage->scrollbars()->setChecked(scroll);
    m_imagesPage->stretch()->setChecked(stretch);
    m_imagesPage->proportional()->setChecked(proportional);
}

void TForm1::setRefreshInterval(int milliseconds)
{
    WeatherSession::Instance().setRefreshInterval(milliseconds);
}

void TForm1::setBrowserFullScreenCheck(bool checked)
{
    m_browserPage->setFullScreenChecked(checked);
}

void TForm1::setAutoRefreshCheck(bool checked)
{
    m_imagesPage->autoRefresh()->setChecked(checked);
}

void TForm1::setQuickViewOnTop(bool onTop)
{
    m_hooks.setQuickViewOnTop(onTop);
}

void TForm1::setConditionsIconVisible(bool visible)
{
    m_hooks.setConditionsIconVisible(visible);
}

void TForm1::selectUserImage(int index)
{
    // Before My Images are read (the load at start) there is nothing to select yet; the image
    // page selects the stored entry itself once it fills the box.
    QComboBox* box = m_imagesPage->userImageList();
    if (index >= 0 && index < box->count())
        box->setCurrentIndex(index);
}

void TForm1::setMapCaption(const QString& caption)
{
    m_imagesPage->imageLabel()->setText(caption);
}

void TForm1::stopRefreshTimers()
{
    WeatherSession::Instance().stopRefreshTimer();
}

QTimer* TForm1::refreshTimer() const
{
    return WeatherSession::Instance().refreshTimer();
}

std::optional<bool> TForm1::scrollChecked() const
{
    return m_imagesPage->scrollbars()->isChecked();
}

std::optional<bool> TForm1::stretchChecked() const
{
    return m_imagesPage->stretch()->isChecked();
}

std::optional<bool> TForm1::proportionalChecked() const
{
    return m_imagesPage->proportional()->isChecked();
}

std::optional<bool> TForm1::isMaximized() const
{
    return QMainWindow::isMaximized();
}

std::optional<int> TForm1::selectedRegionIdx() const
{
    return m_imagesPage->regionList()->currentIndex() < 0
               ? std::nullopt
               : std::optional(m_imagesPage->regionList()->currentIndex());
}

std::optional<int> TForm1::selectedMapIdx() const
{
    return m_imagesPage->mapList()->currentIndex() < 0
               ? std::nullopt
               : std::optional(m_imagesPage->mapList()->currentIndex());
}

std::optional<int> TForm1::userImageIndex() const
{
    return m_imagesPage->userImageList()->currentIndex() < 0
               ? std::nullopt
               : std::optional(m_imagesPage->userImageList()->currentIndex());
}

std::optional<QString> TForm1::imageCaption() const
{
    return m_imagesPage->imageLabel()->text();
}

// ---------------------------------------------------------------- city box and tray menu

void TForm1::setCityItems(const QStringList& names)
{
    m_cityBox->clear();
    m_cityBox->addItems(names);
}

void TForm1::selectCity(int position)
{
    m_cityBox->setCurrentIndex(position >= 0 && position < m_cityBox->count() ? position : -1);
    m_cityBoxTextOnOpen = m_cityBox->currentText();
}

int TForm1::selectedCity() const
{
    return m_cityBox->currentIndex();
}

QString TForm1::selectedCityText() const
{
    return m_cityBox->currentText();
}

void TForm1::removeCity(int position)
{
    m_cityBox->removeItem(position);
}

int TForm1::cityEntryCount() const
{
    return m_tray.selectCity->actions().size();
}

void TForm1::clearCityEntries()
{
    m_tray.selectCity->clear();
}

void TForm1::addCityEntry(const QString& caption, int tag)
{
    QAction* action = m_tray.selectCity->addAction(MenuMnemonics::Literal(caption));
    action->setData(tag);
    MenuMnemonics::Give(m_tray.selectCity);
    connect(action, &QAction::triggered, this, [this, tag] {
        // The entry selects its city in the box first, then changes city without comparing.
        selectCity(tag - 1);
        ChangeCity(true);
    });
}

void TForm1::showInformation(const QString& text)
{
    PlainMessageBox::Show(this, QMessageBox::Information, QApplication::applicationName(), text);
}

bool TForm1::askYesNo(const QString& text)
{
    return PlainMessageBox::Ask(this, QMessageBox::Question, QApplication::applicationName(), text);
}

bool TForm1::runLocationSearch()
{
    // The search window lives as long as the main window; made on first use.
    auto* frm = findChild<TLocationFrm*>(QString(), Qt::FindDirectChildrenOnly);
    if (!frm)
        frm = new TLocationFrm(this);
    return frm->exec() == QDialog::Accepted;
}
