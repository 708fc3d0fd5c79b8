/*
 * Drives the image page: it fills the region and map lists from the catalogue, keeps the list of
 * user images, and shows a chosen address either as a downloaded picture or as a web page. Every
 * address goes through showImage(), which either hands it straight to the view or starts the
 * single ImageDownload. downloadFinished() reports the download's outcome and writes the viewer
 * pages for a saved file, and finish() closes both paths: it settles a pending refresh status line
 * and emits imageShown(). CurrentImageUrl holds the current address, which the link, redisplay,
 * save and mail commands read later.
 */
#include "images/ImagePageController.h"

#include "base/AppGlobals.h"
#include "base/DataPaths.h"
#include "base/ErrorLog.h"
#include "base/PageAddress.h"
#include "config/AppSettings.h"
#include "config/CityList.h"
#include "config/IniFile.h"
#include "config/Options.h"
#include "config/ServiceAddresses.h"
#include "images/IImagePageView.h"
#include "images/ImageFileName.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <utility>

namespace {

QString tempFolder()
{
    return DataPaths::TempFolder();
}

} // namespace

ImagePageController::ImagePageController(IImagePageView& view, QObject* parent)
    : QObject(parent), m_view(view)
{
    connect(&m_download, &ImageDownload::progress, this, &ImagePageController::downloadProgress);
    connect(&m_download, &ImageDownload::finished, this, &ImagePageController::downloadFinished);
}

// ---------------------------------------------------------------- catalogue

void ImagePageController::prepare(int regionIndex, int mapIndex)
{
    // loadCatalogue() already selects the first region and its first map, so a saved index out of
    // range leaves those selected.
    loadCatalogue();
    // A saved choice beyond the lists (the catalogue changed) keeps the first entries.
    if (regionIndex >= 0 && regionIndex < m_regionNames.size()) {
        m_view.selectRegionItem(regionIndex);
        // regionSelected() refills the map list and selects its first map, so the saved map index
        // below is checked against the new region's maps.
        regionSelected(regionIndex);
    }
    if (mapIndex >= 0 && mapIndex < m_maps.size()) {
        m_view.selectMapItem(mapIndex);
        m_mapIndex = mapIndex;
    }
    loadUserImages();
}

void ImagePageController::loadCatalogue()
{
    const bool loaded = m_catalogue.load(DataFolder() + QStringLiteral("maps.xml"));
    if (!loaded) {
        m_view.setMessage(QStringLiteral("Image catalogue: ") + m_catalogue.errorString());
        LogLine(QStringLiteral("IMAGE CATALOGUE: ") + m_catalogue.errorString());
    }
    // Warnings are logged whether or not the load succeeded.
    for (const QString& warning : m_catalogue.warnings())
        LogLine(QStringLiteral("IMAGE CATALOGUE: ") + warning);
    m_regionNames = m_catalogue.regionNames();
    m_view.setRegionItems(m_regionNames);
    // Cleared before any region is chosen, so a catalogue without regions leaves an empty map
    // list.
    m_maps.clear();
    m_view.setMapItems({});
    if (!m_regionNames.isEmpty()) {
        m_view.selectRegionItem(0);
        regionSelected(0);
    }
}

void ImagePageController::regionSelected(int index)
{
    m_regionIndex = index;
    // An index out of range yields an empty map list.
    m_maps = index >= 0 && index < m_regionNames.size() ? m_catalogue.maps(m_regionNames[index])
                                                        : QList<CatalogueMap>();
    QStringList names;
    for (const CatalogueMap& map : m_maps)
        names << map.name;
    m_view.setMapItems(names);
    // The index is 0 even for an empty list; showMapClicked() checks the range before use.
    m_mapIndex = 0;
    if (!m_maps.isEmpty()) {
        m_view.selectMapItem(0);
        mapSelected(0);
    }
}

void ImagePageController::mapSelected(int index)
{
    if (index < 0 || index >= m_maps.size())
        return;
    m_mapIndex = index;
    // Choosing a map only records its address; nothing is fetched until showMapClicked().
    CurrentImageUrl = m_maps[index].url;
}

void ImagePageController::showMapClicked()
{
    if (m_mapIndex < 0 || m_mapIndex >= m_maps.size())
        return;
    // The caption reads "Region (Map)"; value() gives an empty region name when the index is out
    // of range.
    m_view.setCaption(m_regionNames.value(m_regionIndex) + QStringLiteral(" (") + m_maps[m_mapIndex].name +
                      QStringLiteral(")"));
    showImage(m_maps[m_mapIndex].url);
}

// ---------------------------------------------------------------- My Images

