/*
 * Picks a wallpaper setter for the running session. FromEnvironment reads the XDG and display
 * variables into a DesktopSession. Choose walks the colon-separated desktop names, maps each
 * through kindOf to a Kind, checks through the runner that toolOf's program is installed, and
 * builds the setter with make. When no name settles the choice, it falls back to the wlroots tools
 * on Wayland, then to the X11 setter when DISPLAY is set. Each path ends by filling either the
 * setter or the problem text.
 */
#include "platform/DesktopWallpaper.h"

#include "platform/GSettingsWallpaperSetter.h"
#include "platform/LxqtWallpaperSetter.h"
#include "platform/PlasmaWallpaperSetter.h"
#include "platform/WlrootsWallpaperSetter.h"
#include "platform/XfceWallpaperSetter.h"

#include <QDir>
#include <QSet>

namespace {

// Desktop families that share one way of setting the wallpaper; None stands for a name no setter
// knows.
enum class Kind
{
    None,
    Gnome,
    Cinnamon,
    Mate,
    Plasma,
    Xfce,
    Lxqt,
    Wlroots,
};

// Matching uses the trimmed, lower-cased name, so "GNOME" and " Gnome " both give Gnome. The sets
// are static and built once, on the first call.
Kind kindOf(const QString& desktopName)
{
    const QString name = desktopName.trimmed().toLower();
    static const QSet<QString> gnome = {QStringLiteral("gnome"),           QStringLiteral("gnome-classic"),
                                        QStringLiteral("gnome-flashback"), QStringLiteral("unity"),
                                        QStringLiteral("budgie"),          QStringLiteral("budgie-desktop"),
                                        QStringLiteral("ubuntu"),          QStringLiteral("pop")};
    // Compositors served by the wlroots tools (swww or swaybg), for which toolOf names no single
    // program to check.
    static const QSet<QString> wlroots = {QStringLiteral("sway"),  QStringLiteral("hyprland"),
                                          QStringLiteral("river"), QStringLiteral("wayfire"),
                                          QStringLiteral("labwc"), QStringLiteral("niri")};
    if (gnome.contains(name))
        return Kind::Gnome;
    if (name == QLatin1String("x-cinnamon") || name == QLatin1String("cinnamon"))
        return Kind::Cinnamon;
    if (name == QLatin1String("mate"))
        return Kind::Mate;
    if (name == QLatin1String("kde"))
        return Kind::Plasma;
    if (name == QLatin1String("xfce"))
        return Kind::Xfce;
    if (name == QLatin1String("lxqt"))
        return Kind::Lxqt;
    if (wlroots.contains(name))
        return Kind::Wlroots;
    return Kind::None;
}

// The program a kind of desktop is set with; empty for the ones that choose among several.
QString toolOf(Kind kind)
{
    switch (kind) {
    case Kind::Gnome:
    case Kind::Cinnamon:
    case Kind::Mate:
        return QStringLiteral("gsettings");
    case Kind::Plasma:
        return QStringLiteral("dbus-send");
    case Kind::Xfce:
        return QStringLiteral("xfconf-query");
    case Kind::Lxqt:
        return QStringLiteral("pcmanfm-qt");
    // Wlroots has two possible tools, which Choose checks itself; None has no setter at all.
    case Kind::Wlroots:
    case Kind::None:
        break;
    }
    return {};
}

// The returned setter holds runner by reference, so runner must outlive it; only None gives
// nullptr. LXQt alone needs the config home, to find the settings file it reads back.
std::unique_ptr<IWallpaperSetter> make(Kind kind, const DesktopSession& session, ICommandRunner& runner)
{
    switch (kind) {
    case Kind::Gnome:
        return std::make_unique<GSettingsWallpaperSetter>(GSettingsWallpaperSetter::Gnome(), runner);
    case Kind::Cinnamon:
        return std::make_unique<GSettingsWallpaperSetter>(GSettingsWallpaperSetter::Cinnamon(), runner);
    case Kind::Mate:
        return std::make_unique<GSettingsWallpaperSetter>(GSettingsWallpaperSetter::Mate(), runner);
    case Kind::Plasma:
        return std::make_unique<PlasmaWallpaperSetter>(runner);
    case Kind::Xfce:
        return std::make_unique<XfceWallpaperSetter>(runner);
    case Kind::Lxqt:
        return std::make_unique<LxqtWallpaperSetter>(runner, session.configHome);
    case Kind::Wlroots:
        return std::make_unique<WlrootsWallpaperSetter>(runner);
    case Kind::None:
        break;
    }
    return nullptr;
}

} // namespace

