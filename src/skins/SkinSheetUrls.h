#pragma once

#include <QString>
#include <QStringList>

// The files a skin's style sheet names with url(...): Qt opens them by name when a window takes
// the sheet, so a skin could make the program read any local file, or hang on a pipe. Only
// regular files below the skin's own folder (after links are resolved) and the program's built-in
// ":/" resources are accepted. Every url(...) of the text counts, also one inside a comment or a
// string: this reader is simpler than Qt's and must not miss one that Qt would open.
namespace SkinSheetUrls {

// Pictures larger than this are refused unread.
constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

// The sheet with each accepted url(...) naming its file by its real absolute path (a relative
// one is found in `skinFolder`, not in the working folder), and an error for each refused one.
QString Confine(const QString& sheet, const QString& skinFolder, QStringList& errors);

} // namespace SkinSheetUrls
