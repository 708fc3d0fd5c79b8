#include "wallpaper/WallpaperController.h"

#include "base/DataPaths.h"
#include "base/ErrorLog.h"
#include "base/StatusLine.h"
#include "images/ImageDownload.h"
#include "images/UserImageList.h"
#include "wallpaper/WallpaperFiles.h"
#include "wallpaper/WallpaperSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QTemporaryFile>

namespace {

const QString kFileOpenError = QStringLiteral("File open error");

// Temp exists and takes a new file: checked before anything is downloaded into it.
bool tempWritable()
{
    const QString folder = DataPaths::TempFolder();
    if (!QDir().mkpath(folder))
        return false;
    QTemporaryFile probe(folder + QStringLiteral("wallpaper-XXXXXX"));
    return probe.open();
}

// The page waits while a button's work runs, however it ends.
struct BusyPage
{
    IWallpaperPageView& page;
    explicit BusyPage(IWallpaperPageView& p) : page(p) { page.setWallpaperBusy(true); }
    ~BusyPage() { page.setWallpaperBusy(false); }
    BusyPage(const BusyPage&) = delete;
    BusyPage& operator=(const BusyPage&) = delete;
};

// The colour "Restore" offers when there is no earlier wallpaper: a calm dark slate.
constexpr QRgb kPlainColour = 0xff3b4252;

} // namespace

WallpaperController::WallpaperController(IWallpaperSetter* setter, QString problem)
    : m_setter(setter), m_problem(std::move(problem)), m_download(std::make_unique<ImageDownload>()),
      m_clock([] { return QDateTime::currentDateTime(); })
{
}

WallpaperController::~WallpaperController() = default;

QString WallpaperController::setterName() const
{
    return m_setter ? m_setter->name() : QString();
}

bool WallpaperController::fail(IWallpaperPageView* page, const QString& text)
{
    m_lastError = text;
    if (page) {
        page->setWallpaperProgress(0);
        page->setWallpaperStatus(text);
    }
    LogLine(QStringLiteral("WALLPAPER: ") + text);
    return false;
}

void WallpaperController::succeed(IWallpaperPageView* page, const QString& text)
{
    m_lastError.clear();
    if (page) {
        // The bar stays full once the work is done; the next action starts it from 0.
        page->setWallpaperProgress(100);
        page->setWallpaperStatus(text);
    }
}

QString WallpaperController::urlOfImage(const QString& name) const
{
    UserImageList images;
    images.load();
    return images.find(name).url;
}

// Downloads the picture into Temp under the name of its type; the page (when given) shows the
// progress. A reply that is no picture never replaces the previous download.
bool WallpaperController::download(const QString& url, IWallpaperPageView* page, QString* file)
{
    if (!tempWritable())
        return fail(page, kFileOpenError);
    m_busy = true;
    QObject::disconnect(m_download.get(), &ImageDownload::progress, nullptr, nullptr);
    if (page) {
        QObject::connect(m_download.get(), &ImageDownload::progress, m_download.get(),
                         [page](int percent, const QString& status) {
                             page->setWallpaperProgress(percent);
                             page->setWallpaperStatus(status);
                         });
    }
    m_download->start(url, DataPaths::TempFolder(), WallpaperFiles::DownloadName(url));
    const ImageDownloadResult result = m_download->waitForFinished();
    QObject::disconnect(m_download.get(), &ImageDownload::progress, nullptr, nullptr);
    m_busy = false;
    if (result.outcome != ImageDownloadResult::Outcome::Saved) {
        m_downloadedUrl.clear();
        return fail(page, QStringLiteral("Download failed: ") + result.reason);
    }
    m_downloadedUrl = url;
    *file = result.path;
    succeed(page, QStringLiteral("Done"));
    return true;
}

