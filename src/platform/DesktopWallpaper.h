#pragma once

#include "platform/CommandRunner.h"
#include "platform/WallpaperSetter.h"
#include "platform/X11WallpaperSetter.h"

#include <memory>
#include <QString>

// The session as the wallpaper choice sees it.
struct DesktopSession
{
    QString currentDesktop; // XDG_CURRENT_DESKTOP, e.g. "ubuntu:GNOME"
    bool wayland = false;   // WAYLAND_DISPLAY is set
    bool x11 = false;       // DISPLAY is set
    QString home;
    QString configHome; // XDG_CONFIG_HOME, else ~/.config

    static DesktopSession FromEnvironment();
};

// Chooses the setter for the running desktop at run time: the first name of
// XDG_CURRENT_DESKTOP that is known wins (GNOME, Unity, Budgie, Cinnamon, MATE, KDE, XFCE,
// LXQt, sway and other wlroots compositors); an unknown or missing name falls back to the
// wlroots tools on Wayland and to plain X11 on X. Without a setter, `problem` says why.
namespace DesktopWallpaper {

struct Choice
{
    std::unique_ptr<IWallpaperSetter> setter;
    QString problem;
};

Choice Choose(const DesktopSession& session, ICommandRunner& runner,
              X11WallpaperSetter::RootPainter rootPainter = {});

} // namespace DesktopWallpaper
