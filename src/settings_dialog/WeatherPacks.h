#pragma once

#include <QString>
#include <QStringList>

// The condition-picture packs: the sub-folders of DataFolder()/Html/images/conditions.
namespace WeatherPacks {

QString Folder(); // ends with "/"
// Names of the sub-folders in the order the file system lists them.
QStringList Names();
// The pack's picture extension: ".gif" when it holds "1.gif", else ".jpg" for "1.jpg", else
// ".ico" for "1.ico", else ".png".
QString IconExtension(const QString& pack);
// "few" + the extension inside the pack when that file exists, else empty.
QString PreviewFile(const QString& pack);
// Position of the first name equal to `pack` regardless of case; 0 when there is none.
int IndexOf(const QStringList& names, const QString& pack);

} // namespace WeatherPacks
