#pragma once

#include <QString>

class ISkinDisplay;
class ISkinMenuView;

// The user's choice of skin: a stored skin, a skin file from disk or none, remembered in
// [Skins] of settings.ini (LastSkin, Enabled, SkinDirectory). Drives the skin engine through
// ISkinDisplay and the window through ISkinMenuView; the page colours follow the loaded skin's
// name (pages/SkinColours), and the pages are written again after a choice unless the last
// update failed (they then keep the error page). While the user has chosen no skin (no LastSkin
// stored), the windows and pages follow the desktop's light or dark preference: the default skin
// or its dark sibling (DarkPreference), changed at once when the preference changes.
class SkinSelection
{
public:
    SkinSelection(ISkinDisplay& display, ISkinMenuView& view);

    // Start-up, after the settings were read: the remembered skin, or the built-in look when
    // LastSkin names neither a file nor a stored skin. Never shows an error box.
    void ApplySkinAtStart();
    // "Load Stored Skin" entries; LastSkin keeps the previous choice when the skin cannot load.
    void SelectStoredSkin(int number);
    // "Default Skin": stored skin 13.
    void SelectDefaultSkin();
    // "Load Skin from Disk": the file dialog, then skinning on whether or not a file was picked.
    void LoadSkinFromDisk();
    // Skin support to the opposite of the engine's state, stored.
    void ToggleSkinSupport();
    // "Skin Support ON" / "Skin Support OFF": the state the entry names (an entry for the state
    // in force changes nothing).
    void SetSkinSupport(bool on);
    // The settings dialog's "Enable Skin Support" (Options.SkinsEnabled is already set): the
    // engine follows, nothing is stored.
    void SetSkinsEnabled(bool enabled);
    // The engine's skin-changed event.
    void SkinChanged(const QString& name);
    // The desktop's preference, before ApplySkinAtStart and whenever it changes.
    void SetDesktopDark(bool dark);
    bool desktopDark() const { return m_desktopDark; }

    // LastSkin as a stored skin's number, or -1 (a path, or not a number of 0-24).
    static int StoredSkinNumber(const QString& lastSkin);

private:
    // LastSkin: a skin file named by its full path, or a stored skin's number.
    void loadRemembered();
    // Skinning on or off; on loads the remembered skin when none is loaded yet.
    void switchOn(bool on);
    bool loadStored(int number, bool tellErrors);
    bool loadFile(const QString& path, bool tellErrors);
    void showCaption();
    void regeneratePages();

    ISkinDisplay& m_display;
    ISkinMenuView& m_view;
    bool m_desktopDark = false;
};
