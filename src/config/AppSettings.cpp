/*
 * Named accessors over the settings table. Most read or write one Setting through Settings::Text,
 * Flag or Number and their setters, leaving type and default handling to Settings. A few open the
 * settings file directly through IniFile: AutoUpdateDay and SkinDirectory return the caller's
 * fallback when the key is absent, and ForgetChosenSkin deletes the LastSkin key. The window place
 * is kept as five integers in the Window section, read with per-key fallbacks and written in one
 * updateFile.
 */
#include "config/AppSettings.h"

#include "config/IniFile.h"
#include "config/Settings.h"
#include "config/SettingsTable.h"

namespace {

// The main window's place: five keys written and read together, only here.
const QString kWindow = QStringLiteral("Window");

} // namespace

namespace AppSettings {

using S = Setting;

QString WeatherPack()
{
    return Settings::Text(S::WeatherPack);
}

QString WeatherPackExt()
{
    return Settings::Text(S::WeatherPackExt);
}

bool NoAnimation()
{
    return Settings::Flag(S::NoAnimation);
}

bool AutoUpdates()
{
    return Settings::Flag(S::AutoUpdates);
}

QString AutoUpdateDay(const QString& fallback)
{
    // Presence is checked in the file itself, so only a key absent there yields the fallback; a
    // stored empty value still goes through Settings::Text.
    const IniFile ini(Settings::FilePath());
    if (!ini.valueExists(SettingsTable::Section(S::AutoUpdateDay), SettingsTable::Name(S::AutoUpdateDay)))
        return fallback;
    return Settings::Text(S::AutoUpdateDay);
}

void SetAutoUpdateDay(const QString& day)
{
    Settings::SetText(S::AutoUpdateDay, day);
}

QString UpdaterProgram()
{
    return Settings::Text(S::UpdaterProgram);
}

void SetBrowserFullScreen(bool on)
{
    Settings::SetFlag(S::BrowserFullScreen, on);
}

void SetLastSkin(const QString& skin)
{
    Settings::SetText(S::LastSkin, skin);
}

bool SkinChosen(const IniFile& ini)
{
    // Tests an IniFile the caller opened; ForgetChosenSkin reuses the same object for the delete
    // that follows.
    return ini.valueExists(SettingsTable::Section(S::LastSkin), SettingsTable::Name(S::LastSkin));
}

bool ForgetChosenSkin(QString* error)
{
    IniFile ini(Settings::FilePath());
    // No stored skin is already the wanted state, so this counts as success without writing.
    if (!SkinChosen(ini))
        return true;
    ini.deleteKey(SettingsTable::Section(S::LastSkin), SettingsTable::Name(S::LastSkin));
    if (ini.updateFile())
        return true;
    *error = ini.errorString();
    return false;
}

void SetSkinsEnabled(bool on)
{
    Settings::SetFlag(S::SkinsEnabled, on);
}

QString SkinDirectory(const QString& fallback)
{
    const IniFile ini(Settings::FilePath());
    if (!ini.valueExists(SettingsTable::Section(S::SkinDirectory), SettingsTable::Name(S::SkinDirectory)))
        return fallback;
    return Settings::Text(S::SkinDirectory);
}

void SetSkinDirectory(const QString& folder)
{
    Settings::SetText(S::SkinDirectory, folder);
}

void SetAutoImages(bool on)
{
    Settings::SetFlag(S::AutoImages, on);
}

QString LastImage()
{
    return Settings::Text(S::LastImage);
}

QString VideoUserName()
{
    return Settings::Text(S::VideoUserName);
}

void SetVideoUserName(const QString& name)
{
    Settings::SetText(S::VideoUserName, name);
}

bool ShowSpaceMessage()
{
    return Settings::Flag(S::ShowSpaceMessage);
}

void HideSpaceMessage()
{
    Settings::SetFlag(S::ShowSpaceMessage, false);
}

bool SetStartAtLogin(bool on)
{
    return Settings::SetFlag(S::WindowsStart, on);
}

int RefreshFrequency()
{
    return Settings::Number(S::Frequency);
}

int MyImageIndex()
{
    return Settings::Number(S::MyImageIndex);
}

bool SetMyImageIndex(int index)
{
    return Settings::SetNumber(S::MyImageIndex, index);
}

bool NoSmartDownload()
{
    return Settings::Flag(S::NoSmart);
}

bool StartHidden()
{
    return Settings::Flag(S::WindowStartHidden);
}

int ReleaseEngineAfter()
{
    // A negative stored value reads as 0.
    return qMax(0, Settings::Number(S::ReleaseEngineAfter));
}

bool MaximizeOnStart()
{
    return Settings::Flag(S::MaximizeOnStart);
}

WindowPlace ReadWindowPlace(const QRect& fallback)
{
    const IniFile ini(Settings::FilePath());
    WindowPlace place;
    // Each value falls back on its own, so a file holding only Left and Top keeps the fallback
    // width and height.
    place.rect = QRect(ini.readInteger(kWindow, QStringLiteral("Left"), fallback.x()),
                       ini.readInteger(kWindow, QStringLiteral("Top"), fallback.y()),
                       ini.readInteger(kWindow, QStringLiteral("Width"), fallback.width()),
                       ini.readInteger(kWindow, QStringLiteral("Height"), fallback.height()));
    const int state = ini.readInteger(kWindow, QStringLiteral("State"), WindowPlace::Normal);
    // Only the Minimized and Maximized values are accepted; any other stored number, such as 7,
    // reads as Normal.
    place.state = state == WindowPlace::Minimized || state == WindowPlace::Maximized
                      ? static_cast<WindowPlace::State>(state)
                      : WindowPlace::Normal;
    return place;
}

void WriteWindowPlace(const WindowPlace& place)
{
    IniFile ini(Settings::FilePath());
    // A maximized window leaves the stored rectangle alone, so the last non-maximized rectangle
    // stays in the file.
    if (place.state != WindowPlace::Maximized) {
        ini.writeInteger(kWindow, QStringLiteral("Left"), place.rect.x());
        ini.writeInteger(kWindow, QStringLiteral("Top"), place.rect.y());
        ini.writeInteger(kWindow, QStringLiteral("Width"), place.rect.width());
        ini.writeInteger(kWindow, QStringLiteral("Height"), place.rect.height());
    }
    // A window that starts hidden comes back in its normal state when shown.
    const bool startHidden = SettingsTable::Flag(ini, S::WindowStartHidden);
    ini.writeInteger(kWindow, QStringLiteral("State"), startHidden ? WindowPlace::Normal : place.state);
    // Every Window key written above reaches the file in this single update.
    ini.updateFile();
}

} // namespace AppSettings