void ImagePageController::loadUserImages()
{
    // The view shows only the first problem, while every problem is logged.
    if (!m_userImages.load())
        m_view.setMessage(QStringLiteral("My Images could not be prepared: ") +
                          m_userImages.problems().value(0));
    for (const QString& problem : m_userImages.problems())
        LogLine(QStringLiteral("MY IMAGES: ") + problem);
    m_userNames = m_userImages.sortedNames();
    m_view.setUserImageItems(m_userNames);
    if (!m_userNames.isEmpty())
        m_view.selectUserImageItem(0);
}

void ImagePageController::showSelectedUserImage()
{
    const int position = m_view.selectedUserImageItem();
    // The index is stored only when it is in range; otherwise value() gives an empty name, which
    // showUserImage() ignores.
    if (position >= 0 && position < m_userNames.size())
        AppSettings::SetMyImageIndex(position);
    showUserImage(m_userNames.value(position));
}

void ImagePageController::showUserImage(const QString& name)
{
    if (name.isEmpty())
        return;
    m_view.setCaption(name + QStringLiteral(" Image"));
    const UserImage entry = m_userImages.find(name);
    // An address made only of whitespace counts as none stored.
    if (entry.url.trimmed().isEmpty()) {
        m_view.setMessage(QStringLiteral("No address is stored for ") + name);
        return;
    }
    showImage(entry.url);
}

void ImagePageController::addUserImage()
{
    const std::optional<UserImage> entry = m_view.askNewImage();
    if (!entry)
        return;
    if (!m_userImages.add(entry->name, entry->url, entry->animate)) {
        // A name or address shorter than two characters after trimming is refused without a
        // message.
        if (entry->name.trimmed().size() >= 2 && entry->url.trimmed().size() >= 2)
            m_view.inform(QStringLiteral("The image could not be added: ") +
                          m_userImages.problems().value(0));
        return;
    }
    m_userNames = m_userImages.sortedNames();
    m_view.setUserImageItems(m_userNames);
    // The new entry is looked up by its trimmed name in the refreshed, sorted list.
    m_view.selectUserImageItem(int(m_userNames.lastIndexOf(entry->name.trimmed())));
    showSelectedUserImage();
}

void ImagePageController::deleteUserImage()
{
    const QString name = m_userNames.value(m_view.selectedUserImageItem());
    // An empty name means nothing is selected.
    if (name.isEmpty() || !m_view.confirm(QStringLiteral("Delete ") + name + QStringLiteral("?")))
        return;
    m_view.setCaption(name + QStringLiteral(" Image"));
    // The list is refreshed only when the removal succeeded; either way the first remaining entry
    // is shown.
    if (m_userImages.remove(name)) {
        m_userNames = m_userImages.sortedNames();
        m_view.setUserImageItems(m_userNames);
    }
    if (m_userNames.isEmpty())
        return;
    m_view.selectUserImageItem(0);
    showSelectedUserImage();
}

void ImagePageController::linkImage()
{
    const QString city = m_view.currentCity();
    const std::optional<QString> url = m_view.askLink(CurrentImageUrl, m_view.caption(), city);
    if (!url)
        return;
    // Writes into the first ForecastN section (N from 0 to Total - 1) whose City matches; a
    // missing Total reads as 0, so the loop finds nothing.
    IniFile ini(CityList::FileName());
    const int total = ini.readInteger(QStringLiteral("Forecasts"), QStringLiteral("Total"), 0);
    for (int n = 0; n < total; ++n) {
        const QString section = QStringLiteral("Forecast%1").arg(n);
        if (ini.readString(section, QStringLiteral("City"), QString()) != city)
            continue;
        ini.writeString(section, QStringLiteral("Radar"), *url);
        ini.writeString(section, QStringLiteral("ImageName"), m_view.caption());
        // The in-memory Options change only after the file has been written.
        if (!ini.updateFile()) {
            m_view.inform(QStringLiteral("The image could not be linked: ") + ini.errorString());
            return;
        }
        Options.CityRadar = *url;
        Options.CityImageName = m_view.caption();
        // The linked icon shows only when the address just linked is the one on screen.
        m_view.setLinkedIconVisible(*url == CurrentImageUrl);
        m_view.inform(QStringLiteral("Image linked successfully .."));
        return;
    }
    // Saying "linked" here would be untrue: nothing was written.
    m_view.inform(QStringLiteral("The image was not linked: \"") + city +
                  QStringLiteral("\" is not in the city list."));
}

void ImagePageController::nextUserImage()
{
    if (m_userNames.isEmpty())
        return;
    // Wraps around: with three names, position 2 goes to 0, and no selection (-1) goes to 0.
    pickUserImage((m_view.selectedUserImageItem() + 1) % int(m_userNames.size()));
}

