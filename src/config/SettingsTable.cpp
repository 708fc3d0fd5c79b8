/*
 * Holds the one table that describes each setting: its key, its section and name in settings.ini,
 * its value type, its default, whether the dialog edits it, an optional dialog-only default and a
 * rule that turns a default into a value. All() builds the table once, and Index() maps enum
 * values to descriptors so that Of() is a direct lookup. Read and Write dispatch on the type to
 * IniFile. A default passes through Resolved, but a value found in the file is returned as read.
 * CheckStoredText tests text against a key's type before it is stored.
 */
#include "config/SettingsTable.h"

#include "base/AppGlobals.h"
#include "base/TextUtils.h"
#include "config/IniFile.h"
#include "config/IniValues.h"

#include <QDate>

namespace {

using D = SettingDescriptor;

// What the mail page suggests for a missing server and address: an example of a public
// provider, to be replaced by the user's own. Functions, not constants: the table is first built
// while the options record is made, before this file's constants would be.
QString ExampleHost()
{
    return QStringLiteral("smtp.gmail.com");
}
QString ExampleAddress()
{
    return QStringLiteral("yourname@gmail.com");
}

// Builders for the four value types. Fields not named here, the dialog default and the rule, keep
// the descriptor's own initialisers.
D flag(Setting key, const char* section, const char* name, bool def, bool dialog = true)
{
    return {
        .key = key, .section = section, .name = name, .type = D::Bool, .fallback = def, .inDialog = dialog};
}
D number(Setting key, const char* section, const char* name, int def, bool dialog = true)
{
    return {
        .key = key, .section = section, .name = name, .type = D::Int, .fallback = def, .inDialog = dialog};
}
D text(Setting key, const char* section, const char* name, const QString& def, bool dialog = true)
{
    return {
        .key = key, .section = section, .name = name, .type = D::Text, .fallback = def, .inDialog = dialog};
}
D colour(Setting key, const char* section, const char* name, TColor def, bool dialog = true)
{
    return {.key = key,
            .section = section,
            .name = name,
            .type = D::Color,
            .fallback = QVariant::fromValue(def),
            .inDialog = dialog};
}
// A key whose missing value the dialog shows otherwise than the program reads it.
D suggested(D d, const QVariant& dialogDefault)
{
    // Example: AutoUpdates reads false when the key is missing, while the dialog shows it checked.
    d.dialogFallback = dialogDefault;
    return d;
}
D ruled(D d, D::DefaultRule rule)
{
    // Resolved applies the rule to defaults only, never to a value found in the file.
    d.rule = rule;
    return d;
}

constexpr bool kHidden = false; // no control of the settings dialog edits the key

// Click defaults are TrayClickAction indexes: CTLeftSingleClick 5 is NoClickAction and
// TTLeftDblClick 3 is OpenSettings.
std::vector<D> BuildTable()
{
    using S = Setting;
    // Order matters here: Find returns the first section and name match, and SettingsStore emits
    // changed in this order. A key listed twice keeps only its last descriptor in BuildIndex.
    return {
        // General page
        flag(S::UseMetric, "General", "UseMetric", false),
        flag(S::WindowStartHidden, "WindowState", "StartHidden", false),
        flag(S::WindowsStart, "General", "WindowsStart", false),
        suggested(flag(S::AutoUpdates, "General", "AutoUpdates", false), true),
        flag(S::GeneralDelayOnStart, "General", "DelayOnStart", false),
        flag(S::GeneralDisableLoadScreen, "General", "DisableLoadScreen", false),
        flag(S::NoAnimation, "General", "NoAnimation", false),
        flag(S::QuickViewOnTop, "General", "QuickViewOnTop", false),
        text(S::WeatherPack, "General", "WeatherPack", QStringLiteral("noaa")),
        // Sounds page
        flag(S::SoundsPlay, "Sounds", "Play", false),
        flag(S::RepeatSevere, "Sounds", "RepeatSevere", false),
        ruled(text(S::SoundSevereWeather, "Sounds", "SevereWeather", QStringLiteral("Sounds/RedAlert.wav")),
              D::InDataFolder),
        ruled(text(S::SoundNewWeather, "Sounds", "NewWeather", QStringLiteral("Sounds/Dzing.wav")),
              D::InDataFolder),
        ruled(text(S::SoundDownloadSuccess, "Sounds", "DownloadSuccess", QStringLiteral("Sounds/Camera.wav")),
              D::InDataFolder),
        // Tray Icon page
        flag(S::TrayIconTransparent, "TrayIcon", "Transparent", true),
        flag(S::TrayIconShowBorder, "TrayIcon", "ShowBorder", false),
        flag(S::TrayIconShowSymbol, "TrayIcon", "ShowSymbol", false),
        flag(S::TrayIconShowFeelsLike, "TrayIcon", "ShowFeelsLike", false),
        flag(S::TrayIconOver100, "TrayIcon", "Over100", true),
        flag(S::TrayIconNoSymbOver100, "TrayIcon", "NoSymbOver100", true),
        flag(S::ShowConditionsIcon, "General", "ShowConditionsIcon", true),
        number(S::TrayIconOffsetX, "TrayIcon", "OffsetX", 0),
        number(S::TrayIconOffsetY, "TrayIcon", "OffsetY", 0),
        // Tray Click Settings page (indexes of TrayClickAction)
        number(S::TTLeftSingleClick, "TrayIcon", "TTLeftSingleClick", 0),
        number(S::TTLeftDblClick, "TrayIcon", "TTLeftDblClick", 3),
        number(S::CTLeftSingleClick, "TrayIcon", "CTLeftSingleClick", 5),
        number(S::CTLeftDblClick, "TrayIcon", "CTLeftDblClick", 2),
        // Tray Tool-Tip page
        flag(S::HintBarometer, "TrayHint", "Barometer", false),
        flag(S::HintCondition, "TrayHint", "Condition", true),
        flag(S::HintDewpoint, "TrayHint", "Dewpoint", false),
        flag(S::HintFeelsLike, "TrayHint", "FeelsLike", true),
        flag(S::HintHumidity, "TrayHint", "Humidity", false),
        flag(S::HintLastDownloaded, "TrayHint", "LastDownloaded", false),
        flag(S::HintLastObserved, "TrayHint", "LastObserved", false),
        flag(S::HintLocation, "TrayHint", "Location", true),
        flag(S::HintSunrise, "TrayHint", "Sunrise", false),
        flag(S::HintSunset, "TrayHint", "Sunset", false),
        flag(S::HintTemperature, "TrayHint", "Temperature", true),
        flag(S::HintUVIndex, "TrayHint", "UVIndex", false),
        flag(S::HintVisibility, "TrayHint", "Visibility", false),
        flag(S::HintWind, "TrayHint", "Wind", false),
        flag(S::HintAbbDescription, "TrayHint", "AbbDescription", false),
        flag(S::HintNoDescription, "TrayHint", "NoDescription", false),
        flag(S::HintNoUnits, "TrayHint", "NoUnits", false),
        // Enhanced Tray page
        flag(S::EnhTrayToolTip, "TrayHint", "EnhTrayToolTip", true),
        colour(S::TrayHintBackgroundColor, "TrayHint", "BackgroundColor", Colors::Window),
        colour(S::TrayHintTextColor, "TrayHint", "TextColor", Colors::WindowText),
        flag(S::TrayHintUseAlpha, "TrayHint", "UseAlpha", false),
        number(S::TrayHintAlphaValue, "TrayHint", "AlphaValue", 96),
        // Weather Alerts page
        flag(S::AlertPower, "Alerts", "AlertPower", true),
        flag(S::AlertShowBalloon, "Alerts", "ShowBalloon", true),
        suggested(flag(S::SevereOverride, "Sounds", "SevereOverride", false), true),
        flag(S::AlertMail, "Alerts", "AlertMail", false),
        text(S::AlertCity, "Alerts", "AlertCity", QString()),
        // Email Settings page; the port is text in the dialog and a number to the mailer
        number(S::EmailPriority, "Email", "Priority", 0),
        text(S::EmailHostName, "Email", "HostName", ExampleHost()),
        text(S::EmailPort, "Email", "Port", QStringLiteral("587")),
        text(S::EmailUserId, "Email", "UserId", ExampleAddress()),
        text(S::EmailFromAddress, "Email", "FromAddress", ExampleAddress()),
        text(S::EmailFromName, "Email", "FromName", QStringLiteral("Nimbora Alerts")),
        suggested(text(S::EmailToAddress, "Email", "ToAddress", QString()), ExampleAddress()),
        text(S::EmailSubject, "Email", "EmailSubject", QString()),
        flag(S::EmailUseDefSubject, "Email", "UseDefSubject", true),
        flag(S::EmailUseHtml, "Email", "UseHtml", false),
        flag(S::EmailAuthenticate, "Email", "Authenticate", true),
        // On Update page (Frequency: see RefreshMinutes)
        number(S::Frequency, "AutoUpdate", "Frequency", 0),
        flag(S::AutoWeather, "AutoUpdate", "AutoWeather", true),
        flag(S::AutoImages, "AutoUpdate", "AutoImages", true),
        flag(S::ForceSat, "OnDownload", "ForceSat", true),
        flag(S::NoSmart, "OnDownload", "NoSmart", true),
        // Wallpaper page
        flag(S::UseWallPaper, "WallPaper", "UseWallPaper", false),
        flag(S::WallPaperStretch, "WallPaper", "Stretch", true),
        flag(S::WallPaperTile, "WallPaper", "Tile", false),
        flag(S::WallPaperBrandIt, "WallPaper", "BrandIt", true),
        flag(S::WallPaperBrandItWhite, "WallPaper", "BrandItWhite", false),
        flag(S::WallPaperBrandItBottom, "WallPaper", "BranditBottom", true),
        // Desktop Desklet page
        number(S::MainDeskletAlphaValue, "Desklets", "MainDeskletAlphaValue", 139),
        flag(S::MainUseAlpha, "Desklets", "MainUseAlpha", true),
        flag(S::UseMainDesklet, "Desklets", "UseMainDesklet", false),
        flag(S::MainDeskletOnTop, "Desklets", "MainDeskletOnTop", false),
        colour(S::DeskletBackgroundColor, "Desklets", "BackgroundColor", Colors::InactiveCaption),
        colour(S::DeskletTextColor, "Desklets", "TextColor", Colors::Black),
        // Skins page
        flag(S::SkinsEnabled, "Skins", "Enabled", true),
        colour(S::SkinBackgroundColor, "Skins", "BackgroundColor", Colors::Black),
        colour(S::SkinTextColor, "Skins", "TextColor", Colors::White),
        // Not on a page. WeatherPackExt is written by Save beside the pack.
        text(S::WeatherPackExt, "General", "WeatherPackExt", QStringLiteral(".png"), kHidden),
        flag(S::ImageScroll, "Sat", "Scroll", true, kHidden),
        flag(S::ImageStretch, "Sat", "Stretch", true, kHidden),
        flag(S::ImageProportional, "Sat", "Proportional", false, kHidden),
        number(S::LastRegionIdx, "Sat", "LastRegionIdx", 0, kHidden),
        number(S::LastMapIdx, "Sat", "LastMapIdx", 0, kHidden),
        flag(S::BrowserFullScreen, "General", "BrowserFullScreen", false, kHidden),
        number(S::MyImageIndex, "MyImages", "ImageIndex", 0, kHidden),
        text(S::LastImage, "Image", "LastImage", QString(), kHidden),
        text(S::LastCaption, "Image", "LastCaption", QString(), kHidden),
        ruled(text(S::AutoUpdateDay, "General", "AutoUpdateDay", QString(), kHidden), D::DayOfYearToday),
        text(S::LastSkin, "Skins", "LastSkin", QStringLiteral("13"), kHidden),
        text(S::SkinDirectory, "Skins", "SkinDirectory", QString(), kHidden),
        flag(S::MaximizeOnStart, "WindowState", "Maximize", false, kHidden),
        flag(S::ShowSpaceMessage, "General", "ShowSpaceMessage", true, kHidden),
        text(S::UpdaterProgram, "General", "UpdaterProgram", QStringLiteral("nimbora-updater"), kHidden),
        number(S::ReleaseEngineAfter, "General", "ReleaseEngineAfter", 30, kHidden),
        text(S::VideoUserName, "Video", "UserName", QString(), kHidden),
        // The wallpaper's picture address, and the user's own wallpaper that Restore puts back.
        text(S::WallPaperUrl, "WallPaper", "Url", QString(), kHidden),
        text(S::WallPaperDefault, "WallPaper", "Default", QString(), kHidden),
    };
}

// The descriptors by enum value, for Of().
std::vector<const D*> BuildIndex(const std::vector<D>& table)
{
    // Starts with one slot per descriptor and grows when an enum value lies beyond it. Slots of
    // enum values absent from the table stay null.
    std::vector<const D*> index(table.size(), nullptr);
    for (const D& d : table) {
        const auto i = static_cast<size_t>(d.key);
        if (i >= index.size())
            index.resize(i + 1, nullptr);
        // The pointers stay valid because they point into the static table of All(), which is not
        // changed after it is built.
        index[i] = &d;
    }
    return index;
}

const std::vector<const D*>& Index()
{
    // Built on first use from All(), which builds the table first if it does not exist yet.
    static const std::vector<const D*> index = BuildIndex(SettingsTable::All());
    return index;
}

QVariant Resolved(const D& d, const QVariant& value)
{
    // Example: SoundSevereWeather's default "Sounds/RedAlert.wav" becomes DataFolder() +
    // "Sounds/RedAlert.wav". AutoUpdateDay ignores its stored default and gives today's day of the
    // year, such as "32" on the first of February.
    switch (d.rule) {
    case D::InDataFolder:
        return DataFolder() + value.toString();
    case D::DayOfYearToday:
        return QString::number(DayOfYear(QDate::currentDate()));
    case D::AsWritten:
        break;
    }
    return value;
}

// Reads through IniFile by the key's type, with `def` as IniFile's default. A colour default
// travels as an unsigned number.
QVariant ReadBy(const IniFile& ini, const D& d, const QVariant& def)
{
    const QString section = QLatin1String(d.section);
    const QString name = QLatin1String(d.name);
    switch (d.type) {
    case D::Bool:
        return ini.readBool(section, name, def.toBool());
    case D::Int:
        return ini.readInteger(section, name, def.toInt());
    case D::Text:
        return ini.readString(section, name, def.toString());
    case D::Color:
        return QVariant::fromValue(ReadColor(ini, section, name, def.toUInt()));
    }
    // Reached only for a type value outside the four cases.
    return def;
}

// Example: "12" parses to 12 with either default, so it passes. "abc" gives 0 and then 1, so it
// fails. "0" gives 0 both times and passes.
bool IsInteger(const QString& text)
{
    // Two different defaults come back unless the text itself is a number.
    return IniFile::parseInteger(text, 0) == IniFile::parseInteger(text, 1);
}

} // namespace

