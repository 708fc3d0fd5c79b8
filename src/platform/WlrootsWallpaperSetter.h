#pragma once

#include "platform/CommandRunner.h"
#include "platform/WallpaperSetter.h"

// sway and other wlroots compositors, which leave the background to a client: swww when it is
// installed (its daemon must run), else a swaybg started for the picture, which replaces the
// one this program started before. Neither can tell the current picture.
class WlrootsWallpaperSetter : public IWallpaperSetter
{
public:
    explicit WlrootsWallpaperSetter(ICommandRunner& runner) : m_runner(runner) {}

    QString name() const override;
    bool set(const QString& file, WallpaperPlacement placement, QString* error) override;
    QString current() override { return {}; }

private:
    bool setWithSwaybg(const QString& file, WallpaperPlacement placement, QString* error);

    ICommandRunner& m_runner;
    qint64 m_swaybg = 0; // the swaybg showing this program's picture
};
