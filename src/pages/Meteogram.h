#pragma once

#include <functional>
#include <QByteArray>
#include <QString>

// The hourly forecast graph: found on the graphical forecast page and downloaded into
// DataFolder() + "Temp/plotter.png", which Html/plotter.html shows.
namespace Meteogram {

// Fetches a page as text (the program's GET with its headers, time-outs and error log lines);
// empty on failure.
using PageGetter = std::function<QByteArray(const QString& url)>;

// Default GET for the graphical page, replaced by the shared HTTP client where present.
void SetPageGetter(PageGetter getter);

// Path of the picture file.
QString PicturePath();

// The picture address in a graphical forecast page: the forecast server + "/meteograms" + the text
// after the first "meteograms" up to the next double quote. Empty when the page has none.
QString PictureAddress(const QString& pageText, const QString& forecastServer);

// GETs the page, finds the graph and downloads it (10 s read time-out and watchdog, no product
// headers). True when the picture file exists after a transfer without error.
bool FetchMeteogram(const QString& forecastPageUrl);

// Downloads one address into a file with the 10 s watchdog; the file is replaced. True on success.
bool DownloadToFile(const QString& url, const QString& filePath, int timeoutMs = 10000);

} // namespace Meteogram
