/*
 * Builds each path from DataFolder() anew at every call, so a SetDataFolder made after start moves
 * every path returned later; the image folder, alert text, mail log and marker build on the Html
 * and Temp helpers.
 */
#include "base/DataPaths.h"

#include "base/AppGlobals.h"

namespace DataPaths {

QString ErrorLog()
{
    return DataFolder() + QStringLiteral("error.log");
}

QString Settings()
{
    return DataFolder() + QStringLiteral("settings.ini");
}

QString TempFolder()
{
    return DataFolder() + QStringLiteral("Temp/");
}

QString HtmlFolder()
{
    return DataFolder() + QStringLiteral("Html/");
}

QString SkinsFolder()
{
    return DataFolder() + QStringLiteral("skins/");
}

QString ImagesFolder()
{
    return HtmlFolder() + QStringLiteral("images/");
}

QString AlertText()
{
    return TempFolder() + QStringLiteral("alert.txt");
}

QString MailLog()
{
    return TempFolder() + QStringLiteral("mailit.log");
}

QString UpdateMarker()
{
    return TempFolder() + QStringLiteral("updating.txt");
}

QString NoAlertsPage()
{
    return HtmlFolder() + QStringLiteral("noalerts.html");
}

} // namespace DataPaths
