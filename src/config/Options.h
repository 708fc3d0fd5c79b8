#pragma once

#include "config/ColorValue.h"

#include <QString>
#include <QStringList>

class IOptionsView;

// The settings read often, loaded from settings.ini at start and again after the settings
// dialog closes (LoadOptions). Handlers may change single fields between loads. A new record
// holds the defaults of config/SettingsTable for the fields that hold a key (OptionFields).
struct TOptions
{
    TOptions();

    int TTLeftSingleClick; // click actions, see TrayClickAction
    int TTLeftDblClick;
    int CTLeftSingleClick;
    int CTLeftDblClick;
    bool ShowConditionsIcon;
    bool NoAnimation;
    bool SkinsEnabled;
    bool AutoUpdates;
    bool AutoImages;
    bool AutoWeather;
    bool QuickViewOnTop;
    bool MainDeskletOnTop;
    bool AlertPower;
    bool TrayHintUseAlpha;
    bool NoSmart;
    bool EnhTrayToolTip;
    bool UseMetric;
    bool HintBarometer;
    bool HintCondition;
    bool HintDewpoint;
    bool HintFeelsLike;
    bool HintHumidity;
    bool HintLastObserved;
    bool HintLastDownloaded;
    bool HintLocation;
    bool HintUVIndex;
    bool HintSunrise;
    bool HintSunset;
    bool HintTemperature;
    bool HintVisibility;
    bool HintWind;
    bool HintAbbDescription;
    bool HintNoDescription;
    bool HintNoUnits;
    bool ForceSat;
    bool UseMainDesklet;
    bool MainUseAlpha;
    // LastSkin was stored by a choice in the Skins menu. The load sets it false for a file
    // without LastSkin: the skin then follows the desktop's light or dark preference.
    bool SkinChosen = true;
    // The box colours follow the skin ([Skins] AutoBoxColors); false once the user picked one.
    bool AutoBoxColours = true;
    QString LastSkin;
    QString AutoUpdateDay;     // day of the year of the last update check, as text
    QString CityRadar;         // the current city's linked image address (filled with the city list)
    QString CityImageName;     // and its caption
    QString DeskletIconFolder; // DataFolder + "Html/images/conditions/" + pack + "/"
    QString PopupIconFolder;   // same text as DeskletIconFolder
    int TrayHintAlphaValue;
    int MainDeskletAlphaValue;
    int LastRegionIdx;
    int LastMapIdx;
    TColor SkinBackgroundColor;
    TColor SkinTextColor;
    TColor TrayHintBackgroundColor;
    TColor TrayHintTextColor;
    TColor DeskletBackgroundColor;
    TColor DeskletTextColor;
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

// Loaded settings that live beside the record, each filled from the key of the same name in
// config/SettingsTable (LoadedSettingGlobals).
extern bool PlaySounds;
extern QString SevereWeatherSound; // paths
extern QString NewWeatherSound;
extern QString DownloadSuccessSound;
extern bool ShowBalloon;
extern bool ShowSymbol;
extern bool NoSymbOver100;
extern bool Over100;
extern bool ShowFeelsLike;
extern bool DisableLoadScreen;
extern bool DelayOnStart;
extern QString CurrentImageUrl; // Setting::LastImage: the picture shown last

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
