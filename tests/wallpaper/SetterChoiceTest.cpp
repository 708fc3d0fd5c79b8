// Which setter each desktop gets, and the exact commands it runs, through a recording runner.
#include "wallpaper/RecordingCommandRunner.h"

#include "platform/DesktopWallpaper.h"
#include "platform/GSettingsWallpaperSetter.h"
#include "platform/PlasmaWallpaperSetter.h"
#include "platform/X11WallpaperSetter.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A blank, an apostrophe and a semicolon: each command must still get the path as one argument.
const QString kFile = QStringLiteral("/data/Nimbora Temp/it's;Wallpaper-20261213-054012-345.png");
// The same path as a file URL: the blank becomes %20 while the apostrophe and semicolon stay as
// they are. The GNOME, Cinnamon and Plasma cases below expect this form, and MATE, XFCE, LXQt and
// the X11 tools expect the plain kFile.
const QString kUri = QStringLiteral("file:///data/Nimbora%20Temp/it's;Wallpaper-20261213-054012-345.png");

// Builds the whole "string:" argument that dbus-send hands to evaluateScript. The script switches
// every desktop to the image plugin and then writes the URI and the numeric fill mode into its
// General group. The KDE case below passes 0 for the default stretched placement.
QString plasmaScript(int fillMode)
{
    return QStringLiteral("string:var image = \"%1\"; var mode = %2; var all = desktops(); for (var i = 0; "
                          "i < all.length; i++) { var d = all[i]; d.wallpaperPlugin = \"org.kde.image\"; "
                          "d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"]; "
                          "d.writeConfig(\"Image\", image); d.writeConfig(\"FillMode\", mode); }")
        .arg(kUri)
        .arg(fillMode);
}

// One desktop situation and what Choose and set must make of it. The defaults mean no desktop
// name, no display, nothing installed and a stretched placement.
struct ChoiceCase
{
    const char* name;
    QString desktop = {}; // XDG_CURRENT_DESKTOP
    bool wayland = false;
    bool x11 = false;
    QStringList installed = {};
    WallpaperPlacement placement = WallpaperPlacement::Stretched;
    // An empty name means Choose must return a null setter together with a non-empty problem.
    QString setter = {};       // expected name, empty when none is chosen
    // Compared with BorderRunner::exact. A detached start ends in " &", and the root painter's
    // call appears as "root window | file".
    QStringList commands = {}; // expected, in order (arguments joined with " | ")
};

// Puts " | " between the program and each argument, so an argument holding blanks stays visibly
// one piece. For example, joined("swww", {"img", kFile}) gives "swww | img | /data/Nimbora
// Temp/..." with the blank inside the third piece.
QString joined(const QString& program, const QStringList& arguments)
{
    return (QStringList{program} + arguments).join(QStringLiteral(" | "));
}

QString gs(const QStringList& arguments)
{
    return joined(QStringLiteral("gsettings"), arguments);
}

// One xfconf-query write to the desktop channel. -n creates the property if it is missing, -t
// gives its type and -s its value.
QString xfconf(const QString& property, const QString& type, const QString& value)
{
    return joined(QStringLiteral("xfconf-query"),
                  {"-c", "xfce4-desktop", "-p", property, "-n", "-t", type, "-s", value});
}

const QString kGnome = QStringLiteral("org.gnome.desktop.background");
// Two monitors under screen0. The listing reply below names both, and the XFCE case expects two
// writes for each.
const QString kMonitor0 = QStringLiteral("/backdrop/screen0/monitor0/workspace0");
const QString kMonitor1 = QStringLiteral("/backdrop/screen0/monitorHDMI-1/workspace0");

