#pragma once

#include <QString>

class QWidget;

// Opens a web address with the user's default browser (the desktop's URL handler). Errors are
// ignored; an empty or unusable address opens nothing. True when the hand-off was made.
bool OpenInDefaultBrowser(const QString& url);

// OpenInDefaultBrowser, and when the address cannot be handed over, "Cannot locate URL: " + the
// address in an error box, so that a click never silently does nothing.
void OpenAddressOrTell(const QString& url, QWidget* parent);

// The installed documentation file (readme.txt, history.txt): beside the program in docs/, one
// folder up (a build folder), or in share/nimbora/docs/; empty when none exists.
QString InstalledDocumentPath(const QString& fileName);

// Opens an installed documentation file with the system's handler for its type; a missing file
// or a failed hand-off gives the "Cannot locate URL: " box.
void OpenInstalledDocument(const QString& fileName, QWidget* parent);

// "Visit this weather site": the home page of the host of the current image's address. Shows
// "Cannot locate URL: " + the address in an error box when it has no host.
void VisitWeatherSite(const QString& imageUrl, QWidget* parent);

// The address "Visit this weather site" opens, or empty when the image address has no host.
QString WeatherSiteAddress(const QString& imageUrl);
