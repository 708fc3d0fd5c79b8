#pragma once

#include "alerts/AlertView.h"
#include "tray/ITrayHost.h"

#include <memory>
#include <QObject>

class AlertSoundPlayer;
class DesktopNotifier;
class NotificationRouter;
class ImagePageWiring;
class ProgramWeatherSource;
class SettingsDialogWiring;
class SkinWiring;
class TForm1;
class TrayPresence;

// Joins the main window to the parts that talk to it through interfaces: the tray presence
// (icons, popup, desklet) and the alert check; the window answers the city list's prompts
// itself. The update cycle is
// joined by UpdateWiring. The window stays thin; this object lives as long as it.
class MainWindowWiring : public QObject, public ITrayHost, public IAlertView
{
    Q_OBJECT

public:
    explicit MainWindowWiring(TForm1& form, QObject* parent = nullptr);
    ~MainWindowWiring() override;

    // Shows the tray icons, makes the desklet when enabled and starts the tray tick. Called at the
    // end of the window's start-up.
    void start();
    TrayPresence& tray() { return *m_tray; }
    // Told once, in the status bar (a short form, this as its tooltip) and the error log, when the
    // desktop has no tray host.
    static QString NoTrayHostNotice();
    SettingsDialogWiring& settings() { return *m_settings; }
    ImagePageWiring& images() { return *m_images; }
    SkinWiring& skins() { return *m_skins; }

    // ITrayHost
    void bringUpMainWindow() override;
    void prepareMainWindow() override;
    void reloadActivePage() override;
    void openSettingsDialog() override;
    TrayText::SettingsDialogState settingsDialogState() const override;
    bool mainWindowShown() const override;
    bool settingsDialogIsActiveWindow() const override;
    void raiseSettingsDialog() override;
    void openHomePage() override;
    void alertBalloonClicked() override;
    void stopAlertSound() override;
    void raiseMainWindow() override;
    QRect mainWindowGeometry() const override;
    void syncStatusHint() override;
    QString titlePanelText() const override;
    void setTitlePanelText(const QString& text) override;
    bool imagePageOrBrowserActive() const override;
    void showQuickImageViewer(const QString& imageFileName) override;
    QString selectedCityName() const override;
    void setDateLabelText(const QString& text) override;
    void showLoadingWindow() override;
    void closeLoadingWindow() override;
    QMenu* trayMenu() override;

    // IAlertView
    void showAlertBalloon(const QString& title, const QString& text, int timeoutMs) override;
    void hideAlertBalloon() override;
    void showAlertNotice(const AlertNotice& notice) override;
    void setAlertsTabHighlighted(bool highlighted) override;
    bool showConditionsIcon(const QString& iconFile, const QString& hint) override;
    void hideConditionsIcon() override;
    void switchToAlertsPage() override;
    void showInAlertBrowser(const QString& fileOrUrl) override;
    void bringMainWindowToFront() override;
    void refreshConditionsPage() override;
    void showWeatherAge() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tellWhenNoTrayHost();
    // The condition picture and hint from the record, unless a new alert's picture is in force.
    void refreshConditionIcon();

    TForm1& m_form;
    std::unique_ptr<ProgramWeatherSource> m_source;
    std::unique_ptr<TrayPresence> m_tray;
    std::unique_ptr<AlertSoundPlayer> m_alertSound;
    std::unique_ptr<DesktopNotifier> m_notifier;
    std::unique_ptr<NotificationRouter> m_notices;
    std::unique_ptr<SettingsDialogWiring> m_settings;
    std::unique_ptr<ImagePageWiring> m_images;
    std::unique_ptr<SkinWiring> m_skins;
};
