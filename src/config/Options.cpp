/*
 * Holds the loaded options: the TOptions record, the globals beside it, and the entry points that
 * load and save them. Defaults come from the field and global tables through StartValue.
 * LoadOptions reads every keyed field and global from the settings file, pushes chosen values to a
 * view in a fixed order, and derives the icon folders and the current image URL.
 * SaveSessionSettings takes window state back from the view and writes only the values the view
 * reports. A null view is replaced by a headless one, so both run without windows.
 */
#include "config/Options.h"

#include "base/AppGlobals.h"
#include "base/TextUtils.h"
#include "config/AppSettings.h"
#include "config/BoxColours.h"
#include "config/HeadlessOptionsView.h"
#include "config/IniFile.h"
#include "config/IniValues.h"
#include "config/OptionFields.h"
#include "config/OptionsView.h"
#include "config/Settings.h"
#include "config/SettingsTable.h"

#include <QFile>

bool PlaySounds;
QString SevereWeatherSound;
QString NewWeatherSound;
QString DownloadSuccessSound;
bool ShowBalloon;
bool ShowSymbol;
bool NoSymbOver100;
bool Over100;
bool ShowFeelsLike;
bool DisableLoadScreen;
bool DelayOnStart;
QString CurrentImageUrl;

namespace {

// A value held in memory before the first load: the key's default, except that defaults made at
// load time (paths in the data folder, today's day) stay empty until then.
QVariant StartValue(Setting key)
{
    const SettingDescriptor& d = SettingsTable::Of(key);
    // Keys whose default is made at load time start as an empty string instead.
    return d.rule == SettingDescriptor::AsWritten ? d.fallback : QVariant(QString());
}

void Assign(TOptions& record, const OptionField::Member& member, const QVariant& value)
{
    // The member pointer's type picks the field type the QVariant is converted to; a value that
    // cannot convert gives a default-constructed one.
    std::visit(
        [&](auto pointer) {
            using Field = std::remove_reference_t<decltype(record.*pointer)>;
            record.*pointer = value.value<Field>();
        },
        member);
}

void Assign(const SettingGlobal& global, const QVariant& value)
{
    std::visit([&](auto pointer) { *pointer = value.value<std::remove_pointer_t<decltype(pointer)>>(); },
               global.target);
}

} // namespace

// Only keyed fields are set; fields made from other values keep their initialisers.
TOptions::TOptions()
{
    for (const OptionField& f : OptionFields()) {
        if (f.key)
            Assign(*this, f.member, StartValue(*f.key));
    }
}

// Defined before the initialiser below, which calls ResetOptions during start-up and depends on
// this file's objects starting in the order they are defined.
TOptions Options;

namespace {
// The globals beside the record start at their defaults too.
const bool kGlobalsAtDefaults = (ResetOptions(), true);
} // namespace

QStringList DefaultEnhancedTrayLines()
{
    return {QStringLiteral("Now in [dnam] [sum],"),
            QStringLiteral("[tmp][deg][ut] Winds: [windt], [winds][us]"),
            QStringLiteral("Humidity is [hmid]%"), QStringLiteral("Pressure [barr] [ur]. and [bard]")};
}

int RefreshMinutes(int frequency)
{
    // 0 gives 5 minutes, 9 gives 50, 10 gives 60 and 11 gives 120; negative values and 12 or more
    // fall back to 5.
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
    for (const SettingGlobal& g : LoadedSettingGlobals())
        Assign(g, StartValue(g.key));
    CurrentImageUrl.clear();
}

