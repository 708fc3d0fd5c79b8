#pragma once

#include <memory>
#include <QMetaObject>

class TSettingsFrm;
class WallpaperController;
class WallpaperDesktop;

// Joins the wallpaper to the settings dialog (its Wallpaper page's buttons and the refresh of
// the dialog's creation) and to the update cycle's refresh-timer tick. Made by the settings
// dialog's wiring right after the dialog; lives as long as it.
class WallpaperWiring
{
public:
    explicit WallpaperWiring(TSettingsFrm& dialog);
    ~WallpaperWiring();

private:
    TSettingsFrm& m_dialog;
    std::unique_ptr<WallpaperDesktop> m_desktop;
    std::unique_ptr<WallpaperController> m_controller;
    QMetaObject::Connection m_refresh; // the session's timed refresh
};
