#pragma once

#include "alerts/AlertView.h"
#include "tray/ITrayHost.h"
#include "tray/ITrayWeatherSource.h"
#include "weather/UpdateWindow.h"

#include <memory>
#include <QObject>

class TForm1;
class TrayController;
class TrayIcons;
class TTrayWForm;
class TTransFrm;
class CityListPrompts;

// Joins the main window to the parts that talk to it through interfaces: the tray icons, their
// controller, popup and desklet, and the alert check. Owns the tray side; the window stays thin.
class MainWindowWiring : public QObject,
                         public ITrayHost,
                         public ITrayWeatherSource,
                         public IAlertView,
                         public IUpdateWindow
{
    Q_OBJECT

public:
    explicit MainWindowWiring(TForm1& form, QObject* parent = nullptr);
    ~MainWindowWiring() override;

    // Creates the tray popup and (when enabled) the desklet, shows the icons and starts the tray
    // timer. Called at the end of the window's start-up.
    void start();
    TrayIcons& icons() { return *m_icons; }
    TrayController& tray() { return *m_tray; }

    // ITrayHost
    void bringUpMainWindow() override;
    void reloadActivePage() override;
    void openSettingsDialog() override;
    void openHomePage() override;
    void alertBalloonClicked() override;
    void stopAlertSound() override;
    void raiseMainWindow() override;
    void syncStatusHint() override;
    QString titlePanelText() const override;
    void setTitlePanelText(const QString& text) override;
    bool imagePageOrBrowserActive() const override;
    QString selectedCityName() const override;
    void setDateLabelText(const QString& text) override;
    void showLoadingWindow() override;
    void closeLoadingWindow() override;
    QMenu* trayMenu() override;

    // ITrayWeatherSource
    const TNOAAWeather& weather() const override;
    QString lastCityName() const override;
    QString citySite() const override;
    void manualUpdate() override;

    // IAlertView
    void showAlertBalloon(const QString& title, const QString& text, int timeoutMs) override;
    void hideAlertBalloon() override;
    void setAlertsTabHighlighted(bool highlighted) override;
    bool showConditionsIcon(const QString& iconFile, const QString& hint) override;
    void hideConditionsIcon() override;
    void switchToAlertsPage() override;
    void showInAlertBrowser(const QString& fileOrUrl) override;
    void bringMainWindowToFront() override;
    void refreshConditionsPage() override;

    // IUpdateWindow
    void setUpdateButtonCaption(const QString& caption) override;
    void setUpdateButtonEnabled(bool enabled) override;
    bool updateButtonEnabled() const override;
    void setUpdateMenuAndCityListEnabled(bool enabled) override;
    void setConnectionText(const QString& text, bool warning) override;
    void showInMainBrowser(const QString& fileOrUrl) override;
    // showInAlertBrowser: see IAlertView
    void setMapCaption(const QString& caption) override;
    void showImage(const QString& url) override;
    void setLoadingProgress(int percent, const QString& label) override;
    void playSound(const QString& file) override;
    void setBusyCursor(bool busy) override;
    int activePageIndex() const override;
    void clickPageButton(int tag) override;

private:
    TForm1& m_form;
    class QSoundEffect* m_sound = nullptr;
    bool m_busy = false;
    std::unique_ptr<TrayIcons> m_icons;
    std::unique_ptr<TrayController> m_tray;
    TTrayWForm* m_popup = nullptr;
    TTransFrm* m_desklet = nullptr;
    std::unique_ptr<CityListPrompts> m_prompts;
};
