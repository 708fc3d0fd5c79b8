#pragma once

#include <QSize>
#include <QString>

// Local pages written for the page browser, all below DataFolder() + "Html/".
namespace PageFiles {

// Full path of a file in the page folder.
QString HtmlPath(const QString& fileName);

// Writes "Html/<fileName>": a page that shows one picture filling the window. Only a web
// address (http, https) becomes the picture's source. Always true unless the file cannot be
// written.
bool WriteImagePage(const QString& imageUrl, const QString& fileName);

// Fills "Html/templates/local_radar.html" ({[width]}, {[height]}, {[staid]}, {[lat]}, {[lon]} and
// {[radar]}, the radar service of [Services], in any letter case; the values are inserted as
// escaped text) and saves it as "Html/local_radar.html". False, with the reason in *error, when
// the template is missing or the page cannot be written.
bool WriteLocalRadarPage(const QSize& size, const QString& site, const QString& latitude,
                         const QString& longitude, QString* error = nullptr);

} // namespace PageFiles
