#include "app/MainWindowWiring.h"

#include "alerts/AlertProcessor.h"
#include "alerts/AlertSoundPlayer.h"
#include "app/DefaultBrowser.h"
#include "app/ImagePageWiring.h"
#include "app/NotificationRouter.h"
#include "app/SettingsDialogWiring.h"
#include "app/SkinWiring.h"
#include "app/TForm1.h"
#include "app/TLoadingFrm.h"
#include "base/ErrorLog.h"
#include "base/PageAddress.h"
#include "base/PlainToolTip.h"
#include "config/Options.h"
#include "config/ServiceAddresses.h"
#include "pages/CurrentPages.h"
#include "pages/IPageView.h"
#include "platform/DesktopNotifier.h"
#include "platform/TrayHostPlace.h"
#include "settings_dialog/TSettingsFrm.h"
#include "tray/TrayController.h"
#include "tray/TrayIcons.h"
#include "tray/TrayPresence.h"
#include "tray/TTransFrm.h"
#include "tray/TTrayWForm.h"
#include "update/CurrentAlertBanner.h"
#include "update/UpdateCycle.h"
#include "update/WeatherSession.h"
#include "weather/NOAAWeather.h"

#include <QAction>
#include <QEvent>

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QStatusBar>
#include <QUrl>

namespace {

// The condition icon shows the picture of a new alert that the user has not looked at yet.
bool alertIconInForce()
{
    const AlertProcessor& alerts = AlertProcessor::Instance();
    return alerts.alertIconShown() && alerts.AlertUnseen;
}

} // namespace

MainWindowWiring::MainWindowWiring(TForm1& form, QObject* parent)
    : QObject(parent), m_form(form), m_source(std::make_unique<ProgramWeatherSource>(WeatherRecord()))
{
    m_tray = std::make_unique<TrayPresence>(this, m_source.get());
    // The tray tick leaves a hidden window alone; its texts are made current as it shows.
    m_form.installEventFilter(this);
    TrayIcons& icons = m_tray->icons();
    icons.setTrayHostPlace(TrayHostPlace);
    // "Show Window" runs what a single click on the temperature icon does.
    disconnect(m_form.trayMenuEntries().showWindow, &QAction::triggered, &m_form, nullptr);
    connect(m_form.trayMenuEntries().showWindow, &QAction::triggered, &m_tray->controller(),
            [this] { m_tray->controller().TrayClick(TrayActions::TempSingle); });
    // The condition icon follows every written conditions page: each finished update, whether
    // or not a view shows the page (in the tray there is none), and each acknowledgement of an
    // alert (refreshConditionsPage). While a new alert is unseen, the alert check's picture and
    // its "Alert Active" hint stay, so that the icon's clicks open the alert.
    WeatherSession& session = WeatherSession::Instance();
    connect(&session, &WeatherSession::weatherUpdated, this, &MainWindowWiring::refreshConditionIcon);
    connect(&session, &WeatherSession::updateFailed, this, &MainWindowWiring::refreshConditionIcon);

    // Alerts and update notices: the desktop's notification service, else the tray balloon.
    m_notifier = std::make_unique<DesktopNotifier>();
    m_notices = std::make_unique<NotificationRouter>(
        *m_notifier,
        NotificationRouter::TrayBalloon{
            .showAlert = [&icons](const QString& title, const QString& text,
                                  int ms) { icons.showBalloon(title, text, QSystemTrayIcon::Warning, ms); },
            .hideAlert = [&icons] { icons.hideBalloon(); },
            .showInfo =
                [&icons](const QString& title, const QString& text, int ms) {
                    icons.showBalloon(title, text, QSystemTrayIcon::Information, ms);
                }});
    connect(m_notices.get(), &NotificationRouter::alertOpened, this,
            [] { AlertProcessor::Instance().balloonClicked(); });
    connect(m_notices.get(), &NotificationRouter::alertTimedOut, this,
            [] { AlertProcessor::Instance().balloonTimedOut(); });

    AlertProcessor::Instance().setView(this);
    m_alertSound = std::make_unique<AlertSoundPlayer>();
    AlertProcessor::Instance().setSound(m_alertSound.get());
    m_images = std::make_unique<ImagePageWiring>(m_form);

    TForm1::Hooks& hooks = m_form.hooks();
    hooks.weather = []() -> const TNOAAWeather& { return WeatherRecord(); };
    hooks.alertFilePath = [] { return AlertProcessor::Instance().AlertFilePath; };
    hooks.alertUnseen = [] { return AlertProcessor::Instance().AlertUnseen; };
    hooks.alertText = [] { return AlertProcessor::Instance().AlertText; };
    hooks.alertsPageOpened = [] { AlertProcessor::Instance().alertsPageOpened(); };
    hooks.alertLinkClicked = [] { AlertProcessor::Instance().alertLinkClicked(); };
    hooks.setTrayIconVisible = [&icons](bool visible) {
        if (visible)
            icons.show();
    };
    hooks.showInfoBalloon = [this](const QString& title, const QString& text, int ms) {
        m_notices->showUpdateNotice(title, text, ms);
    };
    hooks.stopTrayTimers = [this] { m_tray->stopTimers(); };
    // Before the tray starts (the load at start) its own start applies the setting.
    hooks.setConditionsIconVisible = [&icons](bool visible) {
        if (icons.temperatureIcon().isVisible())
            icons.setConditionIconVisible(visible);
    };

    // The settings dialog exists from here on (its creation applies the tray icon's settings);
    // the main menu, the tray menu, tray clicks and the first start open it.
    m_settings = std::make_unique<SettingsDialogWiring>(m_form, *m_tray);
    hooks.openSettings = [this] { m_settings->OpenSettingsDialog(); };
    // The skin engine, the Skins menu and the dialog's "Enable Skin Support".
    m_skins = std::make_unique<SkinWiring>(m_form);
    m_settings->dialog().setSkinEngine(m_skins.get());
}

