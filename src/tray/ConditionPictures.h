#pragma once

#include <QString>

// Where the tray, the popup and the desklet find their pictures in the data folder.
namespace ConditionPictures {

// DataFolder + "Html/images/conditions/<pack>/".
QString PackFolder(const QString& dataFolder, const QString& weatherPack);

// An icon name is a bare file name taken from the forecast; anything that could leave the
// pack folder (separators, "..") is refused.
bool IsSafeIconName(const QString& iconName);

// The popup's and desklet's picture: the first existing file of folder + name as is, then with
// .png .gif .jpg .jpeg .bmp .ico, then DataFolder + "Html/images/404.gif"; empty when none exists
// (the caller keeps its old picture).
QString FindPicture(const QString& folder, const QString& iconName, const QString& dataFolder);

// The same picture drawn for a screen of `pixelRatio` (2 for a 2x screen): "name@2x.ext" beside
// `file` when the ratio is above 1 and that file exists, else `file` itself.
QString FileForPixelRatio(const QString& file, qreal pixelRatio);

// The condition tray icon: pack folder + "icons/<name>.ico", else "Html/images/icons/na.ico";
// empty when neither exists (the previous icon stays).
QString FindConditionIcon(const QString& dataFolder, const QString& weatherPack, const QString& iconName);

// The icon shown while a new alert is unseen.
QString AlertIconPath(const QString& dataFolder);
// The fully transparent base of the temperature icon.
QString ClearIconPath(const QString& dataFolder);

} // namespace ConditionPictures
