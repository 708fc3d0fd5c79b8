/*
 * Builds the wallpaper desktop and controller for the settings dialog, sizes the controller to the
 * primary screen and links the session's timed refresh; the destructor undoes both links.
 */
#include "app/WallpaperWiring.h"

#include "settings_dialog/TSettingsFrm.h"
#include "update/WeatherSession.h"
#include "wallpaper/WallpaperController.h"
#include "wallpaper/WallpaperDesktop.h"

#include <QGuiApplication>
#include <QScreen>

WallpaperWiring::WallpaperWiring(TSettingsFrm& dialog)
    : m_dialog(dialog), m_desktop(std::make_unique<WallpaperDesktop>()),
      m_controller(std::make_unique<WallpaperController>(m_desktop->setter(), m_desktop->problem()))
{
    m_controller->setPage(&m_dialog);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        m_controller->setBrandScale(screen->devicePixelRatio());
        // Physical pixels: a 1920x1080 screen at ratio 1.5 gives 2880x1620.
        m_controller->setScreenPixels(screen->size() * screen->devicePixelRatio());
    }
    // The lambda captures this with no context object, so the destructor must disconnect it.
    m_refresh = QObject::connect(&WeatherSession::Instance(), &WeatherSession::wallpaperRefreshDue,
                                 [this] { m_controller->refreshWallpaper(); });
    // Also the refresh of the dialog's creation.
    m_dialog.setWallpaperActions(m_controller.get());
}

WallpaperWiring::~WallpaperWiring()
{
    QObject::disconnect(m_refresh);
    m_dialog.setWallpaperActions(nullptr);
}
