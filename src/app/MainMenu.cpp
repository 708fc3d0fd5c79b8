/*
 * Builds the main window's menu bar and two popup menus by creating each action in display order
 * and storing it in a public pointer field, which stays null until build runs and is what the
 * window later connects to. Menu bar entries go through entry(), which sets a shortcut only when
 * one is given. The tray and image menus are plain actions without shortcuts, each in a QMenu made
 * new on every call. A second call to MainMenu::build adds a second set of menus to the bar, so it
 * is called once.
 */
#include "app/MainMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// A default, empty key sequence leaves the action without a shortcut, as for Add City or Readme.
QAction* entry(QMenu* menu, const QString& text, const QKeySequence& shortcut = {})
{
    QAction* action = menu->addAction(text);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

} // namespace

// The order of addMenu calls is the order in the bar: File, Picture, View, Skins, Plugins, Help;
// "P&lugins" takes L because Picture already has P.
void MainMenu::build(QMenuBar* bar, QObject*)
{
    fileMenu = bar->addMenu(QStringLiteral("&File"));
    addCity = entry(fileMenu, QStringLiteral("&Add City"));
    deleteCity = entry(fileMenu, QStringLiteral("&Delete City"));
    fileMenu->addSeparator();
    // F10 hides to the tray; Exit repeats Alt+F4 as the action's own shortcut.
    minimizeToTray = entry(fileMenu, QStringLiteral("&Minimize to Tray"), QKeySequence(Qt::Key_F10));
    fileMenu->addSeparator();
    exitProgram = entry(fileMenu, QStringLiteral("&Exit Program"), QKeySequence(Qt::ALT | Qt::Key_F4));

    pictureMenu = bar->addMenu(QStringLiteral("&Picture"));
    // Picture entries use Alt with the mnemonic letter (E, S, P) as their shortcut, while
    // Properties and Settings use Ctrl+P and Ctrl+S, so the pairs don't clash.
    emailPicture =
        entry(pictureMenu, QStringLiteral("&Email Picture to Friend"), QKeySequence(Qt::ALT | Qt::Key_E));
    pictureMenu->addSeparator();
    savePicture = entry(pictureMenu, QStringLiteral("&Save To File"), QKeySequence(Qt::ALT | Qt::Key_S));
    printPicture = entry(pictureMenu, QStringLiteral("&Print Picture"), QKeySequence(Qt::ALT | Qt::Key_P));
    pictureMenu->addSeparator();
    refreshPicture = entry(pictureMenu, QStringLiteral("&Refresh"), QKeySequence(Qt::Key_F5));
    visitWeatherSite =
        entry(pictureMenu, QStringLiteral("&Visit This Weather Site"), QKeySequence(Qt::CTRL | Qt::Key_H));
    pictureMenu->addSeparator();
    // "Pr&operties" marks O because "&Print Picture" holds P in this menu.
    pictureProperties = entry(pictureMenu, QStringLiteral("Pr&operties"), QKeySequence(Qt::CTRL | Qt::Key_P));

    viewMenu = bar->addMenu(QStringLiteral("&View"));
    quickImageViewer = entry(viewMenu, QStringLiteral("&Quick Image Viewer"));
    viewMenu->addSeparator();
    settings = entry(viewMenu, QStringLiteral("&Settings..."), QKeySequence(Qt::CTRL | Qt::Key_S));
    viewMenu->addSeparator();
    readme = entry(viewMenu, QStringLiteral("&Readme"));
    history = entry(viewMenu, QStringLiteral("&History"));

    skinsMenu = bar->addMenu(QStringLiteral("S&kins"));
    defaultSkin = entry(skinsMenu, QStringLiteral("&Default Skin"));
    skinsMenu->addSeparator();
    // The submenu is created empty here; any entries in it are added after build.
    storedSkinsMenu = skinsMenu->addMenu(QStringLiteral("Load &Stored Skin"));
    loadSkinFromDisk = entry(skinsMenu, QStringLiteral("&Load Skin from Disk"));
    skinsMenu->addSeparator();
    currentSkin = entry(skinsMenu, QStringLiteral("&Current Skin"));
    skinsMenu->addSeparator();
    // "O&FF" marks F since "Skin Support &ON" already holds O in this submenu.
    toggleSkinsMenu = skinsMenu->addMenu(QStringLiteral("&Toggle On or Off"));
    skinSupportOn = entry(toggleSkinsMenu, QStringLiteral("Skin Support &ON"));
    skinSupportOff = entry(toggleSkinsMenu, QStringLiteral("Skin Support O&FF"));

    pluginsMenu = bar->addMenu(QStringLiteral("P&lugins"));
    downloadPlugins = entry(pluginsMenu, QStringLiteral("&Download Plugins"));
    // The trailing separator sits below Download Plugins, so entries added later appear under it.
    pluginsMenu->addSeparator();

    helpMenu = bar->addMenu(QStringLiteral("&Help"));
    checkForUpdate = entry(helpMenu, QStringLiteral("&Check For Update"));
    helpMenu->addSeparator();
    sendToFriend = entry(helpMenu, QStringLiteral("Send to &Friend"));
    visitCorvane = entry(helpMenu, QStringLiteral("&Visit Corvane"));
    helpMenu->addSeparator();
    donation = entry(helpMenu, QStringLiteral("Make a &Donation"));
    helpMenu->addSeparator();
    about = entry(helpMenu, QStringLiteral("&About"));
}

// "Sho&w Window" marks w because "&Settings" holds S, and "A&bout" marks b because "&Add City"
// holds A; Select City starts as an empty submenu.
void TrayMenu::build(QObject*)
{
    menu = new QMenu;
    updateWeather = menu->addAction(QStringLiteral("&Update Weather"));
    quickImageViewer = menu->addAction(QStringLiteral("&Quick Image Viewer"));
    menu->addSeparator();
    selectCity = menu->addMenu(QStringLiteral("Select &City"));
    addCity = menu->addAction(QStringLiteral("&Add City"));
    settings = menu->addAction(QStringLiteral("&Settings"));
    menu->addSeparator();
    showWindow = menu->addAction(QStringLiteral("Sho&w Window"));
    minimizeWindow = menu->addAction(QStringLiteral("&Minimize Window"));
    menu->addSeparator();
    donation = menu->addAction(QStringLiteral("Make a &Donation"));
    checkForProgramUpdates = menu->addAction(QStringLiteral("Check For &Program Updates"));
    about = menu->addAction(QStringLiteral("A&bout"));
    menu->addSeparator();
    exit = menu->addAction(QStringLiteral("E&xit"));
}

// As in the Picture menu, "Pr&operties" marks O because "&Print Picture" holds P.
void ImageContextMenu::build(QObject*)
{
    menu = new QMenu;
    emailPicture = menu->addAction(QStringLiteral("&Email Picture"));
    menu->addSeparator();
    printPicture = menu->addAction(QStringLiteral("&Print Picture"));
    savePicture = menu->addAction(QStringLiteral("&Save Picture"));
    menu->addSeparator();
    refreshNow = menu->addAction(QStringLiteral("&Refresh Now"));
    visitWeatherSite = menu->addAction(QStringLiteral("&Visit this Weather Site"));
    menu->addSeparator();
    quickImageViewer = menu->addAction(QStringLiteral("&Quick Image Viewer"));
    properties = menu->addAction(QStringLiteral("Pr&operties"));
}