void ImagePageController::pickUserImage(int position)
{
    if (position < 0 || position >= m_userNames.size())
        return;
    m_view.selectUserImageItem(position);
    showSelectedUserImage();
}

// ---------------------------------------------------------------- showing a picture

void ImagePageController::showImage(const QString& url)
{
    m_view.setQuickViewerWebNotice(false);
    if (url.trimmed().isEmpty()) {
        // An empty address clears a pending refresh without calling finish(), so no imageShown()
        // is emitted.
        m_refreshing = false;
        setBusy(false);
        return;
    }
    CurrentImageUrl = url.trimmed();
    const QString fileName = ImageFileName::FromUrl(CurrentImageUrl);
    // A name without a picture ending is shown as a web page: any running download is abandoned
    // without a signal, and finish() gets a result whose outcome is None.
    if (!ImageFileName::IsPicture(fileName)) {
        m_download.abandon();
        m_view.hideProgress();
        m_view.showPage(QUrl(CurrentImageUrl));
        m_view.setQuickViewerWebNotice(true);
        setBusy(false);
        ImageDownloadResult result;
        result.url = CurrentImageUrl;
        finish(result);
        return;
    }
    setBusy(true);
    m_view.setProgress(0, QStringLiteral("Connecting.."));
    // Options.NoSmart decides the cache bypass for each download as it starts.
    m_download.setBypassCache(Options.NoSmart);
    // start() abandons the previous download, so only the latest showImage() reaches
    // downloadFinished().
    m_download.start(CurrentImageUrl, tempFolder(), fileName);
}

void ImagePageController::stopDownload()
{
    m_download.cancel();
}

void ImagePageController::downloadProgress(int percent, const QString& status)
{
    m_view.setProgress(percent, status);
    m_view.setDownloadStatus(status);
}

void ImagePageController::downloadFinished(const ImageDownloadResult& result)
{
    using Outcome = ImageDownloadResult::Outcome;
    m_view.hideProgress();
    switch (result.outcome) {
    case Outcome::Saved:
        // Keeps the name actually written, whose ending comes from the decoded format, together
        // with its address, for localFileName().
        m_fileName = result.fileName;
        m_fileUrl = result.url;
        m_view.setMessage(QString());
        m_view.resetZoom();
        showDownloadedImage(result.fileName);
        break;
    case Outcome::NotPicture:
        m_view.setMessage(QStringLiteral("Failed to load : ") + result.fileName);
        m_view.setDownloadStatus(result.reason);
        break;
    case Outcome::Failed:
        m_view.setMessage(QStringLiteral("File Download Failed : ") + result.fileName);
        m_view.setDownloadStatus(result.reason);
        break;
    case Outcome::Cancelled:
        m_view.setDownloadStatus(QStringLiteral("Image TX Cancelled"));
        m_view.setStatusLine(QStringLiteral("Cancelled"));
        break;
    case Outcome::None:
        break;
    }
    // The linked icon is left as it is after a cancel.
    if (result.outcome != Outcome::Cancelled)
        m_view.setLinkedIconVisible(!Options.CityRadar.isEmpty() && Options.CityRadar == result.url);
    setBusy(false);
    // The sound plays for every outcome except Cancelled, failures included.
    if (PlaySounds && result.outcome != Outcome::Cancelled)
        m_view.playSound(DownloadSuccessSound);
    finish(result);
}

void ImagePageController::showDownloadedImage(const QString& fileName)
{
    if (!ImageFileName::IsPicture(fileName)) {
        m_view.showPage(QUrl(CurrentImageUrl));
        return;
    }
    writeViewerPages(ViewerPage::LayoutFor(m_view.stretchChecked(), m_view.proportionalChecked()),
                     tempFolder() + fileName);
}

void ImagePageController::writeViewerPages(ViewerPage::Layout layout, const QString& path)
{
    const bool scroll = m_view.scrollChecked();
    const QSize size = m_view.viewSize();
    // Both pages written by this call carry the same version number.
    ++m_pageVersion;
    if (!ViewerPage::Write(ViewerPage::MainPagePath(),
                           ViewerPage::Fill(layout, path, scroll, size, m_pageVersion))) {
        m_view.setMessage(QStringLiteral("Cannot write ") + ViewerPage::MainPagePath());
        return;
    }
    m_view.showPage(PageAddress::ForFile(ViewerPage::MainPagePath()));
    // The quick viewer page is written only when that viewer exists; the saved file is decoded
    // again to get the picture's size.
    if (!m_view.quickViewerExists())
        return;
    ImageDownloadResult picture;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !ImageDownload::Inspect(file.readAll(), picture)) {
        m_view.setMessage(QStringLiteral("Failed to load : ") + QFileInfo(path).fileName());
        return;
    }
    // The quick viewer always uses the Stretched layout, whatever the layout options.
    ViewerPage::Write(ViewerPage::QuickViewerPagePath(),
                      ViewerPage::Fill(ViewerPage::Stretched, path, scroll, size, m_pageVersion));
    m_view.showInQuickViewer(PageAddress::ForFile(ViewerPage::QuickViewerPagePath()), picture.size);
}

