#pragma once

#include <QRect>
#include <QString>

class IniFile;

// Typed access to the settings.ini keys that parts outside config/ read or write, so that each
// section and key is spelled in one place. Read at the moment of use, like every setting.
namespace AppSettings {

// [General] WeatherPack / WeatherPackExt: the condition picture set and its file extension.
QString WeatherPack();
QString WeatherPackExt();
// [General] NoAnimation: the About box appears without its fade.
bool NoAnimation();
// [General] BrowserFullScreen: the browser page maximises the window.
void SetBrowserFullScreen(bool on);
// [AutoUpdate] AutoImages: the weather image refreshes with the forecast.
void SetAutoImages(bool on);
// [Image] LastImage: the address of the image shown last.
QString LastImage();
// [Video] UserName: the account of the browser page's login (its password is a secret).
QString VideoUserName();
void SetVideoUserName(const QString& name);
// [General] ShowSpaceMessage: the quick viewer's hint about the space bar; cleared for good.
bool ShowSpaceMessage();
void HideSpaceMessage();
// [General] WindowsStart: the settings dialog's "start at log-in" box; false when not written.
bool SetStartAtLogin(bool on);
// [AutoUpdate] Frequency: the refresh interval's list position (see RefreshMinutes).
int RefreshFrequency();
// [MyImages] ImageIndex: the "My Images" entry chosen last.
int MyImageIndex();
// Kept at every pick, so a settings load (which selects it) leaves the box on the picture shown.
bool SetMyImageIndex(int index);
// [OnDownload] NoSmart: pictures are downloaded afresh, never from a cache.
bool NoSmartDownload();
// [General] AutoUpdates: the update check asks once a day by itself.
bool AutoUpdates();
// [General] AutoUpdateDay: the day of the year of the last update check, as text; `fallback`
// when none is stored.
QString AutoUpdateDay(const QString& fallback);
void SetAutoUpdateDay(const QString& day);
// [General] UpdaterProgram: the file name of the external updater in the installation folder.
QString UpdaterProgram();
// [WindowState] StartHidden / Maximize: how the main window starts.
bool StartHidden();
bool MaximizeOnStart();
// [General] ReleaseEngineAfter: seconds in the tray after which a resident that has shown web pages
// starts itself anew without the browser engine (30 when not written; 0 never).
int ReleaseEngineAfter();

// [Skins] LastSkin, Enabled, SkinDirectory: the skin choice (read at start into Options) and the
// folder the skin file dialog opens in (`fallback` when not written).
void SetLastSkin(const QString& skin);
// Only the Skins menu writes LastSkin: without it the user never chose a skin, and the skin
// follows the desktop's light or dark preference.
bool SkinChosen(const IniFile& ini);
// Removes LastSkin, so the skin follows the desktop again; false (with the reason) when
// settings.ini could not be written.
bool ForgetChosenSkin(QString* error);
void SetSkinsEnabled(bool on);
QString SkinDirectory(const QString& fallback);
void SetSkinDirectory(const QString& folder);

// [Window] Left, Top, Width, Height, State: the main window's last place.
struct WindowPlace
{
    enum State
    {
        Normal = 0,
        Minimized = 1,
        Maximized = 2
    };
    QRect rect;
    State state = Normal;
};
// The stored place; keys that are missing take their value from `fallback`.
WindowPlace ReadWindowPlace(const QRect& fallback);
// Writes the state (Normal when the window starts hidden), and the rectangle unless the window is
// maximised (its normal place stays).
void WriteWindowPlace(const WindowPlace& place);

} // namespace AppSettings
