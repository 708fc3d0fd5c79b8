#pragma once

#include "settings_dialog/SettingsTargets.h"

// The settings dialog without live windows to change (a dialog made with no targets): the icon
// keeps the built-in style, nothing is redrawn.
class NoSettingsTargets final : public ISettingsTargets
{
public:
    TrayIconStyle trayIconStyle() const override { return TrayIconStyle::BuiltIn(); }
    void setTrayIconStyle(const TrayIconStyle&) override {}
    bool loadTrayIconBase(const QString&) override { return true; }
    void clearTrayIconBase() override {}
    void setTrayIconText(const QString&) override {}
    void loadTrayIconSettings() override {}
    bool hasTrayPopup() const override { return false; }
    void refreshTrayPopup() override {}
    bool hasDesklet() const override { return false; }
    void refreshDesklet() override {}
    QString dateLabelText() const override { return {}; }
    QStringList userImageNames() const override { return {}; }
    void setAutoRefreshCheck(bool) override {}
    void applySkinColors() override {}
    const TNOAAWeather* weather() const override { return nullptr; }
};
