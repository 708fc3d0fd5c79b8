// nimbora-cli wallpaper show | refresh | set NAME [--stretch|--tile|--center] | restore [--plain]:
// the desktop wallpaper as the settings dialog's Wallpaper page and the refresh timer handle it.
// --plain lets a restore without an earlier wallpaper show a plain colour instead.
#include "cli/CliCommand.h"
#include "cli/CliStatusLine.h"
#include "wallpaper/IWallpaperPageView.h"
#include "wallpaper/WallpaperController.h"
#include "wallpaper/WallpaperDesktop.h"
#include "wallpaper/WallpaperFiles.h"
#include "wallpaper/WallpaperSettings.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The Wallpaper page without a window: the choices come from settings.ini and the command
// line, every message goes to standard error.
class CliWallpaperPage : public IWallpaperPageView
{
public:
    // Filled from the saved settings and the command line; the controller reads it through
    // wallpaperChoices, and setUseWallpaperChecked writes back into it.
    Choices choices;

    Choices wallpaperChoices() const override { return choices; }
    // Picture and progress calls have no window to appear in, so they are dropped.
    void selectWallpaperImage(const QString&) override {}
    void setUseWallpaperChecked(bool checked) override { choices.useWallpaper = checked; }
    void showWallpaperPreview(const QString&) override {}
    void setWallpaperProgress(int) override {}
    void setWallpaperBusy(bool) override {}
    // "restore --plain" answers yes; without it the command stops with the reason.
    bool confirmPlainWallpaper(const QString&) override
    {
        if (!plainAllowed)
            CliError(QStringLiteral("\"restore --plain\" shows a plain colour instead."));
        return plainAllowed;
    }
    // Stays false for every subcommand except restore with --plain.
    bool plainAllowed = false;
    void setWallpaperStatus(const QString& text) override
    {
        // Repeats of the same text in a row are printed once, so A, A, B prints A and then B. An
        // empty text prints nothing but still resets the memory, so A, empty, A prints A twice.
        if (!text.isEmpty() && text != m_last)
            CliError(text);
        m_last = text;
    }

private:
    QString m_last;
};

// Prints the usage to stderr and returns 2, the exit code for every malformed wallpaper command
// line.
int usage()
{
    CliError(
        QStringLiteral("usage: nimbora-cli wallpaper show | refresh | set NAME [--stretch|--tile|--center] "
                       "| restore [--plain]"));
    return 2;
}

// Reports the desktop, the setter's name and current picture, the controller's default file and
// the saved settings as JSON. A missing setter gives null for its name and an empty current
// picture.
int show(const WallpaperDesktop& desktop, const WallpaperController& controller)
{
    const WallpaperSettings settings = WallpaperSettings::Load();
    QJsonObject out;
    out[QStringLiteral("desktop")] = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    out[QStringLiteral("setter")] = desktop.setter() ? QJsonValue(desktop.setter()->name()) : QJsonValue();
    out[QStringLiteral("problem")] = desktop.problem();
    out[QStringLiteral("current")] = desktop.setter() ? desktop.setter()->current() : QString();
    out[QStringLiteral("default")] = controller.desktopWallpaperFile();
    out[QStringLiteral("useWallpaper")] = settings.useWallpaper;
    out[QStringLiteral("url")] = settings.url;
    out[QStringLiteral("picture")] = WallpaperFiles::NewestPicture();
    // trimmed drops the trailing newline that toJson adds, because CliPrint appends its own.
    CliPrint(QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Indented)).trimmed());
    return 0;
}

int runWallpaper(const QStringList& args)
{
    const QString what = args.value(0);
    const CliStatusLine statusLine;
    WallpaperDesktop desktop;
    // The controller is built before the subcommand is known, so show can also report its default
    // file.
    WallpaperController controller(desktop.setter(), desktop.problem());
    CliWallpaperPage page;
    // show with any extra argument falls through to the usage error at the end.
    if (what == QLatin1String("show") && args.size() == 1)
        return show(desktop, controller);

    const WallpaperSettings settings = WallpaperSettings::Load();
    page.choices.useWallpaper = settings.useWallpaper;
    page.choices.stretch = settings.stretch;
    page.choices.tile = settings.tile;
    if (what == QLatin1String("refresh") && args.size() == 1) {
        // refresh needs both a saved URL and UseWallPaper switched on; if either is missing, it
        // exits 1 before the controller is used.
        if (settings.url.isEmpty() || !settings.useWallpaper) {
            CliError(QStringLiteral("The wallpaper is not in use ([WallPaper] UseWallPaper and Url)."));
            return 1;
        }
        // Only refresh attaches the page to the controller; set and restore pass it with each
        // call.
        controller.setPage(&page);
        controller.refreshWallpaper();
    } else if (what == QLatin1String("set") && (args.size() == 2 || args.size() == 3)) {
        page.choices.imageName = args.at(1);
        const QString placement = args.value(2);
        if (!placement.isEmpty()) {
            // Any other third argument is a usage error; --center clears both stretch and tile.
            if (placement != QLatin1String("--stretch") && placement != QLatin1String("--tile") &&
                placement != QLatin1String("--center"))
                return usage();
            page.choices.stretch = placement == QLatin1String("--stretch");
            page.choices.tile = placement == QLatin1String("--tile");
        }
        controller.setAsWallpaper(page);
        // No set file and no error is taken to mean that no My Images entry has that name.
        if (controller.lastSetFile().isEmpty() && controller.lastError().isEmpty()) {
            CliError(QStringLiteral("No My Images entry is named \"%1\".").arg(args.at(1)));
            return 1;
        }
    } else if (what == QLatin1String("restore") &&
               (args.size() == 1 || (args.size() == 2 && args.at(1) == QLatin1String("--plain")))) {
        page.plainAllowed = args.size() == 2;
        controller.restore(page);
    } else {
        return usage();
    }
    // Any error the controller kept exits 1; otherwise stdout gets the file it last set.
    if (!controller.lastError().isEmpty())
        return 1;
    CliPrint(controller.lastSetFile());
    return 0;
}

CliCommandRegistration
    reg(QStringLiteral("wallpaper"),
        {QStringLiteral("show | refresh | set NAME [--stretch|--tile|--center] | restore [--plain]"),
         QStringLiteral("The desktop wallpaper from My Images: which setter, set, refresh, restore"),
         runWallpaper});

} // namespace
