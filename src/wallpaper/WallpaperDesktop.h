#pragma once

#include "platform/DesktopWallpaper.h"
#include "platform/ProcessCommandRunner.h"

// The running desktop's wallpaper setter, chosen once from the session (XDG_CURRENT_DESKTOP,
// WAYLAND_DISPLAY, DISPLAY) with real programs and the program's own root-window painter for
// plain X11. The program and nimbora-cli both use it.
class WallpaperDesktop
{
public:
    WallpaperDesktop();

    IWallpaperSetter* setter() const { return m_choice.setter.get(); }
    // Why there is no setter (empty when there is one).
    QString problem() const { return m_choice.problem; }

private:
    ProcessCommandRunner m_runner;
    DesktopWallpaper::Choice m_choice;
};
