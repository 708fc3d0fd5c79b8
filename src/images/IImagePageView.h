#pragma once

#include "images/UserImageList.h"

#include <optional>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

// What the image page's logic needs from the windows: the Weather Images page of the main
// window (lists, caption, viewer, zoom, progress, status panels), the quick viewer and the
// small dialogs. The main window's wiring implements it; tests record the calls.
class IImagePageView
{
public:
    virtual ~IImagePageView() = default;

    // --- the three lists of "Image Controls" ---
    virtual void setRegionItems(const QStringList& names) = 0;
    virtual void selectRegionItem(int index) = 0;
    virtual void setMapItems(const QStringList& names) = 0;
    virtual void selectMapItem(int index) = 0;
    virtual void setUserImageItems(const QStringList& names) = 0;
    virtual void selectUserImageItem(int index) = 0;
    virtual int selectedUserImageItem() const = 0;

    // --- caption, status and progress ---
    virtual void setCaption(const QString& caption) = 0;
    virtual QString caption() const = 0;
    virtual void setMessage(const QString& text) = 0;        // the status bar's message panel
    virtual void setDownloadStatus(const QString& text) = 0; // the status bar's download panel
    virtual void setStatusLine(const QString& text) = 0;     // the main status line
    virtual void setLinkedIconVisible(bool visible) = 0;
    // Shows the progress bars (page and quick viewer) at percent; the quick viewer's caption
    // becomes percent + "% Complete : " + status.
    virtual void setProgress(int percent, const QString& status) = 0;
    virtual void hideProgress() = 0;
    virtual void setBusyCursor(bool busy) = 0;

    // --- the picture ---
    virtual void showPage(const QUrl& url) = 0; // the page's browser
    virtual void resetZoom() = 0;               // the zoom bar back to 100
    virtual QSize viewSize() const = 0;
    virtual bool scrollChecked() const = 0;
    virtual bool stretchChecked() const = 0;
    virtual bool proportionalChecked() const = 0;

    // --- the quick viewer (does nothing when it does not exist) ---
    virtual bool quickViewerExists() const = 0;
    virtual void showInQuickViewer(const QUrl& page, QSize pictureSize) = 0;
    virtual void setQuickViewerWebNotice(bool visible) = 0;

    // --- dialogs ---
    virtual bool confirm(const QString& text) = 0;
    virtual void inform(const QString& text) = 0;
    // The add window; nullopt when cancelled.
    virtual std::optional<UserImage> askNewImage() = 0;
    // The properties window with the address, caption and city; the (edited) address when the
    // user linked it, nullopt when closed.
    virtual std::optional<QString> askLink(const QString& url, const QString& caption,
                                           const QString& city) = 0;
    virtual QString currentCity() const = 0;
    virtual void playSound(const QString& file) = 0;
};
