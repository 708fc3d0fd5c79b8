/*
 * Turns the user's skin choices into calls on the skin engine (ISkinDisplay) and the window
 * (ISkinMenuView), and keeps them in Options and AppSettings. Every load ends in loadFile, which
 * reads the file with SkinFile::Read and hands the skin to the engine. loadStored and
 * loadRemembered first turn a stored number, or the remembered LastSkin, into a path. After a
 * change, showCaption rebuilds the caption from the engine's state, and regeneratePages writes the
 * pages again. m_desktopDark, set through SetDesktopDark, picks the skin only while
 * Options.SkinChosen is false.
 */
#include "skins/SkinSelection.h"

#include "base/ErrorLog.h"
#include "config/AppSettings.h"
#include "config/Options.h"
#include "pages/CurrentPages.h"
#include "pages/SkinColours.h"
#include "pages/UpdateFiles.h"
#include "skins/DarkPreference.h"
#include "skins/ISkinDisplay.h"
#include "skins/ISkinMenuView.h"
#include "skins/StoredSkins.h"
#include "update/CurrentAlertBanner.h"
#include "update/WeatherSession.h"

#include <QFileInfo>

namespace {

// Only ASCII digits pass, so signs, spaces and a leading "+" that toInt would accept are refused,
// and an empty string is false; "07" passes.
bool isDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

SkinSelection::SkinSelection(ISkinDisplay& display, ISkinMenuView& view) : m_display(display), m_view(view) {}

// "13" gives 13; "25" gives -1 because Count is 25; "-1" fails isDigits; "99999999999" overflows
// int, so toInt leaves ok false and the result is -1.
int SkinSelection::StoredSkinNumber(const QString& lastSkin)
{
    if (!isDigits(lastSkin))
        return -1;
    bool ok = false;
    const int number = lastSkin.toInt(&ok); // too many digits: not ok
    return ok && number < StoredSkins::Count ? number : -1;
}

// Both branches set the engine, the menu check and the box colours to the same state, then the
// caption. With skins off, loadRemembered is not called, so no skin is loaded until
// switchOn(true).
void SkinSelection::ApplySkinAtStart()
{
    if (!Options.SkinsEnabled) {
        m_display.setSkinning(false);
        m_view.checkSkinSupport(false);
        m_view.applyBoxColours(false);
        showCaption();
        return;
    }
    loadRemembered();
    m_display.setSkinning(true);
    m_view.checkSkinSupport(true);
    m_view.applyBoxColours(true);
    showCaption();
}

void SkinSelection::loadRemembered()
{
    // With no stored choice, the desktop preference picks the stored number. Load errors are only
    // logged, because tellErrors is false.
    if (!Options.SkinChosen) {
        const int number = DarkPreference::SkinFor(m_desktopDark);
        if (loadStored(number, false))
            m_view.checkStoredSkin(number);
        return;
    }
    const QString last = Options.LastSkin;
    // An absolute path to an existing file wins, else a valid stored number. When neither applies,
    // nothing is loaded and the engine keeps whatever it had.
    const int number = StoredSkinNumber(last);
    // A relative path would depend on the folder the program was started from: only a full
    // path names a file.
    if (QFileInfo(last).isAbsolute() && QFileInfo(last).isFile())
        loadFile(last, false);
    else if (number >= 0 && loadStored(number, false))
        m_view.checkStoredSkin(number);
}

// The skin is loaded before setSkinning, so the engine turns on with a skin already in place.
void SkinSelection::switchOn(bool on)
{
    // A start with skins off loaded none: the first switch on loads the remembered one. A skin
    // that follows the desktop may be the wrong one by now.
    if (on && (m_display.skinName().isEmpty() || !Options.SkinChosen))
        loadRemembered();
    m_display.setSkinning(on);
}

void SkinSelection::SelectStoredSkin(int number)
{
    if (!loadStored(number, true))
        return;
    // LastSkin and SkinChosen change only after a successful load, so a failed load leaves the
    // previous choice stored.
    Options.LastSkin = QString::number(number);
    Options.SkinChosen = true;
    AppSettings::SetLastSkin(Options.LastSkin);
    m_view.checkStoredSkin(number);
    regeneratePages();
}

void SkinSelection::SelectDefaultSkin()
{
    SelectStoredSkin(StoredSkins::DefaultNumber);
}

// An empty path means the dialog was cancelled. The absolute path is stored so that
// loadRemembered's isAbsolute check accepts it at the next start. checkStoredSkin(-1) clears the
// stored-skin check. Pages are not written again here.
void SkinSelection::LoadSkinFromDisk()
{
    const QString folder = AppSettings::SkinDirectory(StoredSkins::UserFolder());
    const QString path = m_view.chooseSkinFile(folder);
    if (!path.isEmpty() && loadFile(path, true)) {
        const QFileInfo info(path);
        Options.LastSkin = info.absoluteFilePath();
        Options.SkinChosen = true;
        AppSettings::SetLastSkin(Options.LastSkin);
        AppSettings::SetSkinDirectory(info.absolutePath() + u'/');
        m_view.checkStoredSkin(-1);
    }
    // Skins come on for the windows; SkinsEnabled, and so the page colours, wait for the
    // user's own switch.
    if (!m_display.skinning()) {
        switchOn(true);
        m_view.checkSkinSupport(true);
        showCaption();
    }
}

// Unlike SetSkinsEnabled, this also stores the state in Options and the settings and writes the
// pages again.
void SkinSelection::ToggleSkinSupport()
{
    const bool on = !m_display.skinning();
    switchOn(on);
    m_view.checkSkinSupport(on);
    Options.SkinsEnabled = on;
    AppSettings::SetSkinsEnabled(on);
    m_view.applyBoxColours(on);
    showCaption();
    regeneratePages();
}

// When the state is unchanged, the menu check is still set from the engine, so it matches the
// state in force.
void SkinSelection::SetSkinSupport(bool on)
{
    if (on == m_display.skinning()) {
        m_view.checkSkinSupport(on);
        return;
    }
    ToggleSkinSupport();
}

void SkinSelection::SetSkinsEnabled(bool enabled)
{
    switchOn(enabled);
    m_view.checkSkinSupport(enabled);
    m_view.applyBoxColours(enabled);
    showCaption();
}

void SkinSelection::SkinChanged(const QString& name)
{
    SetActiveSkinName(name);
    showCaption();
}

void SkinSelection::SetDesktopDark(bool dark)
{
    // An unchanged preference returns early, so the skin is not reloaded.
    if (dark == m_desktopDark)
        return;
    m_desktopDark = dark;
    // A chosen skin stays whatever the desktop does; with skins off the engine loads nothing.
    if (Options.SkinChosen || !m_display.skinning())
        return;
    loadRemembered();
    regeneratePages();
}

// A number outside 0-24 gives an empty path and false, with nothing logged or shown.
bool SkinSelection::loadStored(int number, bool tellErrors)
{
    const QString path = StoredSkins::FilePath(number);
    if (path.isEmpty())
        return false;
    return loadFile(path, tellErrors);
}

// The reader's errors, one per line, go to the engine through a pointer. Whatever the string holds
// after the call is what gets logged, and shown when tellErrors is set.
bool SkinSelection::loadFile(const QString& path, bool tellErrors)
{
    const SkinReading reading = SkinFile::Read(path);
    QString error = reading.errors.join(u'\n');
    if (reading.skin && m_display.loadSkin(*reading.skin, &error))
        return true;
    LogLine(QStringLiteral("SKIN NOT LOADED: ") + error);
    if (tellErrors)
        m_view.showSkinError(QStringLiteral("The skin cannot be loaded.\n\n") + error);
    return false;
}

void SkinSelection::showCaption()
{
    // The caption reads "None" while skinning is off or the engine reports no name.
    const QString name = m_display.skinName();
    m_view.setCurrentSkinCaption(QStringLiteral("Active Skin: ") +
                                 (m_display.skinning() && !name.isEmpty() ? name : QStringLiteral("None")));
}

void SkinSelection::regeneratePages()
{
    // After a failed update the pages keep the error page. The alert browser shows the alert file
    // only when one exists and AlertPower is on, and otherwise shows the no-alerts page.
    if (WeatherSession::Instance().lastUpdateFailed())
        return;
    const AlertBanner alert = CurrentAlertBanner();
    RefillTemplatePages(alert);
    m_view.showInConditionsBrowser(UpdateFiles::ConditionsPage());
    m_view.showInAlertBrowser(!alert.alertFilePath.isEmpty() && Options.AlertPower
                                  ? alert.alertFilePath
                                  : UpdateFiles::NoAlertsPage());
}
