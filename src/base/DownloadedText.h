#pragma once

#include <QString>

// Text that came from outside (forecast documents, the weather API, hazard pages) loses its
// control characters where it is read, before any page, window or terminal shows it: an escape
// sequence in a condition would otherwise recolour or rewrite the terminal of `nimbora-cli
// status`, and a line break would split a one-line field in a status bar.
namespace DownloadedText {

// A one-line field: C0 and C1 control characters and DEL go; a run of tabs and line breaks
// (CR, LF, VT, FF, NEL) becomes one blank, so words on both sides stay apart.
// Takes the text by value: a text made for the call is cleaned where it lies, without a copy.
QString SingleLine(QString text);

// A text of several lines (a hazard text): CR, LF and tab stay; every other C0 or C1 control
// character and DEL go.
QString KeepLines(QString text);

} // namespace DownloadedText