MainWindowWiring::~MainWindowWiring()
{
    if (m_settings)
        m_settings->dialog().setSkinEngine(nullptr);
    m_skins.reset();
    m_settings.reset();
    if (m_tray)
        m_tray->stopTimers();
    m_form.hooks().setConditionsIconVisible = [](bool) {};
    AlertProcessor::Instance().setView(nullptr);
    AlertProcessor::Instance().setSound(nullptr);
}

void MainWindowWiring::start()
{
    tellWhenNoTrayHost();
    m_tray->createDesklet();
    m_tray->start(DelayOnStart);
    // The start shows the condition picture; an alert raised by the first update keeps its icon.
    if (alertIconInForce())
        m_tray->controller().showAlertIcon();
}

QString MainWindowWiring::NoTrayHostNotice()
{
    return QStringLiteral("No system tray: the temperature cannot be shown in the panel. GNOME needs the "
                          "AppIndicator extension (gnome-shell-extension-appindicator).");
}

void MainWindowWiring::tellWhenNoTrayHost()
{
    // GNOME without the extension has no tray: say so once instead of showing nothing. Nobody
    // looks at an offscreen run (tests, scripts).
    if (QSystemTrayIcon::isSystemTrayAvailable() ||
        QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    LogLine(NoTrayHostNotice());
    // A panel of its own: the status panel is narrow and every update writes over it.
    auto* notice = new QLabel(QStringLiteral("No system tray for the temperature"), m_form.statusBar());
    notice->setObjectName(QStringLiteral("NoTrayNotice"));
    notice->setToolTip(NoTrayHostNotice());
    m_form.statusBar()->addPermanentWidget(notice);
}

// ---------------------------------------------------------------- ITrayHost

void MainWindowWiring::bringUpMainWindow()
{
    m_form.BringToFront();
}

void MainWindowWiring::prepareMainWindow()
{
    m_form.WarmUpEngine();
}

void MainWindowWiring::reloadActivePage()
{
    ClickActivePageButton();
}

void MainWindowWiring::openSettingsDialog()
{
    m_form.hooks().openSettings();
}

TrayText::SettingsDialogState MainWindowWiring::settingsDialogState() const
{
    return m_settings ? m_settings->trayState() : TrayText::SettingsDialogState();
}

bool MainWindowWiring::settingsDialogIsActiveWindow() const
{
    return m_settings && m_settings->dialog().isActiveWindow();
}

void MainWindowWiring::raiseSettingsDialog()
{
    if (m_settings && m_settings->dialog().isVisible())
        m_settings->dialog().raise();
}

void MainWindowWiring::openHomePage()
{
    OpenAddressOrTell(ServiceAddresses::WebSite() + u'/', &m_form);
}

void MainWindowWiring::alertBalloonClicked()
{
    AlertProcessor::Instance().balloonClicked();
}

void MainWindowWiring::stopAlertSound()
{
    AlertProcessor::Instance().balloonTimedOut();
}

void MainWindowWiring::raiseMainWindow()
{
    if (m_form.isVisible())
        m_form.raise();
}

QRect MainWindowWiring::mainWindowGeometry() const
{
    return m_form.frameGeometry();
}

bool MainWindowWiring::mainWindowShown() const
{
    return m_form.isVisible();
}

bool MainWindowWiring::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_form && event->type() == QEvent::Show)
        m_tray->controller().refreshMainWindow();
    return QObject::eventFilter(watched, event);
}

