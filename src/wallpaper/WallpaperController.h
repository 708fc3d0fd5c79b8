#pragma once

#include "platform/WallpaperSetter.h"
#include "wallpaper/IWallpaperActions.h"
#include "wallpaper/IWallpaperPageView.h"
#include "wallpaper/WallpaperBranding.h"

#include <functional>
#include <memory>
#include <QDateTime>
#include <QSize>
#include <QString>

class ImageDownload;

// The wallpaper: the refresh of every refresh-timer tick (download the chosen "My Images"
// picture, write the download time on it, hand it to the desktop) and the Wallpaper page's
// buttons. Headless: it reaches the desktop through an IWallpaperSetter and the page through
// IWallpaperPageView, so tests drive it with a recording setter and page.
//
// A step that fails leaves the desktop's wallpaper as it was and says why on the page, in the
// status line and in the error log; in particular a failed download never re-sets the previous
// picture under a new download time.
class WallpaperController : public IWallpaperActions
{
public:
    // `setter` is not owned and may be null: then `problem` says why the desktop cannot be set.
    WallpaperController(IWallpaperSetter* setter, QString problem);
    ~WallpaperController() override;

    // The page the timer's refresh reports to (the settings dialog; it lives as long as this).
    void setPage(IWallpaperPageView* page) { m_page = page; }
    void setBrandScale(qreal scale) { m_brandScale = scale; }
    // The screen in device pixels: a stretched picture is made this size before the time is
    // written on it. Unset, pictures keep their own size.
    void setScreenPixels(QSize size) { m_screenPixels = size; }
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // IWallpaperActions
    void refreshWallpaper() override;
    QString desktopWallpaperFile() const override;
    void pageShown(IWallpaperPageView& page) override;
    void preview(IWallpaperPageView& page) override;
    void setAsWallpaper(IWallpaperPageView& page) override;
    void restore(IWallpaperPageView& page) override;

    bool previewPending() const { return m_previewPending; }
    // What the last action ended with: empty after a success, else the message shown.
    QString lastError() const { return m_lastError; }
    // The picture the last successful set handed to the desktop.
    QString lastSetFile() const { return m_lastSetFile; }
    QString setterName() const;

private:
    QString urlOfImage(const QString& name) const;
    bool takeChosenImage(IWallpaperPageView& page);
    bool download(const QString& url, IWallpaperPageView* page, QString* file);
    bool apply(const QString& downloaded, WallpaperPlacement placement, const WallpaperBranding::Style* brand,
               IWallpaperPageView* page);
    bool fail(IWallpaperPageView* page, const QString& text);
    // The plain colour's picture, written anew; empty when it cannot be written.
    QString writePlainPicture() const;
    void succeed(IWallpaperPageView* page, const QString& text);

    IWallpaperSetter* m_setter;
    QString m_problem;
    IWallpaperPageView* m_page = nullptr;
    std::unique_ptr<ImageDownload> m_download;
    std::function<QDateTime()> m_clock;
    qreal m_brandScale = 1.0;
    QSize m_screenPixels;
    bool m_busy = false;
    bool m_previewPending = false;
    QString m_wallpaperUrl;  // the page's chosen address
    QString m_downloadedUrl; // the address whose picture is in Temp now
    QString m_lastError;
    QString m_lastSetFile;
};