const std::vector<SettingDescriptor>& SettingsTable::All()
{
    // A function-local static, built on the first call and kept for the program's life.
    static const std::vector<D> table = BuildTable();
    return table;
}

const SettingDescriptor& SettingsTable::Of(Setting key)
{
    // at() throws for a value beyond the index, and a value the table lacks meets a null entry, so
    // callers pass only keys that the table holds.
    return *Index().at(static_cast<size_t>(key));
}

std::optional<Setting> SettingsTable::Find(const QString& section, const QString& name)
{
    // A linear search that ignores case in both parts; the first match in table order wins, and
    // nullopt comes back when none matches.
    for (const D& d : All()) {
        if (section.compare(QLatin1String(d.section), Qt::CaseInsensitive) == 0 &&
            name.compare(QLatin1String(d.name), Qt::CaseInsensitive) == 0)
            return d.key;
    }
    return std::nullopt;
}

QString SettingsTable::Section(Setting key)
{
    return QLatin1String(Of(key).section);
}

QString SettingsTable::Name(Setting key)
{
    return QLatin1String(Of(key).name);
}

QString SettingsTable::Id(Setting key)
{
    // Example: SoundsPlay gives "Sounds/Play".
    return Section(key) + u'/' + Name(key);
}

QString SettingsTable::TypeName(SettingDescriptor::Type type)
{
    switch (type) {
    case D::Bool:
        return QStringLiteral("bool");
    case D::Int:
        return QStringLiteral("int");
    case D::Text:
        return QStringLiteral("text");
    case D::Color:
        return QStringLiteral("colour");
    }
    // Empty text for a type value outside the four cases.
    return {};
}