DesktopSession DesktopSession::FromEnvironment()
{
    DesktopSession session;
    session.currentDesktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    // Only emptiness counts: a variable set to an empty string counts as absent. Both flags can be
    // true at once, and Choose then prefers Wayland.
    session.wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    session.x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    session.home = QDir::homePath();
    // The fallback is used only when XDG_CONFIG_HOME is unset; for example, home /home/u gives
    // /home/u/.config.
    session.configHome = qEnvironmentVariable("XDG_CONFIG_HOME", session.home + QStringLiteral("/.config"));
    return session;
}

DesktopWallpaper::Choice DesktopWallpaper::Choose(const DesktopSession& session, ICommandRunner& runner,
                                                  X11WallpaperSetter::RootPainter rootPainter)
{
    Choice choice;
    // For example, "ubuntu:GNOME" gives ["ubuntu", "GNOME"]. SkipEmptyParts drops the empty pieces
    // from "::" or a trailing colon, and an empty variable gives no names at all.
    const QStringList names = session.currentDesktop.split(u':', Qt::SkipEmptyParts);
    for (const QString& name : names) {
        const Kind kind = kindOf(name);
        // Unknown names are skipped, so a later known name can still win.
        if (kind == Kind::None)
            continue;
        const QString tool = toolOf(kind);
        // A known desktop whose program is missing ends the choice at once with a problem; the
        // later names and the fallbacks are not tried.
        if (!tool.isEmpty() && !runner.has(tool)) {
            choice.problem =
                QStringLiteral("The desktop %1 is set with %2, which is not installed.").arg(name, tool);
            return choice;
        }
        // Every known kind except Wlroots is settled here. A wlroots compositor also needs swww or
        // swaybg; without either, the loop breaks to the fallbacks below, which on Wayland report
        // the missing tools.
        if (kind != Kind::Wlroots || runner.has(QStringLiteral("swww")) ||
            runner.has(QStringLiteral("swaybg"))) {
            choice.setter = make(kind, session, runner);
            return choice;
        }
        break;
    }
    // Problem texts show the whole variable, such as "ubuntu:GNOME", not the one name that was
    // tried.
    const QString desktop =
        session.currentDesktop.isEmpty() ? QStringLiteral("an unnamed desktop") : session.currentDesktop;
    // Wayland is tested before X11, so a session with both variables set never reaches the X11
    // setter.
    if (session.wayland) {
        if (runner.has(QStringLiteral("swww")) || runner.has(QStringLiteral("swaybg")))
            choice.setter = make(Kind::Wlroots, session, runner);
        else
            choice.problem = QStringLiteral("No known way to set the wallpaper of %1 on Wayland "
                                            "(install swaybg or swww).")
                                 .arg(desktop);
        return choice;
    }
    if (session.x11) {
        // Read before rootPainter is moved into the setter on the next line.
        const bool canPaint = static_cast<bool>(rootPainter);
        auto x11 = std::make_unique<X11WallpaperSetter>(runner, session.home, std::move(rootPainter));
        // A setter whose tool is RootWindow needs the painter to do its work, so without a painter
        // the choice reports a problem instead.
        if (x11->tool() == X11WallpaperSetter::Tool::RootWindow && !canPaint)
            choice.problem =
                QStringLiteral("No known way to set the wallpaper of %1 (install feh or xwallpaper).")
                    .arg(desktop);
        else
            choice.setter = std::move(x11);
        return choice;
    }
    // Reached only when neither WAYLAND_DISPLAY nor DISPLAY is set.
    choice.problem = QStringLiteral("No desktop to set a wallpaper on (no display).");
    return choice;
}
