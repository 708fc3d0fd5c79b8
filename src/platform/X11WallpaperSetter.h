#pragma once

#include "platform/CommandRunner.h"
#include "platform/WallpaperSetter.h"

#include <functional>

// A plain X11 session (a window manager without a desktop of its own): feh or xwallpaper when
// installed, else the program paints the root window itself (RootWindowWallpaper). feh records
// the picture in ~/.fehbg, which current() reads; the other two cannot tell.
class X11WallpaperSetter : public IWallpaperSetter
{
public:
    using RootPainter =
        std::function<bool(const QString& file, WallpaperPlacement placement, QString* error)>;
    enum class Tool
    {
        Feh,
        Xwallpaper,
        RootWindow,
    };

    // The tool is chosen once, from what the runner finds. `rootPainter` may be empty (no
    // window system at hand): then set() fails with a message when no tool is installed.
    X11WallpaperSetter(ICommandRunner& runner, QString home, RootPainter rootPainter);

    Tool tool() const { return m_tool; }
    QString name() const override;
    bool set(const QString& file, WallpaperPlacement placement, QString* error) override;
    QString current() override;

    // The picture of a ~/.fehbg script: the last argument of its feh line, shell quoting undone.
    static QString FehbgPicture(const QString& script);

private:
    ICommandRunner& m_runner;
    QString m_home;
    RootPainter m_rootPainter;
    Tool m_tool;
};
