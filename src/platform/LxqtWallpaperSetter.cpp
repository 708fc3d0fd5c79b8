#include "platform/LxqtWallpaperSetter.h"

#include <QSettings>

namespace {

QString wallpaperMode(WallpaperPlacement placement)
{
    switch (placement) {
    case WallpaperPlacement::Stretched:
        return QStringLiteral("stretch");
    case WallpaperPlacement::Tiled:
        return QStringLiteral("tile");
    case WallpaperPlacement::Centered:
        return QStringLiteral("center");
    case WallpaperPlacement::Zoomed:
        break;
    }
    return QStringLiteral("zoom");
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
    return settings.value(QStringLiteral("Desktop/Wallpaper")).toString();
}
