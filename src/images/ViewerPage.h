#pragma once

#include <QSize>
#include <QString>

// The generated pages that show a downloaded picture: a layout text (built into the program)
// with its placeholders filled, written to Temp/viewer.html for the image page and
// Temp/quickviewer.html for the quick viewer.
namespace ViewerPage {

enum Layout
{
    Centred = 0,             // natural size, centred ("centered-no-stretch.txt")
    Stretched = 1,           // filling the page ("stretch.txt")
    ProportionalStretch = 2, // full width, height in proportion ("prop-stretch.txt")
};

// The options "Stretch" and "Proportional Sizing" as a layout.
Layout LayoutFor(bool stretch, bool proportional);
// The layout's text with its placeholders.
QString LayoutText(Layout layout);
// The layout filled in: black background, "{SCROLL}" "Yes" or "No", "{WIDTH}"/"{HEIGHT}" the
// view's size, "{IMAGE}" the picture's file address (escaped, with `version` as a query so a
// picture downloaded again under the same name is not taken from the engine's cache).
QString Fill(Layout layout, const QString& imagePath, bool scroll, QSize viewSize, qint64 version = 0);
// Writes the page to path as a whole; false when it could not be written.
bool Write(const QString& path, const QString& html);

// The two page files in the data folder.
QString MainPagePath();
QString QuickViewerPagePath();

} // namespace ViewerPage
