/*
 * Sets the LXQt wallpaper by running pcmanfm-qt with the picture and a mode mapped from the
 * placement. current reads the picture back from pcmanfm-qt's own settings file under the config
 * home instead of asking the program.
 */
#include "platform/LxqtWallpaperSetter.h"

#include <QSettings>

namespace {

QString wallpaperMode(WallpaperPlacement placement)
{
    // The mode words follow the placement order ForPlacement takes, the same order the other
    // setters use.
    return ForPlacement<QString>(placement, QStringLiteral("stretch"), QStringLiteral("tile"),
                                 QStringLiteral("center"), QStringLiteral("zoom"));
}

} // namespace

bool LxqtWallpaperSetter::set(const QString& file, WallpaperPlacement placement, QString* error)
{
    const CommandResult result = m_runner.run(QStringLiteral("pcmanfm-qt"),
                                              {QStringLiteral("--set-wallpaper"), file,
                                               QStringLiteral("--wallpaper-mode"), wallpaperMode(placement)});
    if (!result.succeeded() && error)
        *error = QStringLiteral("pcmanfm-qt failed: ") + result.error;
    return result.succeeded();
}

QString LxqtWallpaperSetter::current()
{
    const QSettings settings(m_configHome + QStringLiteral("/pcmanfm-qt/lxqt/settings.conf"),
                             QSettings::IniFormat);
    // A missing file or key gives an empty string.
    return settings.value(QStringLiteral("Desktop/Wallpaper")).toString();
}
