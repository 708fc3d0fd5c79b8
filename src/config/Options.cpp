#include "config/Options.h"

#include "base/AppGlobals.h"
#include "base/TextUtils.h"
#include "config/BoxColours.h"
#include "config/HeadlessOptionsView.h"
#include "config/IniFile.h"
#include "config/IniValues.h"
#include "config/OptionsView.h"
#include "config/Settings.h"

#include <QFile>

TOptions Options;

bool PlaySounds = false;
QString SevereWeatherSound;
QString NewWeatherSound;
QString DownloadSuccessSound;
bool ShowBalloon = true;
bool ShowSymbol = false;
bool NoSymbOver100 = true;
bool Over100 = true;
bool ShowFeelsLike = false;
bool DisableLoadScreen = false;
bool DelayOnStart = false;
QString CurrentImageUrl;

QStringList DefaultEnhancedTrayLines()
{
    return {QStringLiteral("Now in [dnam] [sum],"),
            QStringLiteral("[tmp][deg][ut] Winds: [windt], [winds][us]"),
            QStringLiteral("Humidity is [hmid]%"), QStringLiteral("Pressure [barr] [ur]. and [bard]")};
}

int RefreshMinutes(int frequency)
{
    if (frequency >= 0 && frequency <= 9)
        return 5 * (frequency + 1);
    if (frequency == 10)
        return 60;
    if (frequency == 11)
        return 120;
    return 5;
}

void ResetOptions()
{
    Options = TOptions();
    PlaySounds = false;
    SevereWeatherSound.clear();
    NewWeatherSound.clear();
    DownloadSuccessSound.clear();
    ShowBalloon = true;
    ShowSymbol = false;
    NoSymbOver100 = true;
    Over100 = true;
    ShowFeelsLike = false;
    DisableLoadScreen = false;
    DelayOnStart = false;
    CurrentImageUrl.clear();
}