// The recording runner joins arguments with blanks; this one keeps their borders visible.
class BorderRunner : public RecordingCommandRunner
{
public:
    // Each command as joined() shows it, in call order, beside the base class's blank-joined
    // commands.
    QStringList exact;
    // Records first and then delegates, so the base class's installed, failing and replies rules
    // still decide the result.
    CommandResult run(const QString& program, const QStringList& arguments) override
    {
        exact << joined(program, arguments);
        return RecordingCommandRunner::run(program, arguments);
    }
    // A detached start is marked " &", the same way the base class marks it.
    qint64 startDetached(const QString& program, const QStringList& arguments) override
    {
        exact << joined(program, arguments) + QStringLiteral(" &");
        return RecordingCommandRunner::startDetached(program, arguments);
    }
};

} // namespace

TEST(WallpaperSetterChoice, EachDesktopGetsItsSetterAndItsCommands)
{
    // Covers each desktop branch and the fallback order: swww before swaybg, feh before
    // xwallpaper, and the own root painter when neither tool is installed. The last three entries
    // have no usable setter.
    const ChoiceCase cases[] = {
        {.name = "GNOME stretched",
         .desktop = "GNOME",
         .installed = {"gsettings"},
         .setter = "GNOME (gsettings)",
         .commands = {gs({"set", kGnome, "picture-options", "stretched"}),
                      gs({"set", kGnome, "picture-uri", kUri}),
                      gs({"set", kGnome, "picture-uri-dark", kUri})}},
        {.name = "Ubuntu's GNOME tiled",
         .desktop = "ubuntu:GNOME",
         .installed = {"gsettings"},
         .placement = WallpaperPlacement::Tiled,
         .setter = "GNOME (gsettings)",
         .commands = {gs({"set", kGnome, "picture-options", "wallpaper"}),
                      gs({"set", kGnome, "picture-uri", kUri}),
                      gs({"set", kGnome, "picture-uri-dark", kUri})}},
        {.name = "Budgie centred",
         .desktop = "Budgie:GNOME",
         .installed = {"gsettings"},
         .placement = WallpaperPlacement::Centered,
         .setter = "GNOME (gsettings)",
         .commands = {gs({"set", kGnome, "picture-options", "centered"}),
                      gs({"set", kGnome, "picture-uri", kUri}),
                      gs({"set", kGnome, "picture-uri-dark", kUri})}},
        {.name = "Unity zoomed",
         .desktop = "Unity",
         .installed = {"gsettings"},
         .placement = WallpaperPlacement::Zoomed,
         .setter = "GNOME (gsettings)",
         .commands = {gs({"set", kGnome, "picture-options", "zoom"}),
                      gs({"set", kGnome, "picture-uri", kUri}),
                      gs({"set", kGnome, "picture-uri-dark", kUri})}},
        {.name = "Cinnamon",
         .desktop = "X-Cinnamon",
         .installed = {"gsettings"},
         .setter = "Cinnamon (gsettings)",
         .commands = {gs({"set", "org.cinnamon.desktop.background", "picture-options", "stretched"}),
                      gs({"set", "org.cinnamon.desktop.background", "picture-uri", kUri})}},
        {.name = "MATE takes a plain path",
         .desktop = "MATE",
         .installed = {"gsettings"},
         .placement = WallpaperPlacement::Tiled,
         .setter = "MATE (gsettings)",
         .commands = {gs({"set", "org.mate.background", "picture-options", "wallpaper"}),
                      gs({"set", "org.mate.background", "picture-filename", kFile})}},
        {.name = "KDE Plasma",
         .desktop = "KDE",
         .installed = {"dbus-send"},
         .setter = "KDE Plasma (plasmashell scripting)",
         .commands = {joined("dbus-send", {"--session", "--dest=org.kde.plasmashell", "--type=method_call",
                                           "--print-reply", "/PlasmaShell",
                                           "org.kde.PlasmaShell.evaluateScript", plasmaScript(0)})}},
        {.name = "XFCE, every monitor",
         .desktop = "XFCE",
         .installed = {"xfconf-query"},
         .placement = WallpaperPlacement::Zoomed,
         .setter = "XFCE (xfconf-query)",
         .commands = {joined("xfconf-query", {"-c", "xfce4-desktop", "-l"}),
                      xfconf(kMonitor0 + "/image-style", "int", "5"),
                      xfconf(kMonitor0 + "/last-image", "string", kFile),
                      xfconf(kMonitor1 + "/image-style", "int", "5"),
                      xfconf(kMonitor1 + "/last-image", "string", kFile)}},
        {.name = "LXQt",
         .desktop = "LXQt",
         .installed = {"pcmanfm-qt"},
         .placement = WallpaperPlacement::Centered,
         .setter = "LXQt (pcmanfm-qt)",
         .commands = {joined("pcmanfm-qt", {"--set-wallpaper", kFile, "--wallpaper-mode", "center"})}},
        {.name = "sway with swww",
         .desktop = "sway",
         .wayland = true,
         .installed = {"swww", "swaybg"},
         .setter = "wlroots (swww)",
         .commands = {joined("swww", {"img", kFile, "--resize", "crop"})}},
        {.name = "sway with swaybg only",
         .desktop = "sway",
         .wayland = true,
         .installed = {"swaybg"},
         .placement = WallpaperPlacement::Tiled,
         .setter = "wlroots (swaybg)",
         .commands = {joined("swaybg", {"-i", kFile, "-m", "tile"}) + " &"}},
        {.name = "an unnamed Wayland compositor with swaybg",
         .wayland = true,
         .installed = {"swaybg"},
         .setter = "wlroots (swaybg)",
         .commands = {joined("swaybg", {"-i", kFile, "-m", "stretch"}) + " &"}},
        {.name = "X11 window manager with feh",
         .desktop = "i3",
         .x11 = true,
         .installed = {"feh", "xwallpaper"},
         .setter = "X11 (feh)",
         .commands = {joined("feh", {"--bg-scale", kFile})}},
        {.name = "X11 with xwallpaper",
         .x11 = true,
         .installed = {"xwallpaper"},
         .placement = WallpaperPlacement::Zoomed,
         .setter = "X11 (xwallpaper)",
         .commands = {joined("xwallpaper", {"--zoom", kFile})}},
        {.name = "X11 without tools paints the root window itself",
         .x11 = true,
         .setter = "X11 (root window)",
         .commands = {"root window | " + kFile}},
        {.name = "GNOME without gsettings", .desktop = "GNOME", .x11 = true},
        {.name = "an unknown Wayland compositor without tools",
         .desktop = "weston",
         .wayland = true,
         .x11 = true},
        {.name = "no display at all"},
    };
    // SCOPED_TRACE names the failing case, because all cases share one test body.
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new runner per case, so exact holds only this case's commands.
        BorderRunner runner;
        for (const QString& program : c.installed)
            runner.installed.insert(program);
        // The XFCE listing reply is always present, and only a call to xfconf-query can reach it.
        // The listing names monitor0 twice, monitor1 once (without image-style) and an unrelated
        // /desktop-icons property. The expected commands write both properties once per monitor
        // and nothing for the icons.
        runner.replies.insert(QStringLiteral("xfconf-query -c xfce4-desktop -l"),
                              (kMonitor0 + "/image-style\n" + kMonitor0 + "/last-image\n" + kMonitor1 +
                               "/last-image\n/desktop-icons/style\n")
                                  .toUtf8());
        // The fields are the desktop name, whether Wayland and X11 are present, and then the home
        // and config folders.
        DesktopSession session{c.desktop, c.wayland, c.x11, "/home/u", "/home/u/.config"};
        // Handed to Choose as the root-window painter. It only appends "root window | file" to
        // exact and reports success, so the no-tools X11 case needs no display.
        const auto rootPainter = [&runner](const QString& file, WallpaperPlacement, QString*) {
            runner.exact << "root window | " + file;
            return true;
        };
        const DesktopWallpaper::Choice choice = DesktopWallpaper::Choose(session, runner, rootPainter);
        // With no setter expected, there is nothing to run, so the case ends after checking the
        // problem text.
        if (c.setter.isEmpty()) {
            EXPECT_EQ(choice.setter, nullptr);
            EXPECT_FALSE(choice.problem.isEmpty());
            continue;
        }
        ASSERT_NE(choice.setter, nullptr) << choice.problem.toStdString();
        EXPECT_EQ(choice.setter->name(), c.setter);
        QString error;
        // Every program in installed exits with 0 in this runner, so set fails only if the setter
        // itself refuses.
        EXPECT_TRUE(choice.setter->set(kFile, c.placement, &error)) << error.toStdString();
        EXPECT_EQ(runner.exact, c.commands);
    }
}

