/*
 * Names, lists and removes the wallpaper's files in Temp. A download is named after the type in
 * its address, and a desktop picture after a timestamp that NewPictureName keeps unique.
 * OwnPictures lists only names that match the timestamp pattern, so NewestPicture and
 * RemoveOwnPicturesExcept leave every other file in Temp alone.
 */
#include "wallpaper/WallpaperFiles.h"

#include "base/AppGlobals.h"
#include "base/DataPaths.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QRegularExpression& ownPictureName()
{
    // Eight digits, six digits and three digits, then an optional "-n" before ".png". IsOwnPicture
    // and OwnPictures share this one pattern.
    static const QRegularExpression name(QStringLiteral("^Wallpaper-\\d{8}-\\d{6}-\\d{3}(-\\d+)?\\.png$"));
    return name;
}

} // namespace

QString WallpaperFiles::DownloadName(const QString& url)
{
    const QString lower = url.toLower();
    // ".gif" is tested first, so an address that holds both gives Wallpaper.gif. The text counts
    // anywhere in the address, not only at its end.
    if (lower.contains(QLatin1String(".gif")))
        return QStringLiteral("Wallpaper.gif");
    if (lower.contains(QLatin1String(".jpg")))
        return QStringLiteral("Wallpaper.jpg");
    return {};
}

QString WallpaperFiles::NewPictureName(const QDateTime& when)
{
    const QString stem = QStringLiteral("Wallpaper-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    // Two refreshes within a millisecond (or a clock set back) must still give a new name.
    QString name = stem + QStringLiteral(".png");
    // While stem.png exists, tries stem-1.png, then stem-2.png and so on, until a name is free in
    // Temp.
    for (int n = 1; QFileInfo::exists(DataPaths::TempFolder() + name); ++n)
        name = stem + QStringLiteral("-%1.png").arg(n);
    return name;
}

bool WallpaperFiles::IsOwnPicture(const QString& path)
{
    const QFileInfo info(path);
    // Only files directly in Temp count; a file with the same name in any other folder is not one
    // of ours.
    if (QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(DataPaths::TempFolder()))
        return false;
    return ownPictureName().match(info.fileName()).hasMatch() ||
           info.fileName().compare(QLatin1String("Wallpaper.bmp"), Qt::CaseInsensitive) == 0;
}

QStringList WallpaperFiles::OwnPictures()
{
    QStringList pictures;
    const QStringList names =
        QDir(DataPaths::TempFolder()).entryList({QStringLiteral("Wallpaper-*.png")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        if (ownPictureName().match(name).hasMatch())
            pictures << DataPaths::TempFolder() + name;
    }
    // Names sort by time once ".png" is off, a numbered twin ("...-345-1") after its plain name.
    std::sort(pictures.begin(), pictures.end(),
              [](const QString& a, const QString& b) { return a.chopped(4) < b.chopped(4); });
    return pictures;
}

QString WallpaperFiles::NewestPicture()
{
    const QStringList pictures = OwnPictures();
    return pictures.isEmpty() ? QString() : pictures.constLast();
}

void WallpaperFiles::RemoveOwnPicturesExcept(const QString& keep)
{
    for (const QString& picture : OwnPictures()) {
        // keep may be empty, as Restore passes it, and then every desktop picture is removed.
        if (picture != keep)
            QFile::remove(picture);
    }
}

QString WallpaperFiles::PlainPicturePath()
{
    return DataFolder() + QStringLiteral("Wallpaper-plain.png");
}
