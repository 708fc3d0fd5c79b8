#pragma once

#include "images/ImageCatalogue.h"
#include "images/ImageDownload.h"
#include "images/UserImageList.h"
#include "images/ViewerPage.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class IImagePageView;

// The Weather Images page's logic: the catalogue's region and map lists, "My Images" with
// add, delete and link, and the display of a picture (download into Temp, viewer pages for the
// page and the quick viewer, progress, stop, refresh). Headless: it reaches the windows only
// through IImagePageView. The download never blocks; every other control stays live while it
// runs, and a newer picture replaces a running download.
class ImagePageController : public QObject
{
    Q_OBJECT

public:
    explicit ImagePageController(IImagePageView& view, QObject* parent = nullptr);

    // Start-up: the catalogue with the saved region and map, and My Images.
    void prepare(int regionIndex, int mapIndex);
    void loadCatalogue();
    void regionSelected(int index);
    void mapSelected(int index);
    // "  Show Image".
    void showMapClicked();

    void loadUserImages();
    // The My Images box closed after a pick (or any other reason to show its selection).
    void showSelectedUserImage();
    void addUserImage();
    void deleteUserImage();
    // "Link image with forecast", "Properties".
    void linkImage();

    // Shows the picture or page at url: a picture is downloaded and shown in the viewer pages,
    // anything else is shown as a web page.
    void showImage(const QString& url);
    // "Stop Image Download".
    void stopDownload();
    // F5, "&Refresh Now" and the update timer.
    void refreshImage();
    // "Scrollbars", "Reset Zoom" and a picture's layout options: show the local copy again.
    void redisplay();
    // "Stretch" / "Proportional Sizing" clicked: as redisplay(), but a web page says it cannot.
    void layoutOptionClicked(bool proportional);

    // The quick viewer's stepping through My Images: the next entry (wrapping), or one by position.
    void nextUserImage();
    void pickUserImage(int position);

    // The local copy of the current picture, and copying it ("&Save Picture"); false on failure.
    QString picturePath() const;
    bool savePictureTo(const QString& target) const;
    // The mail of "&Email Picture": subject, body and the picture attached.
    QList<QPair<QString, QString>> mailValues(const QString& dateText) const;

    const ImageCatalogue& catalogue() const { return m_catalogue; }
    UserImageList& userImages() { return m_userImages; }
    QStringList userImageNames() const { return m_userNames; }
    ImageDownload& download() { return m_download; }
    int regionIndex() const { return m_regionIndex; }
    int mapIndex() const { return m_mapIndex; }
    QString fileName() const { return m_fileName; }
    // The name of the current picture's local copy: the one the last download wrote for this
    // address (named after the decoded format), else the name its address gives.
    QString localFileName() const;

Q_SIGNALS:
    // A ShowImage has come to its end: the pages are written (or a web page or an error shown).
    void imageShown(const ImageDownloadResult& result);

private:
    void downloadProgress(int percent, const QString& status);
    void downloadFinished(const ImageDownloadResult& result);
    void showDownloadedImage(const QString& fileName);
    void writeViewerPages(ViewerPage::Layout layout, const QString& path);
    void setBusy(bool busy);
    // The end of every ShowImage: a refresh's status line, then imageShown.
    void finish(const ImageDownloadResult& result);
    void showUserImage(const QString& name);

    IImagePageView& m_view;
    ImageCatalogue m_catalogue;
    QStringList m_regionNames;
    QList<CatalogueMap> m_maps;
    UserImageList m_userImages;
    QStringList m_userNames;
    ImageDownload m_download;
    QString m_fileName;
    QString m_fileUrl; // the address m_fileName was downloaded from
    int m_regionIndex = 0;
    int m_mapIndex = 0;
    qint64 m_pageVersion = 0;
    bool m_busy = false;
    bool m_refreshing = false; // a refresh waits for its picture to say "Last Update"
};
