/*
 * Chooses the wallpaper setter once, when the object is built.
 */
#include "wallpaper/WallpaperDesktop.h"

#include "platform/RootWindowWallpaper.h"

// m_runner is declared before m_choice, so it is already built when Choose receives it.
WallpaperDesktop::WallpaperDesktop()
    : m_choice(
          DesktopWallpaper::Choose(DesktopSession::FromEnvironment(), m_runner, &RootWindowWallpaper::Paint))
{
}