namespace {

// Lines of EnhancedTray.ini (CR LF or LF); the last line break ends the last line.
QStringList readTextLines(const QString& path, bool* exists)
{
    QFile file(path);
    *exists = file.exists();
    if (!*exists || !file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

QStringList ReadEnhancedTrayLines(bool* exists)
{
    return readTextLines(DataFolder() + QStringLiteral("EnhancedTray.ini"), exists);
}

void LoadOptions(IOptionsView* view, const QString& cityName)
{
    HeadlessOptionsView none;
    IOptionsView& v = view ? *view : none;
    const IniFile ini(Settings::FilePath());
    const QString data = DataFolder();
    auto text = [&ini](const char* section, const char* key, const QString& def) {
        return ini.readString(QLatin1String(section), QLatin1String(key), def);
    };
    auto flag = [&ini](const char* section, const char* key, bool def) {
        return ini.readBool(QLatin1String(section), QLatin1String(key), def);
    };
    auto number = [&ini](const char* section, const char* key, int def) {
        return ini.readInteger(QLatin1String(section), QLatin1String(key), def);
    };
    auto colour = [&ini](const char* section, const char* key, TColor def) {
        return ReadColor(ini, QLatin1String(section), QLatin1String(key), def);
    };

    // 1. Quick viewer
    Options.QuickViewOnTop = flag("General", "QuickViewOnTop", false);
    v.setQuickViewOnTop(Options.QuickViewOnTop);

    // 2. Image view
    v.setImageViewChecks(flag("Sat", "Scroll", true), flag("Sat", "Stretch", true),
                         flag("Sat", "Proportional", false));
    Options.LastRegionIdx = number("Sat", "LastRegionIdx", 0);
    Options.LastMapIdx = number("Sat", "LastMapIdx", 0);

    // 3. Sounds and alerts
    PlaySounds = flag("Sounds", "Play", false);
    Options.AlertPower = flag("Alerts", "AlertPower", true);
    SevereWeatherSound = text("Sounds", "SevereWeather", data + QStringLiteral("Sounds/RedAlert.wav"));
    NewWeatherSound = text("Sounds", "NewWeather", data + QStringLiteral("Sounds/Dzing.wav"));
    DownloadSuccessSound = text("Sounds", "DownloadSuccess", data + QStringLiteral("Sounds/Camera.wav"));
    ShowBalloon = flag("Alerts", "ShowBalloon", true);

    // 4. Refresh interval
    v.setRefreshInterval(RefreshMinutes(number("AutoUpdate", "Frequency", 0)) * 60000);

    // 5. Tray icon and window behaviour
    NoSymbOver100 = flag("TrayIcon", "NoSymbOver100", true);
    DisableLoadScreen = flag("General", "DisableLoadScreen", false);
    Options.ShowConditionsIcon = flag("General", "ShowConditionsIcon", true);
    Options.NoAnimation = flag("General", "NoAnimation", false);
    v.setBrowserFullScreenCheck(flag("General", "BrowserFullScreen", false));
    ShowSymbol = flag("TrayIcon", "ShowSymbol", false);
    ShowFeelsLike = flag("TrayIcon", "ShowFeelsLike", false);
    Over100 = flag("TrayIcon", "Over100", true);
    Options.AutoWeather = flag("AutoUpdate", "AutoWeather", true);
    Options.AutoImages = flag("AutoUpdate", "AutoImages", true);

    // 6. Enhanced tray template
    Options.EnhTrayToolTip = flag("TrayHint", "EnhTrayToolTip", true);
    bool exists = false;
    const QStringList lines = readTextLines(data + QStringLiteral("EnhancedTray.ini"), &exists);
    Options.EnhancedTrayLines = exists ? lines : DefaultEnhancedTrayLines();

    // 7. Icon pack
    const QString pack = text("General", "WeatherPack", QStringLiteral("noaa"));
    Options.PopupIconFolder = data + QStringLiteral("Html/images/conditions/") + pack + u'/';

    // 8. Tool-tips, units, images, desklet
    Options.TrayHintBackgroundColor = colour("TrayHint", "BackgroundColor", Colors::Window);
    Options.TrayHintTextColor = colour("TrayHint", "TextColor", Colors::WindowText);
    Options.TrayHintUseAlpha = flag("TrayHint", "UseAlpha", false);
    Options.TrayHintAlphaValue = number("TrayHint", "AlphaValue", 96);
    Options.TTLeftSingleClick = number("TrayIcon", "TTLeftSingleClick", 0);
    Options.TTLeftDblClick = number("TrayIcon", "TTLeftDblClick", 3);
    Options.CTLeftSingleClick = number("TrayIcon", "CTLeftSingleClick", 5);
    Options.CTLeftDblClick = number("TrayIcon", "CTLeftDblClick", 2);
    Options.HintBarometer = flag("TrayHint", "Barometer", false);
    Options.HintCondition = flag("TrayHint", "Condition", true);
    Options.HintDewpoint = flag("TrayHint", "Dewpoint", false);
    Options.HintFeelsLike = flag("TrayHint", "FeelsLike", true);
    Options.HintHumidity = flag("TrayHint", "Humidity", false);
    Options.HintLastObserved = flag("TrayHint", "LastObserved", false);
    Options.HintLastDownloaded = flag("TrayHint", "LastDownloaded", false);
    Options.HintLocation = flag("TrayHint", "Location", true);
    Options.HintUVIndex = flag("TrayHint", "UVIndex", false);
    Options.HintSunrise = flag("TrayHint", "Sunrise", false);
    Options.HintSunset = flag("TrayHint", "Sunset", false);
    Options.HintTemperature = flag("TrayHint", "Temperature", true);
    Options.HintVisibility = flag("TrayHint", "Visibility", false);
    Options.HintWind = flag("TrayHint", "Wind", false);
    Options.HintAbbDescription = flag("TrayHint", "AbbDescription", false);
    Options.HintNoDescription = flag("TrayHint", "NoDescription", false);
    Options.HintNoUnits = flag("TrayHint", "NoUnits", false);
    Options.UseMetric = flag("General", "UseMetric", false);
    Options.ForceSat = flag("OnDownload", "ForceSat", true);
    Options.NoSmart = flag("OnDownload", "NoSmart", true);
    Options.MainDeskletAlphaValue = number("Desklets", "MainDeskletAlphaValue", 139);
    Options.MainUseAlpha = flag("Desklets", "MainUseAlpha", true);
    Options.DeskletIconFolder = Options.PopupIconFolder;
    Options.UseMainDesklet = flag("Desklets", "UseMainDesklet", false);
    Options.MainDeskletOnTop = flag("Desklets", "MainDeskletOnTop", false);
    Options.DeskletBackgroundColor = colour("Desklets", "BackgroundColor", Colors::InactiveCaption);
    Options.DeskletTextColor = colour("Desklets", "TextColor", Colors::Black);

    // 9. Auto refresh, delayed start
    v.setAutoRefreshCheck(Options.AutoImages);
    DelayOnStart = flag("General", "DelayOnStart", false);

    // 10. Conditions icon
    v.setConditionsIconVisible(Options.ShowConditionsIcon);

    // 11. User image list
    v.selectUserImage(number("MyImages", "ImageIndex", 0));

    // 12. Update check
    Options.AutoUpdates = flag("General", "AutoUpdates", false);
    Options.AutoUpdateDay =
        text("General", "AutoUpdateDay", QString::number(DayOfYear(QDate::currentDate())));

    // 13. Current picture: a city's own radar image takes the place of the last image.
    CurrentImageUrl = text("Image", "LastImage", CurrentImageUrl);
    v.setMapCaption(cityName);
    if (!Options.CityRadar.isEmpty() && !Options.CityImageName.isEmpty()) {
        v.setMapCaption(Options.CityImageName);
        CurrentImageUrl = Options.CityRadar;
    }

    // 14. Skin
    Options.LastSkin = text("Skins", "LastSkin", QStringLiteral("13"));
    // Only the Skins menu writes LastSkin: without it the user never chose a skin.
    Options.SkinChosen = ini.valueExists(QStringLiteral("Skins"), QStringLiteral("LastSkin"));
    Options.AutoBoxColours = BoxColours::StoredAutomatic(ini);
    Options.SkinsEnabled = flag("Skins", "Enabled", true);
    Options.SkinBackgroundColor = colour("Skins", "BackgroundColor", Colors::Black);
    Options.SkinTextColor = colour("Skins", "TextColor", Colors::White);
}

bool SaveSessionSettings(IOptionsView* view)
{
    HeadlessOptionsView none;
    IOptionsView& v = view ? *view : none;
    v.stopRefreshTimers();
    IniFile ini(Settings::FilePath());
    auto writeFlag = [&ini](const char* section, const char* key, std::optional<bool> value) {
        if (value)
            ini.writeBool(QLatin1String(section), QLatin1String(key), *value);
    };
    writeFlag("Sat", "Scroll", v.scrollChecked());
    writeFlag("Sat", "Stretch", v.stretchChecked());
    writeFlag("Sat", "Proportional", v.proportionalChecked());
    ini.writeBool(QStringLiteral("Sounds"), QStringLiteral("Play"), PlaySounds);
    writeFlag("WindowState", "Maximize", v.isMaximized());
    ini.writeInteger(QStringLiteral("Sat"), QStringLiteral("LastRegionIdx"),
                     v.selectedRegionIdx().value_or(Options.LastRegionIdx));
    ini.writeInteger(QStringLiteral("Sat"), QStringLiteral("LastMapIdx"),
                     v.selectedMapIdx().value_or(Options.LastMapIdx));
    if (!CurrentImageUrl.isEmpty()) {
        if (const auto index = v.userImageIndex())
            ini.writeInteger(QStringLiteral("MyImages"), QStringLiteral("ImageIndex"), *index);
        ini.writeString(QStringLiteral("Image"), QStringLiteral("LastImage"), CurrentImageUrl);
        if (const auto caption = v.imageCaption())
            ini.writeString(QStringLiteral("Image"), QStringLiteral("LastCaption"), *caption);
    }
    return ini.updateFile();
}
