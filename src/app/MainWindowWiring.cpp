#include "app/MainWindowWiring.h"

#include "alerts/AlertProcessor.h"
#include "app/ClickWindow.h"
#include "app/DefaultBrowser.h"
#include "app/ImagesPageWidget.h"
#include "app/TForm1.h"
#include "app/TLoadingFrm.h"
#include "config/CityList.h"
#include "config/Options.h"
#include "config/ServiceAddresses.h"
#include "locations/CityListPrompts.h"
#include "pages/CurrentPages.h"
#include "pages/IPageView.h"
#include "pages/Meteogram.h"
#include "tray/TrayController.h"
#include "tray/TrayIcons.h"
#include "tray/TTransFrm.h"
#include "tray/TTrayWForm.h"
#include "weather/NOAAWeather.h"
#include "weather/UpdateCycle.h"

#include <QApplication>
#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QPushButton>
#include <QSoundEffect>
#include <QTimer>

#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>
#include <QUrl>

MainWindowWiring::MainWindowWiring(TForm1& form, QObject* parent)
    : QObject(parent), m_form(form), m_icons(std::make_unique<TrayIcons>())
{
    m_tray = std::make_unique<TrayController>(this, this, m_icons.get());
    m_icons->setMenu(m_form.trayMenu());
    connect(m_icons.get(), &TrayIcons::clicked, m_tray.get(), &TrayController::TrayClick);
    connect(m_icons.get(), &TrayIcons::mouseEntered, m_tray.get(), &TrayController::mouseEnter);
    connect(m_icons.get(), &TrayIcons::mouseLeft, m_tray.get(), &TrayController::mouseLeave);
    connect(m_icons.get(), &TrayIcons::balloonClicked, m_tray.get(), &TrayController::balloonClicked);
    connect(m_icons.get(), &TrayIcons::balloonTimedOut, m_tray.get(), &TrayController::balloonTimedOut);
    // "Show Window" runs what a single click on the temperature icon does.
    connect(m_form.trayMenuEntries().showWindow, &QAction::triggered, m_tray.get(),
            [this] { m_tray->TrayClick(TrayActions::TempSingle); });
    disconnect(m_form.trayMenuEntries().showWindow, &QAction::triggered, &m_form, nullptr);

    AlertProcessor::Instance().setView(this);
    // Messages and the location search window of the city list (first run, "Add City").
    m_prompts = std::make_unique<CityListPrompts>(&m_form, [this] { m_form.closeLoadingWindow(); });
    CityList::SetPrompts(m_prompts.get());

    // The update cycle drives the window through IUpdateWindow and owns the refresh timer.
    UpdateCycle& cycle = UpdateCycle::Instance();
    cycle.installDefaults();
    cycle.setWindow(this);
    m_form.setRefreshTimer(&cycle.refreshTimer());
    CityList::SetChangeCity([this] { m_form.ChangeCity(true); });

    TForm1::Hooks& hooks = m_form.hooks();
    hooks.updateButtonClick = [] { UpdateCycle::Instance().updateButtonClick(); };
    hooks.manualUpdate = [] { UpdateCycle::Instance().manualUpdate(); };
    hooks.runWeatherUpdate = [] { UpdateCycle::Instance().runWeatherUpdate(); };
    hooks.changeCity = [this] {
        UpdateCycle::Instance().changeCity(m_form.cityBox()->currentText(), m_form.cityBox()->currentIndex());
    };
    hooks.updateFailed = [] { return UpdateFailed; };
    hooks.lastCityName = [] { return LastCityName; };
    hooks.refreshConditionsPage = [] { RefreshConditionsPage(); };
    hooks.weather = []() -> const TNOAAWeather& { return WeatherRecord(); };
    hooks.alertFilePath = [] { return AlertProcessor::Instance().AlertFilePath; };
    hooks.alertUnseen = [] { return AlertProcessor::Instance().AlertUnseen; };
    hooks.alertText = [] { return AlertProcessor::Instance().AlertText; };
    hooks.alertsPageOpened = [] { AlertProcessor::Instance().alertsPageOpened(); };
    hooks.alertLinkClicked = [] { AlertProcessor::Instance().alertLinkClicked(); };
    hooks.setTrayIconVisible = [this](bool visible) {
        if (visible)
            m_icons->show();
    };
    hooks.showInfoBalloon = [this](const QString& title, const QString& text, int ms) {
        m_icons->showBalloon(title, text, QSystemTrayIcon::Information, ms);
    };
}

MainWindowWiring::~MainWindowWiring()
{
    if (UpdateCycle::Instance().window() == this)
        UpdateCycle::Instance().setWindow(nullptr);
    if (m_tray)
        m_tray->stop();
    AlertProcessor::Instance().setView(nullptr);
    CityList::SetPrompts(&m_form);
    delete m_desklet;
    delete m_popup;
}

void MainWindowWiring::start()
{
    if (Options.UseMainDesklet && !m_desklet) {
        m_desklet = new TTransFrm(this, this);
        m_desklet->setToolTipSource([this] { return m_tray->currentToolTip(); });
    }
    if (!m_popup) {
        m_popup = new TTrayWForm(this);
        m_tray->setPopup(m_popup);
    }
    m_tray->setDelayedStart(DelayOnStart);
    m_tray->applyConditionIconVisibility();
    m_icons->show();
    m_tray->start();
}

// ---------------------------------------------------------------- ITrayHost

void MainWindowWiring::bringUpMainWindow()
{
    m_form.BringToFront();
}