QVariant SettingsTable::Default(Setting key)
{
    const D& d = Of(key);
    // The table default after its rule, such as the data-folder path of a sound.
    return Resolved(d, d.fallback);
}

QVariant SettingsTable::DialogDefault(Setting key)
{
    const D& d = Of(key);
    // The dialog default wins when it is set and goes through the same rule. EmailToAddress
    // therefore reads empty in the program but shows the example address in the dialog.
    return d.dialogFallback.isValid() ? Resolved(d, d.dialogFallback) : Default(key);
}

bool SettingsTable::Flag(const IniFile& ini, Setting key)
{
    // Flag, Number, Text and Colour convert Read's result. A QVariant that does not convert gives
    // false, 0 or empty text by Qt's rules.
    return Read(ini, key).toBool();
}

int SettingsTable::Number(const IniFile& ini, Setting key)
{
    return Read(ini, key).toInt();
}

QString SettingsTable::Text(const IniFile& ini, Setting key)
{
    return Read(ini, key).toString();
}

TColor SettingsTable::Colour(const IniFile& ini, Setting key)
{
    return Read(ini, key).toUInt();
}

QVariant SettingsTable::Read(const IniFile& ini, Setting key, bool dialog)
{
    // The default is worked out before the read, even when a stored value exists, so a
    // DayOfYearToday default takes the date again on each read.
    return ReadBy(ini, Of(key), dialog ? DialogDefault(key) : Default(key));
}

