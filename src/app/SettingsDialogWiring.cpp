/*
 * Implements the settings command and the calls the settings dialog makes through
 * ISettingsTargets. Most targets simply forward to the tray's icons, popup or desklet, or to the
 * main window's widgets. This object owns both the dialog and the wallpaper wiring.
 * OpenSettingsDialog runs the dialog first. Only after showSettings returns does it stop the
 * refresh and desklet timers, reload the settings, run an update if one is due, and restart the
 * timers with the reloaded interval.
 */
#include "app/SettingsDialogWiring.h"

#include "config/AppSettings.h"
#include "tray/QColorConversion.h"

#include "app/ImagesPageWidget.h"
#include "app/TForm1.h"
#include "app/WallpaperWiring.h"
#include "config/BoxColours.h"
#include "config/CityList.h"
#include "config/Options.h"
#include "config/Settings.h"
#include "config/SettingsStore.h"
#include "settings_dialog/TSettingsFrm.h"
#include "tray/IconSettings.h"
#include "tray/TrayIcons.h"
#include "tray/TrayPresence.h"
#include "tray/TTransFrm.h"
#include "tray/TTrayWForm.h"
#include "update/UpdateCycle.h"
#include "weather/Http.h"
#include "weather/NOAAWeather.h"

#include <QComboBox>
#include <QLabel>
#include <QTimer>

SettingsDialogWiring::SettingsDialogWiring(TForm1& form, TrayPresence& tray) : m_form(form), m_tray(tray)
{
    // The dialog receives this object as its targets. It is created here so the wallpaper wiring
    // on the next line can be built on it.
    m_dialog = std::make_unique<TSettingsFrm>(this, &m_form);
    m_wallpaper = std::make_unique<WallpaperWiring>(*m_dialog);
}

SettingsDialogWiring::~SettingsDialogWiring() = default;

void SettingsDialogWiring::OpenSettingsDialog()
{
    // A second settings command while the dialog is open only brings it forward, so the reload and
    // timer steps below never run twice for one dialog.
    if (m_dialog->isVisible()) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    // Called before showSettings, so it runs ahead of anything the dialog changes.
    SettingsStore::Instance().remember();
    m_dialog->showSettings();

    m_form.refreshTimer()->stop();
    if (TTransFrm* desklet = m_tray.desklet()) {
        desklet->clearIconCache();
        desklet->stopTimer();
    }
    // Whoever shows a setting follows SettingsStore's signals (the tray: `reloaded`).
    SettingsStore::Instance().reload(&m_form, CurrentCity.City);
    // An update runs only when the dialog reports a Save and no download is already busy, so a
    // download in flight is not started a second time.
    if (m_dialog->session().takeSaved() && !DownloadBusy())
        ManualUpdate();
    // The setting is turned into minutes, and multiplying by 60000 gives milliseconds: 30 minutes
    // becomes 1,800,000 ms.
    m_form.setRefreshInterval(RefreshMinutes(AppSettings::RefreshFrequency()) * 60000);
    m_form.refreshTimer()->start();
    if (TTransFrm* desklet = m_tray.desklet())
        desklet->startTimer();
}

TrayText::SettingsDialogState SettingsDialogWiring::trayState() const
{
    return m_dialog->trayState();
}

TrayIconStyle SettingsDialogWiring::trayIconStyle() const
{
    return m_tray.icons().style();
}

void SettingsDialogWiring::setTrayIconStyle(const TrayIconStyle& style)
{
    m_tray.icons().setStyle(style);
}

bool SettingsDialogWiring::loadTrayIconBase(const QString& path)
{
    return m_tray.icons().loadBaseIcon(path);
}

void SettingsDialogWiring::clearTrayIconBase()
{
    // Passing an empty path to loadBaseIcon is how the base icon is cleared; its result is
    // ignored.
    m_tray.icons().loadBaseIcon(QString());
}

void SettingsDialogWiring::setTrayIconText(const QString& text)
{
    m_tray.icons().setTemperatureText(text);
}

void SettingsDialogWiring::loadTrayIconSettings()
{
    LoadIconSettings(m_tray.icons());
}

void SettingsDialogWiring::refreshTrayPopup()
{
    m_tray.popup().RefreshPopup();
}

bool SettingsDialogWiring::hasDesklet() const
{
    return m_tray.desklet() != nullptr;
}

void SettingsDialogWiring::refreshDesklet()
{
    if (TTransFrm* desklet = m_tray.desklet())
        desklet->RefreshDesklet();
}

QString SettingsDialogWiring::dateLabelText() const
{
    return m_form.dateLabel()->text();
}

QStringList SettingsDialogWiring::userImageNames() const
{
    QStringList names;
    // Without an images page the list pointer is null, and the loop condition's null check then
    // yields an empty list.
    const QComboBox* list = m_form.imagesPage() ? m_form.imagesPage()->userImageList() : nullptr;
    for (int i = 0; list && i < list->count(); ++i)
        names << list->itemText(i);
    return names;
}

void SettingsDialogWiring::setAutoRefreshCheck(bool checked)
{
    m_form.setAutoRefreshCheck(checked);
}

void SettingsDialogWiring::applySkinColors()
{
    // The colours are resolved from the options on every call. The city box is always coloured;
    // the user image list is coloured only when the images page exists.
    const BoxColours colours =
        BoxColours::Resolve(Options.SkinBackgroundColor, Options.SkinTextColor, Options.AutoBoxColours);
    QList<QWidget*> boxes{m_form.cityBox()};
    if (m_form.imagesPage())
        boxes << m_form.imagesPage()->userImageList();
    for (QWidget* box : boxes)
        Colors::ApplyToBox(box, colours);
}

const TNOAAWeather* SettingsDialogWiring::weather() const
{
    // Returns the address of the shared weather record rather than a copy.
    return &WeatherRecord();
}