void MainWindowWiring::reloadActivePage()
{
    m_form.ClickActivePageButton();
}

void MainWindowWiring::openSettingsDialog()
{
    if (m_form.hooks().openSettings)
        m_form.hooks().openSettings();
}

void MainWindowWiring::openHomePage()
{
    OpenInDefaultBrowser(ServiceAddresses::WebSite() + u'/');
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

void MainWindowWiring::syncStatusHint()
{
    m_form.statusPanel()->setToolTip(m_form.statusPanel()->text());
}

QString MainWindowWiring::titlePanelText() const
{
    return m_form.titlePanel()->text();
}

void MainWindowWiring::setTitlePanelText(const QString& text)
{
    m_form.titlePanel()->setText(text);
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

// ---------------------------------------------------------------- ITrayWeatherSource

const TNOAAWeather& MainWindowWiring::weather() const
{
    return WeatherRecord();
}

QString MainWindowWiring::lastCityName() const
{
    return m_form.hooks().lastCityName ? m_form.hooks().lastCityName() : WeatherRecord().CityName;
}

QString MainWindowWiring::citySite() const
{
    return CurrentCity.Site;
}

void MainWindowWiring::manualUpdate()
{
    if (m_form.hooks().manualUpdate)
        m_form.hooks().manualUpdate();
}

// ---------------------------------------------------------------- IAlertView

void MainWindowWiring::showAlertBalloon(const QString& title, const QString& text, int timeoutMs)
{
    m_icons->showBalloon(title, text, QSystemTrayIcon::Warning, timeoutMs);
}

void MainWindowWiring::hideAlertBalloon()
{
    m_icons->hideBalloon();
}

void MainWindowWiring::setAlertsTabHighlighted(bool highlighted)
{
    m_form.setAlertsTabHighlighted(highlighted);
}

bool MainWindowWiring::showConditionsIcon(const QString& iconFile, const QString& hint)
{
    bool ok = true;
    if (!iconFile.isEmpty())
        ok = m_icons->setConditionIconFile(iconFile);
    m_icons->setConditionHint(hint);
    m_icons->setConditionIconVisible(true);
    return ok;
}

void MainWindowWiring::hideConditionsIcon()
{
    m_icons->setConditionIconVisible(false);
}

void MainWindowWiring::switchToAlertsPage()
{
    m_form.setActivePage(AlertsPage);
}

void MainWindowWiring::showInAlertBrowser(const QString& fileOrUrl)
{
    m_form.loadAlertBrowser(fileOrUrl.startsWith(QLatin1String("about:")) ? QUrl(fileOrUrl)
                                                                          : QUrl::fromLocalFile(fileOrUrl));
}

void MainWindowWiring::bringMainWindowToFront()
{
    m_form.BringToFront();
}

void MainWindowWiring::refreshConditionsPage()
{
    if (m_form.hooks().refreshConditionsPage)
        m_form.hooks().refreshConditionsPage();
}

// ---------------------------------------------------------------- IUpdateWindow

void MainWindowWiring::setUpdateButtonCaption(const QString& caption)
{
    m_form.updateButton()->setText(caption);
}

void MainWindowWiring::setUpdateButtonEnabled(bool enabled)
{
    m_form.updateButton()->setEnabled(enabled);
}

bool MainWindowWiring::updateButtonEnabled() const
{
    return m_form.updateButton()->isEnabled();
}

void MainWindowWiring::setUpdateMenuAndCityListEnabled(bool enabled)
{
    m_form.trayMenuEntries().updateWeather->setEnabled(enabled);
    m_form.cityBox()->setEnabled(enabled);
}

void MainWindowWiring::setConnectionText(const QString& text, bool warning)
{
    m_form.connectionPanel()->setText(text);
    m_form.connectionPanel()->setStyleSheet(warning ? QStringLiteral("color:#d00000;") : QString());
}

void MainWindowWiring::showInMainBrowser(const QString& fileOrUrl)
{
    m_form.loadConditionsBrowser(
        fileOrUrl.startsWith(QLatin1String("about:")) ? QUrl(fileOrUrl) : QUrl::fromLocalFile(fileOrUrl));
}

void MainWindowWiring::setMapCaption(const QString& caption)
{
    m_form.setMapCaption(caption);
}

void MainWindowWiring::showImage(const QString& url)
{
    // The image viewer shows the picture once it is built; until then the page names it.
    CurrentImageUrl = url;
}

void MainWindowWiring::setLoadingProgress(int percent, const QString& label)
{
    if (TLoadingFrm* loading = m_form.loadingWindow(); loading && loading->isVisible()) {
        loading->setProgress(percent);
        loading->setLabelText(label);
    }
}

void MainWindowWiring::playSound(const QString& file)
{
    // Without an output device a sound effect never ends; then nothing is played.
    if (QMediaDevices::audioOutputs().isEmpty() || !QFileInfo::exists(file))
        return;
    if (!m_sound)
        m_sound = new QSoundEffect(this);
    m_sound->setSource(QUrl::fromLocalFile(file));
    m_sound->play();
}

void MainWindowWiring::setBusyCursor(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

int MainWindowWiring::activePageIndex() const
{
    return m_form.activePage();
}

void MainWindowWiring::clickPageButton(int tag)
{
    if (m_form.isVisible())
        ClickWindow(m_form.pageButton(tag));
    else
        QTimer::singleShot(0, &m_form, [this, tag] { m_form.PageButtonClick(tag); });
}