// Each desktop keeps its current wallpaper in a different place: a gsettings key, an xfconf
// property, a script reply, a settings file or ~/.fehbg.
TEST(WallpaperSetterChoice, ReadsTheCurrentWallpaperTheWayEachDesktopKeepsIt)
{
    QTemporaryDir home;
    QFile fehbg(home.filePath(".fehbg"));
    ASSERT_TRUE(fehbg.open(QIODevice::WriteOnly));
    // feh writes the path in shell single quotes, with the apostrophe as '\'' in between. The
    // reader must undo that quoting to get "it's here.jpg".
    fehbg.write("#!/bin/sh\nfeh --no-fehbg --bg-fill '/home/u/it'\\''s here.jpg' \n");
    fehbg.close();
    QDir().mkpath(home.filePath(".config/pcmanfm-qt/lxqt"));
    QFile lxqt(home.filePath(".config/pcmanfm-qt/lxqt/settings.conf"));
    ASSERT_TRUE(lxqt.open(QIODevice::WriteOnly));
    // The LXQt setter reads Wallpaper= from this file under the config folder passed in the
    // session. It needs no runner reply.
    lxqt.write("[Desktop]\nWallpaperMode=stretch\nWallpaper=/usr/share/lxqt/wallpapers/waves.png\n");
    lxqt.close();

    struct Case
    {
        const char* name;
        QString desktop;
        QStringList installed;
        QMap<QString, QByteArray> replies;
        QString expected;
    };
    // Replies are keyed by the blank-joined command line, so a query must match its key exactly,
    // and an unmatched command yields empty output. gsettings prints a quoted value, switching to
    // double quotes when the value holds an apostrophe. The XFCE reader takes the first last-image
    // from the listing and queries it. The Plasma answer is dbus-send's printed reply, with the
    // URI after "string" and then percent-decoded.
    const Case cases[] = {
        {"GNOME, a file address with escapes",
         "GNOME",
         {"gsettings"},
         {{"gsettings get org.gnome.desktop.background picture-uri",
           "'file:///home/u/My%20Pictures/beach.jpg'\n"}},
         "/home/u/My Pictures/beach.jpg"},
        {"GNOME, a quote escaped by gsettings",
         "GNOME",
         {"gsettings"},
         {{"gsettings get org.gnome.desktop.background picture-uri", "\"file:///home/u/Bob's.jpg\"\n"}},
         "/home/u/Bob's.jpg"},
        {"MATE, a plain path",
         "MATE",
         {"gsettings"},
         {{"gsettings get org.mate.background picture-filename",
           "'/usr/share/backgrounds/mate/Ubuntu.png'\n"}},
         "/usr/share/backgrounds/mate/Ubuntu.png"},
        {"XFCE, the first monitor",
         "XFCE",
         {"xfconf-query"},
         {{"xfconf-query -c xfce4-desktop -l", "/backdrop/screen0/monitorVGA-1/workspace0/last-image\n"},
          {"xfconf-query -c xfce4-desktop -p /backdrop/screen0/monitorVGA-1/workspace0/last-image",
           "/usr/share/backgrounds/xfce/xfce-shapes.svg\n"}},
         "/usr/share/backgrounds/xfce/xfce-shapes.svg"},
        {"KDE, the shell's printed answer",
         "KDE",
         {"dbus-send"},
         {{"dbus-send --session --dest=org.kde.plasmashell --type=method_call --print-reply /PlasmaShell "
           "org.kde.PlasmaShell.evaluateScript string:var d = desktops()[0]; d.currentConfigGroup = "
           "[\"Wallpaper\", \"org.kde.image\", \"General\"]; print(d.readConfig(\"Image\"));",
           "method return time=1.2 sender=:1.9 -> destination=:1.80 serial=77 reply_serial=2\n"
           "   string \"file:///home/u/Pictures/a%20b.png\"\n"}},
         "/home/u/Pictures/a b.png"},
        {"LXQt, its settings file", "LXQt", {"pcmanfm-qt"}, {}, "/usr/share/lxqt/wallpapers/waves.png"},
        {"feh, its ~/.fehbg", "", {"feh"}, {}, "/home/u/it's here.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCommandRunner runner;
        for (const QString& program : c.installed)
            runner.installed.insert(program);
        runner.replies = c.replies;
        // Every session here has X11 and no Wayland, so the feh case with no desktop name falls
        // through to the X11 tools. Home and config point at the temporary folder written above.
        const DesktopSession session{c.desktop, false, true, home.path(), home.filePath(".config")};
        // The two-argument form of Choose, without a root painter.
        const DesktopWallpaper::Choice choice = DesktopWallpaper::Choose(session, runner);
        ASSERT_NE(choice.setter, nullptr) << choice.problem.toStdString();
        EXPECT_EQ(choice.setter->current(), c.expected);
    }
}

TEST(WallpaperSetterChoice, APathCannotEndThePlasmaScriptsString)
{
    // The path carries a double quote, a semicolon, blanks and a backslash. As a URL these become
    // %22, %20 and %5C. The semicolon stays, but inside the literal it ends nothing. Tiled maps to
    // mode 3.
    const QString script = PlasmaWallpaperSetter::SetScript(QStringLiteral("/tmp/x\"; killAll(); \"\\.png"),
                                                            WallpaperPlacement::Tiled);
    // The quote and backslash reach the script only percent-encoded inside one string literal.
    EXPECT_TRUE(
        script.startsWith(QStringLiteral("var image = \"file:///tmp/x%22;%20killAll();%20%22%5C.png\"; "
                                         "var mode = 3;")))
        << script.toStdString();
}

TEST(WallpaperSetterChoice, AFailingToolIsReportedNotHidden)
{
    RecordingCommandRunner runner;
    // gsettings is found but, being listed in failing, exits with 1. The runner then sets the
    // error "gsettings: refused".
    runner.installed = {QStringLiteral("gsettings")};
    runner.failing = {QStringLiteral("gsettings")};
    // Built directly with the Gnome schema settings, without going through Choose.
    GSettingsWallpaperSetter setter(GSettingsWallpaperSetter::Gnome(), runner);
    QString error;
    EXPECT_FALSE(setter.set(kFile, WallpaperPlacement::Stretched, &error));
    // The setter's own message must lead, rather than set returning true or an empty error.
    EXPECT_TRUE(error.startsWith(QStringLiteral("gsettings failed"))) << error.toStdString();
}

// swaybg keeps running in the background. A second picture must stop the first process rather than
// stacking another one.
TEST(WallpaperSetterChoice, SwaybgForANewPictureEndsTheOneStartedBefore)
{
    RecordingCommandRunner runner;
    runner.installed = {QStringLiteral("swaybg")};
    const DesktopWallpaper::Choice choice =
        DesktopWallpaper::Choose({QStringLiteral("sway"), true, false, "/home/u", "/home/u/.config"}, runner);
    ASSERT_NE(choice.setter, nullptr);
    QString error;
    ASSERT_TRUE(choice.setter->set(QStringLiteral("/a.png"), WallpaperPlacement::Stretched, &error));
    ASSERT_TRUE(choice.setter->set(QStringLiteral("/b.png"), WallpaperPlacement::Stretched, &error));
    // The runner hands out process ids 1001 and then 1002. Exactly one stop, of the first, is
    // expected.
    ASSERT_EQ(runner.stopped.size(), 1);
    // Only the two detached starts are recorded, with no extra command between them.
    EXPECT_EQ(runner.commands.size(), 2);
}
