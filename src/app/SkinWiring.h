#pragma once

#include "skins/ISkinEngine.h"
#include "skins/ISkinMenuView.h"

#include <functional>
#include <memory>
#include <optional>
#include <QDBusConnection>
#include <QObject>
#include <QPointer>

class QAction;
class QActionGroup;
class ColorSchemePortal;
class QMessageBox;
class SkinEngine;
class SkinSelection;
class TForm1;

// Joins the skin engine and the user's skin choice to the main window: the Skins menu (the 25
// stored skins as radio entries whose data is their number, "Default Skin", "Load Skin from
// Disk", "Current Skin", the ON/OFF pair), the start-up step, the four selection boxes, and the
// settings dialog's "Enable Skin Support" (ISkinEngine), and the desktop's light or dark
// preference (the settings portal, else the palette the desktop gave the program), which a
// user who chose no skin follows. Lives as long as the window.
class SkinWiring : public QObject, public ISkinMenuView, public ISkinEngine
{
    Q_OBJECT

public:
    explicit SkinWiring(TForm1& form, QObject* parent = nullptr);
    ~SkinWiring() override;

    SkinEngine& engine() { return *m_engine; }
    SkinSelection& selection() { return *m_selection; }
    QAction* storedSkinEntry(int number) const;
    // The last skin error box (non-modal), for tests.
    QMessageBox* errorBox() const;
    // Replaces the file dialog of "Load Skin from Disk" (tests).
    void setFileChooser(std::function<QString(const QString&)> chooser) { m_chooser = std::move(chooser); }
    // Follows the settings portal on `bus` from now on (the session bus from the start; tests
    // pass a private one with a stand-in portal): reads it once, then follows its changes.
    void followDesktop(const QDBusConnection& bus);

    // ISkinMenuView
    void setCurrentSkinCaption(const QString& caption) override;
    void checkStoredSkin(int number) override;
    void checkSkinSupport(bool on) override;
    void applyBoxColours(bool skinsOn) override;
    QString chooseSkinFile(const QString& folder) override;
    void showSkinError(const QString& text) override;
    void showInConditionsBrowser(const QString& file) override;
    void showInAlertBrowser(const QString& file) override;

    // ISkinEngine (the settings dialog)
    void setSkinsEnabled(bool enabled) override;

private:
    void buildStoredSkinsMenu();
    void desktopSchemeIs(std::optional<unsigned> scheme);
    // The page shown for a page not made yet takes the generated pages' colours.
    void showPageLook();

    TForm1& m_form;
    std::unique_ptr<SkinEngine> m_engine;
    std::unique_ptr<SkinSelection> m_selection;
    QActionGroup* m_storedGroup = nullptr;
    QPointer<QMessageBox> m_errorBox;
    std::function<QString(const QString&)> m_chooser;
    std::unique_ptr<ColorSchemePortal> m_portal;
    // The desktop palette's window lightness, taken before any skin touched the palette.
    int m_paletteLightness = 255;
};