// Turns the downloaded picture into a new desktop picture (branded when asked) and hands it to
// the desktop; the previous desktop pictures go once the new one is up.
bool WallpaperController::apply(const QString& downloaded, WallpaperPlacement placement,
                                const WallpaperBranding::Style* brand, IWallpaperPageView* page)
{
    if (!m_setter)
        return fail(page, m_problem);
    QImageReader reader(downloaded);
    QImage picture = reader.read(); // a GIF's first frame
    if (picture.isNull())
        return fail(page, QStringLiteral("The picture could not be read: ") + reader.errorString());
    // The desktop would stretch a small picture and the time written on it with it, into large
    // jagged blocks: the picture gets the screen's size first and the text is written on that.
    if (placement == WallpaperPlacement::Stretched && m_screenPixels.isValid() &&
        picture.size() != m_screenPixels)
        picture = picture.scaled(m_screenPixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (brand)
        WallpaperBranding::Brand(picture, WallpaperBranding::Text(m_clock()), *brand);

    const QString target = DataPaths::TempFolder() + WallpaperFiles::NewPictureName(m_clock());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || !picture.save(&out, "PNG") || !out.flush() || !out.commit())
        return fail(page, kFileOpenError);

    QString error;
    if (!m_setter->set(target, placement, &error)) {
        QFile::remove(target);
        return fail(page, QStringLiteral("The desktop wallpaper was not changed: ") + error);
    }
    WallpaperFiles::RemoveOwnPicturesExcept(target);
    m_lastSetFile = target;
    return true;
}

void WallpaperController::refreshWallpaper()
{
    if (m_busy)
        return;
    const WallpaperSettings settings = WallpaperSettings::Load();
    if (settings.url.isEmpty() || !settings.useWallpaper)
        return;
    m_lastError.clear();
    StatusLine::Show(QStringLiteral("Refreshing Wallpaper"));
    const bool done = [&] {
        if (m_page)
            m_page->setWallpaperProgress(0);
        if (WallpaperFiles::DownloadName(settings.url).isEmpty())
            return fail(m_page, QStringLiteral("Not .gif or .jpg"));
        // A desktop that cannot be set is told before anything is downloaded for it.
        if (!m_setter && !m_previewPending)
            return fail(m_page, m_problem);
        QString file;
        if (!download(settings.url, m_page, &file))
            return false;
        if (m_previewPending)
            return true;
        const WallpaperBranding::Style style{settings.brandItWhite, settings.brandItBottom, m_brandScale};
        if (!apply(file, settings.placement(), settings.brandIt ? &style : nullptr, m_page))
            return false;
        succeed(m_page, QStringLiteral("Done"));
        return true;
    }();
    StatusLine::Show(done ? QStringLiteral("Idle") : QStringLiteral("Wallpaper: ") + m_lastError);
}

QString WallpaperController::desktopWallpaperFile() const
{
    // Once our picture is up the desktop names it; the wallpaper to restore stays the one
    // recorded before.
    const QString current = m_setter ? m_setter->current() : QString();
    if (current.isEmpty() || WallpaperFiles::IsOwnPicture(current))
        return WallpaperSettings::Load().defaultFile;
    return current;
}

void WallpaperController::pageShown(IWallpaperPageView& page)
{
    const WallpaperSettings settings = WallpaperSettings::Load();
    m_wallpaperUrl = settings.url;
    UserImageList images;
    images.load();
    QString chosen;
    for (const UserImage& image : images.entries()) {
        if (!m_wallpaperUrl.isEmpty() && image.url == m_wallpaperUrl)
            chosen = image.name;
    }
    if (chosen.isEmpty())
        chosen = images.sortedNames().value(0);
    page.selectWallpaperImage(chosen);
    const QString own = WallpaperFiles::NewestPicture();
    if (settings.useWallpaper && !settings.url.isEmpty() && !own.isEmpty())
        page.showWallpaperPreview(own);
    if (!m_setter)
        page.setWallpaperStatus(m_problem);
}

// The address of the page's chosen image becomes the wallpaper's address; false when there is
// nothing to download (no address, or not a GIF or JPEG: said on the page).
bool WallpaperController::takeChosenImage(IWallpaperPageView& page)
{
    m_wallpaperUrl = urlOfImage(page.wallpaperChoices().imageName);
    if (m_wallpaperUrl.isEmpty())
        return false;
    if (WallpaperFiles::DownloadName(m_wallpaperUrl).isEmpty())
        return fail(&page, QStringLiteral("Error: Not .gif .jpg file"));
    return true;
}

