#pragma once

#include "platform/CommandRunner.h"
#include "platform/WallpaperSetter.h"

// LXQt: its desktop, pcmanfm-qt, takes the picture on its command line and keeps it in its own
// settings file ($XDG_CONFIG_HOME/pcmanfm-qt/lxqt/settings.conf), where current() reads it.
class LxqtWallpaperSetter : public IWallpaperSetter
{
public:
    LxqtWallpaperSetter(ICommandRunner& runner, QString configHome)
        : m_runner(runner), m_configHome(std::move(configHome))
    {
    }

    QString name() const override { return QStringLiteral("LXQt (pcmanfm-qt)"); }
    bool set(const QString& file, WallpaperPlacement placement, QString* error) override;
    QString current() override;

private:
    ICommandRunner& m_runner;
    QString m_configHome;
};
