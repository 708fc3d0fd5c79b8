#pragma once

#include "settings_dialog/SettingsTargets.h"
#include "tray/TrayText.h"

#include <memory>

class TForm1;
class TrayPresence;
class TSettingsFrm;
class WallpaperWiring;

// Joins the settings dialog to the main window and the tray: made once after them, it creates
// the dialog (its creation applies the tray icon's settings) and runs the settings command.
// The dialog's immediate changes reach the icon, popup, desklet and window through
// ISettingsTargets, which this object implements.
class SettingsDialogWiring : public ISettingsTargets
{
public:
    SettingsDialogWiring(TForm1& form, TrayPresence& tray);
    ~SettingsDialogWiring() override;

    // The settings command: brings an open dialog to the front, or shows it modally, then
    // reloads the settings and runs an update when Save ran.
    void OpenSettingsDialog();

    TSettingsFrm& dialog() { return *m_dialog; }
    TrayText::SettingsDialogState trayState() const;

    // ISettingsTargets
    TrayIconStyle trayIconStyle() const override;
    void setTrayIconStyle(const TrayIconStyle& style) override;
    bool loadTrayIconBase(const QString& path) override;
    void clearTrayIconBase() override;
    void setTrayIconText(const QString& text) override;
    void loadTrayIconSettings() override;
    bool hasTrayPopup() const override { return true; }
    void refreshTrayPopup() override;
    bool hasDesklet() const override;
    void refreshDesklet() override;
    QString dateLabelText() const override;
    QStringList userImageNames() const override;
    void setAutoRefreshCheck(bool checked) override;
    void applySkinColors() override;
    const TNOAAWeather* weather() const override;

private:
    TForm1& m_form;
    TrayPresence& m_tray;
    std::unique_ptr<TSettingsFrm> m_dialog;
    std::unique_ptr<WallpaperWiring> m_wallpaper; // declared after the dialog: goes first
};