void ImagePageController::redisplay()
{
    if (CurrentImageUrl.isEmpty())
        return;
    const QString fileName = localFileName();
    // A picture whose file is missing is fetched again; a web page name goes on to
    // showDownloadedImage(), which shows the page.
    if (ImageFileName::IsPicture(fileName) && !QFile::exists(tempFolder() + fileName)) {
        showImage(CurrentImageUrl); // not downloaded yet (first start, cleared Temp)
        return;
    }
    showDownloadedImage(fileName);
}

void ImagePageController::layoutOptionClicked(bool proportional)
{
    // The check uses FromUrl() on the address, not the saved name.
    if (ImageFileName::IsPicture(ImageFileName::FromUrl(CurrentImageUrl))) {
        redisplay();
        return;
    }
    m_view.inform((proportional ? QStringLiteral("Web pages cannot be Resized, only images,")
                                : QStringLiteral("Web pages cannot be Stretched, only images,")) +
                  QStringLiteral("\nMaximize the window for full effect."));
}

void ImagePageController::refreshImage()
{
    m_view.setStatusLine(QStringLiteral("Refreshing"));
    // The download runs on; its end says whether the refresh brought a picture (finish()).
    m_refreshing = true;
    showImage(CurrentImageUrl);
}

void ImagePageController::finish(const ImageDownloadResult& result)
{
    using Outcome = ImageDownloadResult::Outcome;
    // exchange() reads and clears the flag in one step, so only the first finish() after
    // refreshImage() sets the status line; a cancelled refresh keeps the "Cancelled" line set in
    // downloadFinished().
    if (std::exchange(m_refreshing, false)) {
        // A web page address (None) is shown at once; a picture counts once it arrived whole.
        if (result.outcome == Outcome::Saved || result.outcome == Outcome::None)
            m_view.setStatusLine(QStringLiteral("Last Update: ") +
                                 QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
        else if (result.outcome != Outcome::Cancelled)
            m_view.setStatusLine(QStringLiteral("Image refresh failed.."));
    }
    Q_EMIT imageShown(result);
}

void ImagePageController::setBusy(bool busy)
{
    // The view's cursor changes only when the busy state changes.
    if (busy == m_busy)
        return;
    m_busy = busy;
    m_view.setBusyCursor(busy);
}

// ---------------------------------------------------------------- picture commands

QString ImagePageController::localFileName() const
{
    // The saved name is preferred while the address still matches, since its ending may differ
    // from FromUrl()'s: "radar.gif" saved as "radar.png".
    if (!m_fileName.isEmpty() && m_fileUrl == CurrentImageUrl)
        return m_fileName;
    return ImageFileName::FromUrl(CurrentImageUrl);
}

QString ImagePageController::picturePath() const
{
    return tempFolder() + localFileName();
}

bool ImagePageController::savePictureTo(const QString& target) const
{
    const QString source = picturePath();
    const QString to = target.trimmed();
    // Saving onto the source itself succeeds without copying; an existing target is removed first
    // because QFile::copy() does not overwrite.
    if (QFileInfo(source).absoluteFilePath() == QFileInfo(to).absoluteFilePath())
        return true;
    if (!QFile::exists(source))
        return false;
    if (QFile::exists(to) && !QFile::remove(to))
        return false;
    return QFile::copy(source, to);
}

QList<QPair<QString, QString>> ImagePageController::mailValues(const QString& dateText) const
{
    const QString title = m_view.caption() + QStringLiteral(" - ") + dateText;
    // The body repeats the title, then a signature line with the version and the web site address
    // followed by "/".
    const QString body = title + QStringLiteral("\r\n--\r\nNimbora v") + VersionText() +
                         QStringLiteral(" by Corvane\r\n") + ServiceAddresses::WebSite() + u'/';
    // The attachment is the current local copy's path, whether or not that file exists.
    return {{QStringLiteral("subject"), title},
            {QStringLiteral("body"), body},
            {QStringLiteral("attachment0"), picturePath()}};
}