namespace {

// Lines of EnhancedTray.ini (CR LF or LF); the last line break ends the last line.
QStringList readTextLines(const QString& path, bool* exists)
{
    QFile file(path);
    *exists = file.exists();
    // exists reports presence only; a file that exists but cannot be opened gives no lines.
    if (!*exists || !file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // CRLF is replaced before lone CR, so "a\r\nb\rc" gives a, b, c; in the other order CRLF would
    // count as two breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // Only one trailing empty line goes: "a\n\n" gives "a" and "".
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
    // Lives for this call only and stands in when view is null.
    HeadlessOptionsView none;
    IOptionsView& v = view ? *view : none;
    // Read only: loading never writes the file.
    const IniFile ini(Settings::FilePath());
    const QString data = DataFolder();
    using S = Setting;
    using T = SettingsTable;

    for (const OptionField& f : OptionFields()) {
        if (f.key)
            Assign(Options, f.member, T::Read(ini, *f.key));
    }
    for (const SettingGlobal& g : LoadedSettingGlobals())
        Assign(g, T::Read(ini, g.key));

    // What the load applies to the windows, in the order the windows expect it.
    v.setQuickViewOnTop(Options.QuickViewOnTop);
    v.setImageViewChecks(T::Flag(ini, S::ImageScroll), T::Flag(ini, S::ImageStretch),
                         T::Flag(ini, S::ImageProportional));
    // Minutes to milliseconds: frequency 3 gives 20 minutes, 1 200 000 ms.
    v.setRefreshInterval(RefreshMinutes(T::Number(ini, S::Frequency)) * 60000);
    v.setBrowserFullScreenCheck(T::Flag(ini, S::BrowserFullScreen));

    bool exists = false;
    const QStringList lines = readTextLines(data + QStringLiteral("EnhancedTray.ini"), &exists);
    // An existing file replaces the defaults even when it holds no lines.
    Options.EnhancedTrayLines = exists ? lines : DefaultEnhancedTrayLines();

    // A weather pack named Classic gives the data folder plus "Html/images/conditions/Classic/".
    Options.PopupIconFolder =
        data + QStringLiteral("Html/images/conditions/") + T::Text(ini, S::WeatherPack) + u'/';
    Options.DeskletIconFolder = Options.PopupIconFolder;

    v.setAutoRefreshCheck(Options.AutoImages);
    v.setConditionsIconVisible(Options.ShowConditionsIcon);
    v.selectUserImage(T::Number(ini, S::MyImageIndex));

    // The current picture: a city's own radar image takes the place of the last image, and a
    // file without one keeps the picture shown.
    if (ini.valueExists(T::Section(S::LastImage), T::Name(S::LastImage)))
        CurrentImageUrl = T::Text(ini, S::LastImage);
    // The city's name is the caption unless the city has both a radar URL and an image name.
    v.setMapCaption(cityName);
    if (!Options.CityRadar.isEmpty() && !Options.CityImageName.isEmpty()) {
        v.setMapCaption(Options.CityImageName);
        CurrentImageUrl = Options.CityRadar;
    }
    Options.SkinChosen = AppSettings::SkinChosen(ini);
    Options.AutoBoxColours = BoxColours::StoredAutomatic(ini);
}

bool SaveSessionSettings(IOptionsView* view)
{
    HeadlessOptionsView none;
    IOptionsView& v = view ? *view : none;
    // Timers stop before the window state is read.
    v.stopRefreshTimers();
    // The file is read again from disk, so only the keys written below change and the rest stay as
    // stored.
    IniFile ini(Settings::FilePath());
    using S = Setting;
    // Writes only when the optional holds a value, so a headless save keeps the stored value.
    auto writeIfKnown = [&ini](Setting key, const auto& value) {
        if (value)
            SettingsTable::Write(ini, key, *value);
    };
    writeIfKnown(S::ImageScroll, v.scrollChecked());
    writeIfKnown(S::ImageStretch, v.stretchChecked());
    writeIfKnown(S::ImageProportional, v.proportionalChecked());
    SettingsTable::Write(ini, S::SoundsPlay, PlaySounds);
    writeIfKnown(S::MaximizeOnStart, v.isMaximized());
    // Indices are always written, falling back to the loaded values.
    SettingsTable::Write(ini, S::LastRegionIdx, v.selectedRegionIdx().value_or(Options.LastRegionIdx));
    SettingsTable::Write(ini, S::LastMapIdx, v.selectedMapIdx().value_or(Options.LastMapIdx));
    // The image keys are saved only while there is a current image URL.
    if (!CurrentImageUrl.isEmpty()) {
        writeIfKnown(S::MyImageIndex, v.userImageIndex());
        SettingsTable::Write(ini, S::LastImage, CurrentImageUrl);
        writeIfKnown(S::LastCaption, v.imageCaption());
    }
    // Values equal to the stored ones do not mark the file, so an unchanged session writes
    // nothing.
    return ini.updateFile();
}
