/*
 * Tries the extensions in a fixed order, so a .png wins over a same-named .gif; with no match it
 * gives the 404 image.
 */
#include "base/ImageFileWithFallback.h"

#include "base/AppGlobals.h"

#include <QFileInfo>

QString ImageFileWithFallback(const QString& pathWithoutExtension)
{
    for (const char* ext : {".png", ".gif", ".jpg", ".ico"}) {
        const QString candidate = pathWithoutExtension + QLatin1String(ext);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return DataFolder() + QStringLiteral("Html/images/404.gif");
}
