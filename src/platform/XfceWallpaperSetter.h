#pragma once

#include "platform/CommandRunner.h"
#include "platform/WallpaperSetter.h"

#include <QStringList>

// XFCE: xfconf-query on the xfce4-desktop channel, for every monitor and workspace property
// the desktop knows (…/last-image and the image-style beside it).
class XfceWallpaperSetter : public IWallpaperSetter
{
public:
    explicit XfceWallpaperSetter(ICommandRunner& runner) : m_runner(runner) {}

    QString name() const override { return QStringLiteral("XFCE (xfconf-query)"); }
    bool set(const QString& file, WallpaperPlacement placement, QString* error) override;
    QString current() override;

    // XFCE's image-style number for a placement.
    static int ImageStyle(WallpaperPlacement placement);

private:
    // The last-image properties of the channel; the first monitor's when none is listed yet.
    QStringList imageProperties();

    ICommandRunner& m_runner;
};
