/*
 * Sets and reads the XFCE desktop wallpaper by running xfconf-query against the xfce4-desktop
 * channel through the injected command runner. imageProperties lists the channel and collects
 * every property path ending in /last-image. set writes the file and a placement style number to
 * each of those paths. current reads only the first one. With no listed property, both fall back
 * to the path of the first monitor's first workspace.
 */
#include "platform/XfceWallpaperSetter.h"

namespace {

const QString kXfconf = QStringLiteral("xfconf-query");
const QString kChannel = QStringLiteral("xfce4-desktop");
const QString kLastImage = QStringLiteral("/last-image");

} // namespace

int XfceWallpaperSetter::ImageStyle(WallpaperPlacement placement)
{
    // ForPlacement chooses one of the four numbers by placement; the numbers are xfconf's own
    // image-style values and are passed on unchanged.
    return ForPlacement(placement, 3, 2, 1, 5);
}

QStringList XfceWallpaperSetter::imageProperties()
{
    const CommandResult listed =
        m_runner.run(kXfconf, {QStringLiteral("-c"), kChannel, QStringLiteral("-l")});
    QStringList properties;
    if (listed.succeeded()) {
        for (const QByteArray& line : listed.output.split('\n')) {
            const QString property = QString::fromUtf8(line).trimmed();
            // The leading '/' filters out any line of the -l listing that is not a property path.
            if (property.startsWith(u'/') && property.endsWith(kLastImage))
                properties << property;
        }
    }
    // A listing that fails and a listing with no match both end up here, so the result is never
    // empty and current's constFirst stays valid.
    if (properties.isEmpty())
        properties << QStringLiteral("/backdrop/screen0/monitor0/workspace0/last-image");
    return properties;
}

bool XfceWallpaperSetter::set(const QString& file, WallpaperPlacement placement, QString* error)
{
    const QString style = QString::number(ImageStyle(placement));
    for (const QString& property : imageProperties()) {
        // The style path sits beside the image path; for example, ".../workspace0/last-image"
        // loses its 11-character suffix and becomes ".../workspace0/image-style".
        const QString styleProperty = property.chopped(kLastImage.size()) + QStringLiteral("/image-style");
        const CommandResult styled =
            m_runner.run(kXfconf, {QStringLiteral("-c"), kChannel, QStringLiteral("-p"), styleProperty,
                                   QStringLiteral("-n"), QStringLiteral("-t"), QStringLiteral("int"),
                                   QStringLiteral("-s"), style});
        const CommandResult image = m_runner.run(
            kXfconf, {QStringLiteral("-c"), kChannel, QStringLiteral("-p"), property, QStringLiteral("-n"),
                      QStringLiteral("-t"), QStringLiteral("string"), QStringLiteral("-s"), file});
        // Both commands run before either result is checked. The loop stops at the first property
        // that fails, and any properties before it keep their new values. The message carries the
        // image error when the image write failed, and otherwise the style error.
        if (!styled.succeeded() || !image.succeeded()) {
            if (error)
                *error = QStringLiteral("xfconf-query failed for %1: %2")
                             .arg(property, image.succeeded() ? styled.error : image.error);
            return false;
        }
    }
    return true;
}

QString XfceWallpaperSetter::current()
{
    const CommandResult got = m_runner.run(
        kXfconf, {QStringLiteral("-c"), kChannel, QStringLiteral("-p"), imageProperties().constFirst()});
    return got.succeeded() ? QString::fromUtf8(got.output).trimmed() : QString();
}
