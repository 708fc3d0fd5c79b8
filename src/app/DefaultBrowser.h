#pragma once

#include <QString>

class QWidget;

// Opens a web address with the user's default browser (the desktop's URL handler). Errors are
// ignored; an empty or unusable address opens nothing. True when the hand-off was made.
bool OpenInDefaultBrowser(const QString& url);

// Opens a file of the installation folder (docs/readme.txt, docs/history.txt) with the system's
// handler for its type.
bool OpenInstalledDocument(const QString& relativePath);

// "Visit this weather site": the home page of the host of the current image's address. Shows
// "Cannot locate URL: " + the address in an error box when it has no host.
void VisitWeatherSite(const QString& imageUrl, QWidget* parent);

// The address "Visit this weather site" opens, or empty when the image address has no host.
QString WeatherSiteAddress(const QString& imageUrl);