void MainWindowWiring::syncStatusHint()
{
    m_form.statusPanel()->setToolTip(PlainToolTip::Text(m_form.statusPanel()->text()));
}

QString MainWindowWiring::titlePanelText() const
{
    return m_form.titlePanel()->text();
}

void MainWindowWiring::setTitlePanelText(const QString& text)
{
    m_form.titlePanel()->setText(text);
}

void MainWindowWiring::showQuickImageViewer(const QString& /*imageFileName*/)
{
    m_images->showQuickViewer();
}

bool MainWindowWiring::imagePageOrBrowserActive() const
{
    const int page = m_form.activePage();
    return page == ImagesPage || page == BrowserPage;
}

QString MainWindowWiring::selectedCityName() const
{
    return m_form.cityBox()->currentText();
}

void MainWindowWiring::setDateLabelText(const QString& text)
{
    m_form.dateLabel()->setText(text);
}

void MainWindowWiring::showLoadingWindow()
{
    m_form.showLoadingWindow();
}

void MainWindowWiring::closeLoadingWindow()
{
    m_form.closeLoadingWindow();
}

QMenu* MainWindowWiring::trayMenu()
{
    return m_form.trayMenu();
}

// ---------------------------------------------------------------- IAlertView

void MainWindowWiring::showAlertBalloon(const QString& title, const QString& text, int timeoutMs)
{
    m_tray->icons().showBalloon(title, text, QSystemTrayIcon::Warning, timeoutMs);
}

void MainWindowWiring::hideAlertBalloon()
{
    m_notices->hideAlert();
}

void MainWindowWiring::showAlertNotice(const AlertNotice& notice)
{
    m_notices->showAlert(notice);
}

void MainWindowWiring::setAlertsTabHighlighted(bool highlighted)
{
    m_form.setAlertsTabHighlighted(highlighted);
}

bool MainWindowWiring::showConditionsIcon(const QString& iconFile, const QString& hint)
{
    bool ok = true;
    if (!iconFile.isEmpty())
        ok = m_tray->icons().setConditionIconFile(iconFile);
    m_tray->icons().setConditionHint(hint);
    m_tray->icons().setConditionIconVisible(true);
    return ok;
}

void MainWindowWiring::hideConditionsIcon()
{
    m_tray->icons().setConditionIconVisible(false);
}

void MainWindowWiring::switchToAlertsPage()
{
    m_form.setActivePage(AlertsPage);
}

void MainWindowWiring::showInAlertBrowser(const QString& fileOrUrl)
{
    m_form.loadAlertBrowser(PageAddress::ForFileOrAbout(fileOrUrl));
}

void MainWindowWiring::bringMainWindowToFront()
{
    m_form.BringToFront();
}

void MainWindowWiring::refreshConditionsPage()
{
    WeatherSession::Instance().refreshConditionsPage();
    refreshConditionIcon();
}

void MainWindowWiring::showWeatherAge()
{
    WeatherSession::Instance().refreshConditionsPage();
    if (m_form.activePage() == 0 && m_form.isVisible())
        ClickActivePageButton();
}

void MainWindowWiring::refreshConditionIcon()
{
    if (!alertIconInForce())
        m_tray->controller().refreshConditionIcon();
}
