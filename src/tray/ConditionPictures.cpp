/*
 * Builds paths to condition pictures and icons under the data folder and falls back to fixed
 * not-found pictures. Names from outside pass IsSafeIconName before being joined into a path, so
 * they cannot leave the pack folder. FindPicture and FindConditionIcon test each candidate with
 * QFileInfo::isFile and return empty when even the fallback is missing. Folders are joined without
 * adding a separator, so dataFolder and folder must end with '/'.
 */
#include "tray/ConditionPictures.h"

#include <QFileInfo>

namespace ConditionPictures {

namespace {

bool IsFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

} // namespace

QString PackFolder(const QString& dataFolder, const QString& weatherPack)
{
    return dataFolder + QLatin1String("Html/images/conditions/") + weatherPack + u'/';
}

bool IsSafeIconName(const QString& iconName)
{
    // Refuses both separators, NUL and ".." anywhere in the name, so "a..b" is refused as well.
    return !iconName.isEmpty() && !iconName.contains(u'/') && !iconName.contains(u'\\') &&
           !iconName.contains(QLatin1String("..")) && !iconName.contains(QChar(0));
}

QString FindPicture(const QString& folder, const QString& iconName, const QString& dataFolder)
{
    if (IsSafeIconName(iconName)) {
        // The empty extension comes first, so a name that already carries its extension is found
        // as it is; otherwise the first existing extension in this order wins.
        for (const char* ext : {"", ".png", ".gif", ".jpg", ".jpeg", ".bmp", ".ico"}) {
            const QString path = folder + iconName + QLatin1String(ext);
            if (IsFile(path))
                return path;
        }
    }
    const QString notFound = dataFolder + QLatin1String("Html/images/404.gif");
    return IsFile(notFound) ? notFound : QString();
}

QString FileForPixelRatio(const QString& file, qreal pixelRatio)
{
    // A ratio of 1 or less, or an empty file, returns the file unchanged.
    if (pixelRatio <= 1.0 || file.isEmpty())
        return file;
    const QFileInfo info(file);
    const QString suffix = info.completeSuffix();
    const QString sharper = info.path() + u'/' + info.baseName() + QLatin1String("@2x") +
                            (suffix.isEmpty() ? QString() : u'.' + suffix);
    return IsFile(sharper) ? sharper : file;
}

QString FindConditionIcon(const QString& dataFolder, const QString& weatherPack, const QString& iconName)
{
    // weatherPack is checked too, because it becomes a folder name in the path.
    if (IsSafeIconName(iconName) && IsSafeIconName(weatherPack)) {
        const QString path =
            PackFolder(dataFolder, weatherPack) + QLatin1String("icons/") + iconName + QLatin1String(".ico");
        if (IsFile(path))
            return path;
    }
    const QString na = dataFolder + QLatin1String("Html/images/icons/na.ico");
    return IsFile(na) ? na : QString();
}

QString AlertIconPath(const QString& dataFolder)
{
    return dataFolder + QLatin1String("Html/images/WEATHERALERT.ICO");
}

QString ClearIconPath(const QString& dataFolder)
{
    return dataFolder + QLatin1String("Html/images/clearicon.ico");
}

} // namespace ConditionPictures
