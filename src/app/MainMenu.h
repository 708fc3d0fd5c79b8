#pragma once

class QAction;
class QMenu;
class QMenuBar;
class QObject;

// The main window's menu bar and the tray menu, built once. The window connects the actions;
// entries whose feature is not built yet stay connected to nothing.
struct MainMenu
{
    QMenu* fileMenu = nullptr;
    QAction* addCity = nullptr;
    QAction* deleteCity = nullptr;
    QAction* minimizeToTray = nullptr;
    QAction* exitProgram = nullptr;

    QMenu* pictureMenu = nullptr;
    QAction* emailPicture = nullptr;
    QAction* savePicture = nullptr;
    QAction* printPicture = nullptr;
    QAction* refreshPicture = nullptr;
    QAction* visitWeatherSite = nullptr;
    QAction* pictureProperties = nullptr;

    QMenu* viewMenu = nullptr;
    QAction* quickImageViewer = nullptr;
    QAction* settings = nullptr;
    QAction* readme = nullptr;
    QAction* history = nullptr;

    QMenu* skinsMenu = nullptr;
    QAction* defaultSkin = nullptr;
    QMenu* storedSkinsMenu = nullptr;
    QAction* loadSkinFromDisk = nullptr;
    QAction* currentSkin = nullptr;
    QMenu* toggleSkinsMenu = nullptr;
    QAction* skinSupportOn = nullptr;
    QAction* skinSupportOff = nullptr;

    QMenu* pluginsMenu = nullptr;
    QAction* downloadPlugins = nullptr;

    QMenu* helpMenu = nullptr;
    QAction* checkForUpdate = nullptr;
    QAction* sendToFriend = nullptr;
    QAction* visitCorvane = nullptr;
    QAction* donation = nullptr;
    QAction* about = nullptr;

    // Fills the menu bar; actions are owned by `owner`.
    void build(QMenuBar* bar, QObject* owner);
};

// The tray menu, also the main window's own context menu.
struct TrayMenu
{
    QMenu* menu = nullptr;
    QAction* updateWeather = nullptr;
    QAction* quickImageViewer = nullptr;
    QMenu* selectCity = nullptr;
    QAction* addCity = nullptr;
    QAction* settings = nullptr;
    QAction* showWindow = nullptr;
    QAction* minimizeWindow = nullptr;
    QAction* donation = nullptr;
    QAction* checkForProgramUpdates = nullptr;
    QAction* about = nullptr;
    QAction* exit = nullptr;

    void build(QObject* owner);
};

// The image page's context menu.
struct ImageContextMenu
{
    QMenu* menu = nullptr;
    QAction* emailPicture = nullptr;
    QAction* printPicture = nullptr;
    QAction* savePicture = nullptr;
    QAction* refreshNow = nullptr;
    QAction* visitWeatherSite = nullptr;
    QAction* quickImageViewer = nullptr;
    QAction* properties = nullptr;

    void build(QObject* owner);
};
