/*
 * Finds the condition-picture packs under the data folder and inspects a pack by checking which
 * files exist; IconExtension and PreviewFile build paths from Folder() plus the pack name.
 */
#include "settings_dialog/WeatherPacks.h"

#include "base/AppGlobals.h"

#include <QDir>
#include <QFile>

namespace WeatherPacks {

QString Folder()
{
    return DataFolder() + QStringLiteral("Html/images/conditions/");
}

QStringList Names()
{
    return QDir(Folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
}

QString IconExtension(const QString& pack)
{
    const QString folder = Folder() + pack + u'/';
    for (const char* ext : {".gif", ".jpg", ".ico"}) {
        // Only picture "1" is checked, and the first extension found in this order wins.
        if (QFile::exists(folder + QStringLiteral("1") + QLatin1String(ext)))
            return QLatin1String(ext);
    }
    return QStringLiteral(".png");
}

QString PreviewFile(const QString& pack)
{
    if (pack.isEmpty())
        return {};
    const QString file = Folder() + pack + QStringLiteral("/few") + IconExtension(pack);
    return QFile::exists(file) ? file : QString();
}

int IndexOf(const QStringList& names, const QString& pack)
{
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(pack, Qt::CaseInsensitive) == 0)
            return i;
    }
    // A missing name gives the first pack, the same result as a match at 0.
    return 0;
}

} // namespace WeatherPacks
