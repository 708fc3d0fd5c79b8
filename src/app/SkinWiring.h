#pragma once

#include "skins/ISkinEngine.h"
#include "skins/ISkinMenuView.h"

#include <functional>
#include <memory>
#include <QObject>
#include <QPointer>

class QAction;
class QActionGroup;
class QMessageBox;
class SkinEngine;
class SkinSelection;
class TForm1;

// Joins the skin engine and the user's skin choice to the main window: the Skins menu (the 25
// stored skins as radio entries whose data is their number, "Default Skin", "Load Skin from
// Disk", "Current Skin", the ON/OFF pair), the start-up step, the four selection boxes, and the
// settings dialog's "Enable Skin Support" (ISkinEngine). Lives as long as the window.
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

    TForm1& m_form;
    std::unique_ptr<SkinEngine> m_engine;
    std::unique_ptr<SkinSelection> m_selection;
    QActionGroup* m_storedGroup = nullptr;
    QPointer<QMessageBox> m_errorBox;
    std::function<QString(const QString&)> m_chooser;
};