void SettingsTable::Write(IniFile& ini, Setting key, const QVariant& value)
{
    // Writes by the descriptor's type after converting the QVariant. No rule is applied, so a
    // sound path is stored as given, without the data folder.
    const D& d = Of(key);
    const QString section = QLatin1String(d.section);
    const QString name = QLatin1String(d.name);
    switch (d.type) {
    case D::Bool:
        ini.writeBool(section, name, value.toBool());
        break;
    case D::Int:
        ini.writeInteger(section, name, value.toInt());
        break;
    case D::Text:
        ini.writeString(section, name, value.toString());
        break;
    case D::Color:
        WriteColor(ini, section, name, value.toUInt());
        break;
    }
}

QString SettingsTable::CheckStoredText(Setting key, const QString& text)
{
    // Empty text means the text is acceptable; otherwise the result is a message naming the
    // expected form. Text keys accept anything.
    switch (Of(key).type) {
    case D::Bool:
        return IsInteger(text) ? QString() : QStringLiteral("a bool value is a whole number (1 or 0)");
    case D::Int:
        return IsInteger(text) ? QString() : QStringLiteral("an int value is a whole number");
    case D::Color:
        // The same two-default test as IsInteger: text that FromText parses gives the same colour
        // for defaults 0 and 1.
        return Colors::FromText(text, 0) == Colors::FromText(text, 1)
                   ? QString()
                   : QStringLiteral("a colour value is hexadecimal digits (such as FF000005)");
    case D::Text:
        break;
    }
    return {};
}
