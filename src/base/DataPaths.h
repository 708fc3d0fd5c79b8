#pragma once

#include <QString>

// The files and folders of the data folder that more than one part opens, in one table so that
// every part spells them the same way. Each is DataFolder() + a relative path with '/'.
namespace DataPaths {

QString ErrorLog();     // error.log
QString Settings();     // settings.ini
QString TempFolder();   // Temp/
QString HtmlFolder();   // Html/
QString ImagesFolder(); // Html/images/
QString SkinsFolder();  // skins/
QString AlertText();    // Temp/alert.txt: the text of the alert in force
QString MailLog();      // Temp/mailit.log: the conversation of a test mail
QString UpdateMarker(); // Temp/updating.txt: left while the program updates itself
QString NoAlertsPage(); // Html/noalerts.html

} // namespace DataPaths
