#pragma once

#include "config/ColorValue.h"

#include <QString>
#include <QStringList>

class IOptionsView;

// The settings read often, loaded from settings.ini at start and again after the settings
// dialog closes (LoadOptions). Handlers may change single fields between loads. The initial
// values are the defaults the load uses for a missing key.
struct TOptions
{
    int TTLeftSingleClick = 0; // click actions, see TrayClickAction
    int TTLeftDblClick = 3;
    int CTLeftSingleClick = 5;
    int CTLeftDblClick = 2;
    bool ShowConditionsIcon = true;
    bool NoAnimation = false;
    bool SkinsEnabled = true;
    bool AutoUpdates = false;
    bool AutoImages = true;
    bool AutoWeather = true;
    bool QuickViewOnTop = false;
    bool MainDeskletOnTop = false;
    bool AlertPower = true;
    bool TrayHintUseAlpha = false;
    bool NoSmart = true;
    bool EnhTrayToolTip = true;
    bool UseMetric = false;
    bool HintBarometer = false;
    bool HintCondition = true;
    bool HintDewpoint = false;
    bool HintFeelsLike = true;
    bool HintHumidity = false;
    bool HintLastObserved = false;
    bool HintLastDownloaded = false;
    bool HintLocation = true;
    bool HintUVIndex = false;
    bool HintSunrise = false;
    bool HintSunset = false;
    bool HintTemperature = true;
    bool HintVisibility = false;
    bool HintWind = false;
    bool HintAbbDescription = false;
    bool HintNoDescription = false;
    bool HintNoUnits = false;
    bool ForceSat = true;
    bool UseMainDesklet = false;
    bool MainUseAlpha = true;
    // LastSkin was stored by a choice in the Skins menu. The load sets it false for a file
    // without LastSkin: the skin then follows the desktop's light or dark preference.
    bool SkinChosen = true;
    // The box colours follow the skin ([Skins] AutoBoxColors); false once the user picked one.
    bool AutoBoxColours = true;
    QString LastSkin = QStringLiteral("13");
    QString AutoUpdateDay;     // day of the year of the last update check, as text
    QString CityRadar;         // the current city's linked image address (filled with the city list)
    QString CityImageName;     // and its caption
    QString DeskletIconFolder; // DataFolder + "Html/images/conditions/" + pack + "/"
    QString PopupIconFolder;   // same text as DeskletIconFolder
    int TrayHintAlphaValue = 96;
    int MainDeskletAlphaValue = 139;
    int LastRegionIdx = 0;
    int LastMapIdx = 0;
    TColor SkinBackgroundColor = Colors::Black;
    TColor SkinTextColor = Colors::White;
    TColor TrayHintBackgroundColor = Colors::Window;
    TColor TrayHintTextColor = Colors::WindowText;
    TColor DeskletBackgroundColor = Colors::InactiveCaption;
    TColor DeskletTextColor = Colors::Black;
    QStringList EnhancedTrayLines; // the enhanced tray template (EnhancedTray.ini)
};

// Actions of the tray icon clicks (TTLeft*/CTLeft* hold these indexes).
enum TrayClickAction
{
    OpenNimbora = 0,
    ShowEnhancedTray = 1,
    ShowQuickImageViewer = 2,
    OpenSettings = 3,
    VisitWebSite = 4,
    NoClickAction = 5,
};

extern TOptions Options;

// Loaded settings that live beside the record.
extern bool PlaySounds;              // Sounds / Play
extern QString SevereWeatherSound;   // Sounds / SevereWeather (path)
extern QString NewWeatherSound;      // Sounds / NewWeather (path)
extern QString DownloadSuccessSound; // Sounds / DownloadSuccess (path)
extern bool ShowBalloon;             // Alerts / ShowBalloon
extern bool ShowSymbol;              // TrayIcon / ShowSymbol
extern bool NoSymbOver100;           // TrayIcon / NoSymbOver100
extern bool Over100;                 // TrayIcon / Over100
extern bool ShowFeelsLike;           // TrayIcon / ShowFeelsLike
extern bool DisableLoadScreen;       // General / DisableLoadScreen
extern bool DelayOnStart;            // General / DelayOnStart
extern QString CurrentImageUrl;      // Image / LastImage: the picture shown last

// The four lines used when EnhancedTray.ini does not exist.
QStringList DefaultEnhancedTrayLines();
// The lines of DataFolder()/EnhancedTray.ini (CR LF or LF); `exists` tells whether it is there.
QStringList ReadEnhancedTrayLines(bool* exists);

// Minutes between automatic updates for a Frequency index: 0..9 give 5..50 in steps of 5,
// 10 gives 60, 11 gives 120, anything else 5.
int RefreshMinutes(int frequency);

// Fills Options and the globals beside it from settings.ini (one read of the file) and applies
// the values that belong to window controls through `view` (may be null). `cityName` is the
// current city's name, shown as the map caption unless the city links its own image.
void LoadOptions(IOptionsView* view = nullptr, const QString& cityName = QString());

// Writes the keys kept between runs when the main window closes (one write of the file).
// Values the view does not supply are left as stored. False when the file could not be written.
bool SaveSessionSettings(IOptionsView* view = nullptr);

// Puts every field and global back to its default (tests, and a fresh start of the CLI).
void ResetOptions();
