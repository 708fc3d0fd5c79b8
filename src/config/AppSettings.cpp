#include "config/AppSettings.h"

#include "config/IniFile.h"
#include "config/Settings.h"

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kWindow = QStringLiteral("Window");
const QString kWindowState = QStringLiteral("WindowState");
const QString kSkins = QStringLiteral("Skins");

} // namespace

namespace AppSettings {

QString WeatherPack()
{
    return ReadSettingString(kGeneral, QStringLiteral("WeatherPack"), QStringLiteral("noaa"));
}

QString WeatherPackExt()
{
    return ReadSettingString(kGeneral, QStringLiteral("WeatherPackExt"), QStringLiteral(".png"));
}

bool NoAnimation()
{
    return ReadSettingBool(kGeneral, QStringLiteral("NoAnimation"), false);
}

bool AutoUpdates()
{
    return ReadSettingBool(kGeneral, QStringLiteral("AutoUpdates"), false);
}

QString AutoUpdateDay(const QString& fallback)
{
    return ReadSettingString(kGeneral, QStringLiteral("AutoUpdateDay"), fallback);
}

void SetAutoUpdateDay(const QString& day)
{
    WriteSettingString(kGeneral, QStringLiteral("AutoUpdateDay"), day);
}

QString UpdaterProgram()
{
    return ReadSettingString(kGeneral, QStringLiteral("UpdaterProgram"), QStringLiteral("nimbora-updater"));
}

void SetBrowserFullScreen(bool on)
{
    WriteSettingBool(kGeneral, QStringLiteral("BrowserFullScreen"), on);
}

void SetLastSkin(const QString& skin)
{
    WriteSettingString(kSkins, QStringLiteral("LastSkin"), skin);
}

void SetSkinsEnabled(bool on)
{
    WriteSettingBool(kSkins, QStringLiteral("Enabled"), on);
}

QString SkinDirectory(const QString& fallback)
{
    return ReadSettingString(kSkins, QStringLiteral("SkinDirectory"), fallback);
}

void SetSkinDirectory(const QString& folder)
{
    WriteSettingString(kSkins, QStringLiteral("SkinDirectory"), folder);
}

void SetAutoImages(bool on)
{
    WriteSettingBool(QStringLiteral("AutoUpdate"), QStringLiteral("AutoImages"), on);
}

QString LastImage()
{
    return ReadSettingString(QStringLiteral("Image"), QStringLiteral("LastImage"), QString());
}

QString VideoUserName()
{
    return ReadSettingString(QStringLiteral("Video"), QStringLiteral("UserName"), QString());
}

void SetVideoUserName(const QString& name)
{
    WriteSettingString(QStringLiteral("Video"), QStringLiteral("UserName"), name);
}

bool ShowSpaceMessage()
{
    return ReadSettingBool(kGeneral, QStringLiteral("ShowSpaceMessage"), true);
}

void HideSpaceMessage()
{
    WriteSettingBool(kGeneral, QStringLiteral("ShowSpaceMessage"), false);
}

bool SetStartAtLogin(bool on)
{
    return WriteSettingBool(kGeneral, QStringLiteral("WindowsStart"), on);
}

int RefreshFrequency()
{
    return ReadSettingInt(QStringLiteral("AutoUpdate"), QStringLiteral("Frequency"), 0);
}

int MyImageIndex()
{
    return ReadSettingInt(QStringLiteral("MyImages"), QStringLiteral("ImageIndex"), 0);
}

bool SetMyImageIndex(int index)
{
    return WriteSettingInt(QStringLiteral("MyImages"), QStringLiteral("ImageIndex"), index);
}

bool NoSmartDownload()
{
    return ReadSettingBool(QStringLiteral("OnDownload"), QStringLiteral("NoSmart"), true);
}

bool StartHidden()
{
    return ReadSettingBool(kWindowState, QStringLiteral("StartHidden"), false);
}

int ReleaseEngineAfter()
{
    return qMax(0, ReadSettingInt(kGeneral, QStringLiteral("ReleaseEngineAfter"), 30));
}

bool MaximizeOnStart()
{
    return ReadSettingBool(kWindowState, QStringLiteral("Maximize"), false);
}

WindowPlace ReadWindowPlace(const QRect& fallback)
{
    const IniFile ini(Settings::FilePath());
    WindowPlace place;
    place.rect = QRect(ini.readInteger(kWindow, QStringLiteral("Left"), fallback.x()),
                       ini.readInteger(kWindow, QStringLiteral("Top"), fallback.y()),
                       ini.readInteger(kWindow, QStringLiteral("Width"), fallback.width()),
                       ini.readInteger(kWindow, QStringLiteral("Height"), fallback.height()));
    const int state = ini.readInteger(kWindow, QStringLiteral("State"), WindowPlace::Normal);
    place.state = state == WindowPlace::Minimized || state == WindowPlace::Maximized
                      ? static_cast<WindowPlace::State>(state)
                      : WindowPlace::Normal;
    return place;
}

void WriteWindowPlace(const WindowPlace& place)
{
    IniFile ini(Settings::FilePath());
    if (place.state != WindowPlace::Maximized) {
        ini.writeInteger(kWindow, QStringLiteral("Left"), place.rect.x());
        ini.writeInteger(kWindow, QStringLiteral("Top"), place.rect.y());
        ini.writeInteger(kWindow, QStringLiteral("Width"), place.rect.width());
        ini.writeInteger(kWindow, QStringLiteral("Height"), place.rect.height());
    }
    // A window that starts hidden comes back in its normal state when shown.
    const bool startHidden = ini.readBool(kWindowState, QStringLiteral("StartHidden"), false);
    ini.writeInteger(kWindow, QStringLiteral("State"), startHidden ? WindowPlace::Normal : place.state);
    ini.updateFile();
}

} // namespace AppSettings
