/*
 * Writes the local HTML pages the page browser loads into the data folder's Html folder. One is a
 * page that shows a single picture, the other a radar page filled in from a template. Both go
 * through writeText, which saves through QSaveFile, so the file on disk is either the previous
 * page or the complete new one.
 */
#include "pages/PageFiles.h"

#include "base/AppGlobals.h"
#include "base/DataPaths.h"
#include "config/ServiceAddresses.h"
#include "pages/HtmlText.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// Creates the folder, then writes to QSaveFile's temporary file. Only commit() replaces the
// target, so a failed step leaves the old page in place. The reason goes to *error only when error
// is non-null.
bool writeText(const QString& path, const QByteArray& text, QString* error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // Comparing the byte count catches a short write that write() does not report as -1.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush() ||
        !file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

namespace PageFiles {

QString HtmlPath(const QString& fileName)
{
    return DataPaths::HtmlFolder() + fileName;
}

bool WriteImagePage(const QString& imageUrl, const QString& fileName)
{
    // The picture's address goes through HtmlText::LinkUrl. Everything else in the page is fixed
    // text.
    const QStringList lines = {
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
                       "\"http://www.w3.org/TR/html4/strict.dtd\">"),
        QStringLiteral("<html><head><title>Image Viewer</title>"),
        QStringLiteral("<style media=\"screen\" type=\"text/css\">"),
        QStringLiteral("#wrapper, img{"),
        QStringLiteral("width:100%;"),
        QStringLiteral("height: 100%;}"),
        QStringLiteral("</style></head><body>"),
        QStringLiteral("<div id=\"wrapper\">"),
        QStringLiteral("<img src=\"") + HtmlText::LinkUrl(imageUrl) + QStringLiteral("\" />"),
        QStringLiteral("</div>"),
        QStringLiteral("</body></html>"),
    };
    // A null error pointer discards the reason, so the caller sees only false.
    return writeText(HtmlPath(fileName),
                     (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(), nullptr);
}

bool WriteLocalRadarPage(const QSize& size, const QString& site, const QString& latitude,
                         const QString& longitude, QString* error)
{
    // The template stays unchanged, so every call starts again from its placeholders.
    QFile source(HtmlPath(QStringLiteral("templates/local_radar.html")));
    if (!source.open(QIODevice::ReadOnly)) {
        if (error)
            *error =
                QStringLiteral("Cannot open file \"%1\". %2").arg(source.fileName(), source.errorString());
        // A missing template leaves any earlier local_radar.html untouched.
        return false;
    }
    QString page = QString::fromUtf8(source.readAll());
    // The case-insensitive replace also fills "{[WIDTH]}". A browser of 800 x 600 gives "800" and
    // "600".
    page.replace(QStringLiteral("{[width]}"), QString::number(size.width()), Qt::CaseInsensitive);
    page.replace(QStringLiteral("{[height]}"), QString::number(size.height()), Qt::CaseInsensitive);
    // The office code and the coordinates come from downloaded documents: text, never markup.
    page.replace(QStringLiteral("{[staid]}"), HtmlText::Escape(site), Qt::CaseInsensitive);
    page.replace(QStringLiteral("{[lat]}"), HtmlText::Escape(latitude), Qt::CaseInsensitive);
    page.replace(QStringLiteral("{[lon]}"), HtmlText::Escape(longitude), Qt::CaseInsensitive);
    // The radar service is a setting like every other outside host.
    page.replace(QStringLiteral("{[radar]}"), HtmlText::Escape(ServiceAddresses::Radar()),
                 Qt::CaseInsensitive);
    // The filled page is saved under a different name from the template, so the template is never
    // overwritten.
    return writeText(HtmlPath(QStringLiteral("local_radar.html")), page.toUtf8(), error);
}

} // namespace PageFiles