void WallpaperController::preview(IWallpaperPageView& page)
{
    if (m_busy) {
        page.setWallpaperStatus(QStringLiteral("Busy"));
        return;
    }
    m_previewPending = true;
    const BusyPage busy(page);
    page.setWallpaperProgress(0);
    if (!takeChosenImage(page))
        return;
    QString file;
    if (download(m_wallpaperUrl, &page, &file))
        page.showWallpaperPreview(file);
}

void WallpaperController::setAsWallpaper(IWallpaperPageView& page)
{
    if (m_busy) {
        page.setWallpaperStatus(QStringLiteral("Busy"));
        return;
    }
    m_previewPending = false;
    const BusyPage busy(page);
    page.setWallpaperProgress(0);
    const IWallpaperPageView::Choices choices = page.wallpaperChoices();
    if (!takeChosenImage(page))
        return;
    if (!m_setter) {
        fail(&page, m_problem);
        return;
    }
    // The preview's picture when it shows this address; otherwise this address is fetched now,
    // so that no earlier picture goes up under the chosen name.
    QString file = DataPaths::TempFolder() + WallpaperFiles::DownloadName(m_wallpaperUrl);
    if ((m_downloadedUrl != m_wallpaperUrl || !QFileInfo::exists(file)) &&
        !download(m_wallpaperUrl, &page, &file))
        return;
    // Not branded here: the next refresh writes its download time.
    if (!apply(file, WallpaperSettings::PlacementFor(choices.stretch, choices.tile), nullptr, &page))
        return;
    page.setUseWallpaperChecked(true);
    if (!WallpaperSettings::StoreChoice(m_wallpaperUrl, true) ||
        !WallpaperSettings::StorePlacement(choices.stretch, choices.tile)) {
        fail(&page, QStringLiteral("The wallpaper is set, but settings.ini could not be written."));
        return;
    }
    page.showWallpaperPreview(m_lastSetFile);
    succeed(&page, QStringLiteral("Wallpaper set"));
}

void WallpaperController::restore(IWallpaperPageView& page)
{
    if (!m_setter) {
        fail(&page, m_problem);
        return;
    }
    QString original = WallpaperSettings::Load().defaultFile;
    if (original.isEmpty() || !QFileInfo(original).isFile()) {
        // No dead end: the weather picture can still make way for a plain colour.
        const QString why = original.isEmpty()
                                ? QStringLiteral("No earlier wallpaper is recorded.")
                                : QStringLiteral("The earlier wallpaper no longer exists: ") + original;
        if (!page.confirmPlainWallpaper(why +
                                        QStringLiteral("\n\nShow a plain colour on the desktop instead?"))) {
            fail(&page, why);
            return;
        }
        original = writePlainPicture();
        if (original.isEmpty()) {
            fail(&page, kFileOpenError);
            return;
        }
    }
    const BusyPage busy(page);
    page.setWallpaperProgress(0);
    // Back as the desktop had it before ours: a picture of the user's, stretched over the screen.
    QString error;
    if (!m_setter->set(original, WallpaperPlacement::Stretched, &error)) {
        fail(&page, QStringLiteral("The desktop wallpaper was not changed: ") + error);
        return;
    }
    m_lastSetFile = original;
    page.setUseWallpaperChecked(false);
    if (!WallpaperSettings::StoreChoice(QString(), false)) {
        fail(&page, QStringLiteral("The wallpaper is restored, but settings.ini could not be written."));
        return;
    }
    WallpaperFiles::RemoveOwnPicturesExcept(QString());
    page.showWallpaperPreview(original);
    succeed(&page, QStringLiteral("Wallpaper restored"));
}

QString WallpaperController::writePlainPicture() const
{
    QImage plain(64, 64, QImage::Format_RGB32);
    plain.fill(kPlainColour);
    const QString path = WallpaperFiles::PlainPicturePath();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || !plain.save(&out, "PNG") || !out.flush() || !out.commit())
        return QString();
    return path;
}
