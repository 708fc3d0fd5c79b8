/*
 * Sets the wallpaper on wlroots compositors through external tools run by the injected
 * ICommandRunner. swww is used whenever the runner finds it; swaybg serves when swww is missing,
 * or when swww fails and swaybg exists. m_swaybg keeps the pid of the swaybg this object last
 * started across calls, so each new picture retires the previous process.
 */
#include "platform/WlrootsWallpaperSetter.h"

namespace {

const QString kSwww = QStringLiteral("swww");
const QString kSwaybg = QStringLiteral("swaybg");

QString swaybgMode(WallpaperPlacement placement)
{
    return ForPlacement<QString>(placement, QStringLiteral("stretch"), QStringLiteral("tile"),
                                 QStringLiteral("center"), QStringLiteral("fill"));
}

// swww knows no tiling or stretching: both become the nearest it has.
QString swwwResize(WallpaperPlacement placement)
{
    // Example: Stretched and Zoomed both map to "crop", Tiled and Centered to "no".
    return ForPlacement<QString>(placement, QStringLiteral("crop"), QStringLiteral("no"),
                                 QStringLiteral("no"), QStringLiteral("crop"));
}

} // namespace

QString WlrootsWallpaperSetter::name() const
{
    return m_runner.has(kSwww) ? QStringLiteral("wlroots (swww)") : QStringLiteral("wlroots (swaybg)");
}

bool WlrootsWallpaperSetter::set(const QString& file, WallpaperPlacement placement, QString* error)
{
    if (m_runner.has(kSwww)) {
        const CommandResult result = m_runner.run(
            kSwww, {QStringLiteral("img"), file, QStringLiteral("--resize"), swwwResize(placement)});
        if (result.succeeded())
            return true;
        if (!m_runner.has(kSwaybg)) {
            if (error)
                *error = QStringLiteral("swww failed (is swww-daemon running?): ") + result.error;
            return false;
        }
    }
    return setWithSwaybg(file, placement, error);
}

bool WlrootsWallpaperSetter::setWithSwaybg(const QString& file, WallpaperPlacement placement, QString* error)
{
    // A pid of 0 is taken as failure; the old swaybg is then left running, so the previous picture
    // stays on screen.
    const qint64 pid = m_runner.startDetached(
        kSwaybg, {QStringLiteral("-i"), file, QStringLiteral("-m"), swaybgMode(placement)});
    if (pid == 0) {
        if (error)
            *error = QStringLiteral("swaybg could not be started");
        return false;
    }
    // The previous picture's swaybg goes once its successor is up.
    if (m_swaybg != 0)
        m_runner.stopDetached(m_swaybg);
    m_swaybg = pid;
    return true;
}
