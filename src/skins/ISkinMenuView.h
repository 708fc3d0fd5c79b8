#pragma once

#include <QString>

// What the skin choice needs of the main window: the Skins menu's ticks and caption, the
// selection boxes, the file dialog, an error box and the two page browsers.
class ISkinMenuView
{
public:
    virtual ~ISkinMenuView() = default;
    // "Current Skin": "Active Skin: <name>" or "Active Skin: None".
    virtual void setCurrentSkinCaption(const QString& caption) = 0;
    // Ticks the stored skin `number` in "Load Stored Skin"; -1 ticks none.
    virtual void checkStoredSkin(int number) = 0;
    // Ticks "Skin Support ON" (true) or "Skin Support OFF".
    virtual void checkSkinSupport(bool on) = 0;
    // The city, region, map and "My Images" boxes take the skin box colours (skins on) or the
    // system's (off).
    virtual void applyBoxColours(bool skinsOn) = 0;
    // A file-open dialog for skin files in `folder`; empty when the user cancels.
    virtual QString chooseSkinFile(const QString& folder) = 0;
    virtual void showSkinError(const QString& text) = 0;
    virtual void showInConditionsBrowser(const QString& file) = 0;
    virtual void showInAlertBrowser(const QString& file) = 0;
};
