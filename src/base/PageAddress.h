#pragma once

#include <QString>
#include <QUrl>

// The addresses under which the web views see the pages and pictures the program writes: the
// data folder's Html/ and Temp/ folders as nimbora://data/Html/... and nimbora://data/Temp/...
// The views are given no right to read files; a scheme of our own serves exactly these two
// folders (browser/PageSchemeHandler), and relative links between them ("images/x.gif",
// "../Temp/plotter.png") keep working because the address keeps the folders' layout.
namespace PageAddress {

QString Scheme(); // "nimbora"
QString Host();   // "data"

// The address of a file inside Html/ or Temp/. Any other file keeps its file: address, which the
// views refuse with a log line naming it.
QUrl ForFile(const QString& path);

// ForFile, except that an "about:" address stays as it is (the views' blank page).
QUrl ForFileOrAbout(const QString& fileOrAbout);

// The file one of our addresses names, or "" when the address is not ours or leaves Html/ and
// Temp/: every path segment must be a plain name (no ".", "..", empty or back-slashed segments,
// however encoded), and the nearest existing part of the path must lie inside the folder once
// links are resolved. The file itself need not exist yet.
QString FileFor(const QUrl& url);

// Whether the address is of our scheme, whatever file it names.
bool IsOurs(const QUrl& url);

} // namespace PageAddress
