#pragma once

#include "config/ColorValue.h"

#include <optional>
#include <QString>
#include <QVariant>
#include <vector>

class IniFile;

// The keys of settings.ini that the program keeps in memory, reads at the moment of use or
// edits in the settings dialog. Each is spelled once, in SettingsTable.cpp; code names a key by
// this enum and reads it through the table's typed accessors, so a section, a name or a default
// cannot drift apart between the load, the dialog and the command line.
enum class Setting
{
    // General page
    UseMetric,
    WindowStartHidden,
    WindowsStart,
    AutoUpdates,
    GeneralDelayOnStart,
    GeneralDisableLoadScreen,
    NoAnimation,
    QuickViewOnTop,
    WeatherPack,
    // Sounds page
    SoundsPlay,
    RepeatSevere,
    SoundSevereWeather,
    SoundNewWeather,
    SoundDownloadSuccess,
    // Tray Icon page
    TrayIconTransparent,
    TrayIconShowBorder,
    TrayIconShowSymbol,
    TrayIconShowFeelsLike,
    TrayIconOver100,
    TrayIconNoSymbOver100,
    ShowConditionsIcon,
    TrayIconOffsetX,
    TrayIconOffsetY,
    // Tray Click Settings page
    TTLeftSingleClick,
    TTLeftDblClick,
    CTLeftSingleClick,
    CTLeftDblClick,
    // Tray Tool-Tip page
    HintBarometer,
    HintCondition,
    HintDewpoint,
    HintFeelsLike,
    HintHumidity,
    HintLastDownloaded,
    HintLastObserved,
    HintLocation,
    HintSunrise,
    HintSunset,
    HintTemperature,
    HintUVIndex,
    HintVisibility,
    HintWind,
    HintAbbDescription,
    HintNoDescription,
    HintNoUnits,
    // Enhanced Tray page
    EnhTrayToolTip,
    TrayHintBackgroundColor,
    TrayHintTextColor,
    TrayHintUseAlpha,
    TrayHintAlphaValue,
    // Weather Alerts page
    AlertPower,
    AlertShowBalloon,
    SevereOverride,
    AlertMail,
    AlertCity,
    // Email Settings page
    EmailPriority,
    EmailHostName,
    EmailPort,
    EmailUserId,
    EmailFromAddress,
    EmailFromName,
    EmailToAddress,
    EmailSubject,
    EmailUseDefSubject,
    EmailUseHtml,
    EmailAuthenticate,
    // On Update page
    Frequency,
    AutoWeather,
    AutoImages,
    ForceSat,
    NoSmart,
    // Wallpaper page
    UseWallPaper,
    WallPaperStretch,
    WallPaperTile,
    WallPaperBrandIt,
    WallPaperBrandItWhite,
    WallPaperBrandItBottom,
    // Desktop Desklet page
    MainDeskletAlphaValue,
    MainUseAlpha,
    UseMainDesklet,
    MainDeskletOnTop,
    DeskletBackgroundColor,
    DeskletTextColor,
    // Skins page
    SkinsEnabled,
    SkinBackgroundColor,
    SkinTextColor,
    // Not on a page: kept between runs or read at the moment of use
    WeatherPackExt,
    ImageScroll,
    ImageStretch,
    ImageProportional,
    LastRegionIdx,
    LastMapIdx,
    BrowserFullScreen,
    MyImageIndex,
    LastImage,
    LastCaption,
    AutoUpdateDay,
    LastSkin,
    SkinDirectory,
    MaximizeOnStart,
    ShowSpaceMessage,
    UpdaterProgram,
    ReleaseEngineAfter,
    VideoUserName,
    WallPaperUrl,
    WallPaperDefault,
};

// One key of the table.
struct SettingDescriptor
{
    enum Type
    {
        Bool,
        Int,
        Text,
        Color,
    };
    // How the default is made: as written, a file of the data folder, or today's day of the year.
    enum DefaultRule
    {
        AsWritten,
        InDataFolder,
        DayOfYearToday,
    };
    Setting key;
    const char* section;
    const char* name;
    Type type;
    QVariant fallback; // the default, read by the rule
    bool inDialog;     // a control of the settings dialog edits it
    // What the dialog shows when the key is missing, where that differs from the default the
    // program reads with (the dialog suggests a value the program does not assume).
    QVariant dialogFallback = {};
    DefaultRule rule = AsWritten;
};

// The table and its typed accessors over an IniFile. Bulk readers (LoadOptions, the dialog)
// take whole texts; the one-shot reads of Settings.h cut them.
class SettingsTable
{
public:
    // Every key, the dialog's in the order Save writes them.
    static const std::vector<SettingDescriptor>& All();
    static const SettingDescriptor& Of(Setting key);
    // The key named so in settings.ini (names compare without case), if the table holds it.
    static std::optional<Setting> Find(const QString& section, const QString& name);

    static QString Section(Setting key);
    static QString Name(Setting key);
    // "Section/Name": the id the settings dialog's controls are bound by.
    static QString Id(Setting key);
    static QString TypeName(SettingDescriptor::Type type);

    // The value a missing key reads as (for the dialog, what its control shows).
    static QVariant Default(Setting key);
    static QVariant DialogDefault(Setting key);

    static bool Flag(const IniFile& ini, Setting key);
    static int Number(const IniFile& ini, Setting key);
    static QString Text(const IniFile& ini, Setting key);
    static TColor Colour(const IniFile& ini, Setting key);
    // The value by the key's type; `dialog` reads with the dialog's default.
    static QVariant Read(const IniFile& ini, Setting key, bool dialog = false);
    // Writes `value` in the key's encoding (bool "1"/"0", decimal, colour as eight hex digits).
    static void Write(IniFile& ini, Setting key, const QVariant& value);

    // Whether `text` is a value of the key's type as the file stores it; the reason when not.
    static QString CheckStoredText(Setting key, const QString& text);
};
