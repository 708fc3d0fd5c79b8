#pragma once

#include "config/CityListViews.h"
#include "settings_dialog/NoSettingsTargets.h"
#include "settings_dialog/SettingsModel.h"
#include "settings_dialog/SettingsSession.h"
#include "settings_dialog/SettingsTargets.h"
#include "skins/ISkinEngine.h"
#include "tray/TrayText.h"
#include "wallpaper/IWallpaperActions.h"
#include "wallpaper/IWallpaperPageView.h"

#include <functional>
#include <QDialog>
#include <QPointer>
#include <vector>

struct BoxColours;

class AlertSoundPlayer;
class ColorBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;
class TVarForm;

// The settings dialog: a tree of twelve entries on the left, the selected page on the right,
// "&Save" and "&Close" below. Created once after the main window and shown modally; each show
// loads every control from settings.ini, Save writes them all back. Controls bound to a key are
// named by it ("General/UseMetric"), so tests and the save find them the same way. Several
// controls act at once on the tray icon, popup and desklet through ISettingsTargets.
class TSettingsFrm : public QDialog, public ISettingsCityBoxes, public IWallpaperPageView
{
    Q_OBJECT

public:
    // SettingsDialogCreate: the tray icon's settings are applied once. `targets` may be null.
    explicit TSettingsFrm(ISettingsTargets* targets, QWidget* parent = nullptr);
    ~TSettingsFrm() override;

    void setSkinEngine(ISkinEngine* engine) { m_skinEngine = engine; }
    // Also runs the wallpaper's refresh of the dialog's creation.
    void setWallpaperActions(IWallpaperActions* actions);

    // Loads every page (ShowSettings) and runs the dialog modally.
    int showSettings();
    void ShowSettings();
    void SaveSettings();
    void CloseSettings();
    void SelectSettingsPage(int entry);

    SettingsSession& session() { return m_session; }
    // What the tray icon's text follows while the dialog is open.
    TrayText::SettingsDialogState trayState() const;

    // --- for tests and the screenshots ---
    static constexpr int PageCount = 12;
    static QStringList EntryNames();
    QTreeWidget* tree() const { return m_tree; }
    QStackedWidget* pages() const { return m_pages; }
    QTabWidget* trayTabs() const { return m_trayTabs; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* closeButton() const { return m_close; }
    QComboBox* cityBox() const { return m_cityBox; }
    QComboBox* alertCityBox() const { return m_alertCity; }
    QListWidget* mailStatus() const { return m_mailStatus; }
    QPlainTextEdit* enhancedText() const { return m_enhancedText; }
    QLabel* packPreview() const { return m_packPreview; }
    TVarForm* variablesWindow() const;
    // Looks up a control by its key id or object name.
    template <typename T> T* control(const QString& name) const { return findChild<T*>(name); }
    // The three sound paths held by the Sounds page.
    QString soundPath(int sound) const { return m_soundPaths[sound]; }

    // ICityBox / ISettingsCityBoxes
    void setCityItems(const QStringList& names) override;
    void selectCity(int position) override;
    int selectedCity() const override;
    QString selectedCityText() const override;
    void removeCity(int position) override;
    void setAlertCityItems(const QStringList& names) override;
    void setCityDeleted() override { m_session.markCityDeleted(); }

    // IWallpaperPageView
    Choices wallpaperChoices() const override;
    void selectWallpaperImage(const QString& name) override;
    void setUseWallpaperChecked(bool checked) override;
    void showWallpaperPreview(const QString& file) override;
    void setWallpaperProgress(int percent) override;
    void setWallpaperStatus(const QString& text) override;
    void setWallpaperBusy(bool busy) override;
    bool confirmPlainWallpaper(const QString& question) override;

protected:
    void reject() override; // Escape and the window's close button act as "&Close"
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Bind
    {
        Check,     // QCheckBox
        Index,     // QComboBox entry index
        Spin,      // QSpinBox number
        Text,      // QLineEdit text
        PortText,  // QSpinBox shown from and saved as text
        ClickList, // editable QComboBox: entry index, -1 for other text
        ListItem,  // check state of one QListWidget item
    };
    struct Binding
    {
        QString id;
        QWidget* widget;
        Bind kind;
        int item = 0;
    };

    // Page builders, in tree order.
    QWidget* buildGeneral();
    QWidget* buildSounds();
    QWidget* buildTrayIcon();
    QWidget* buildTrayClick();
    QWidget* buildToolTip();
    QWidget* buildEnhanced();
    QWidget* buildAlerts();
    QWidget* buildEmail();
    QWidget* buildCity();
    QWidget* buildUpdate();
    QWidget* buildWallpaper();
    QWidget* buildDesklet();
    QWidget* buildSkins();

    QCheckBox* check(const QString& id, const QString& caption, const QString& hint = QString());
    QSpinBox* spin(const QString& id, int low, int high, bool typeable = true);
    QComboBox* indexList(const QString& id, const QStringList& entries);
    QLineEdit* line(const QString& id);
    void skinBox(QWidget* box, bool dialogOnly = true);

    void loadControls(const SettingsValues& values);
    void storeControls(SettingsValues& values) const;

    // Handlers.
    void showPackPreview();
    void soundSelected(int sound);
    void selectSoundFile();
    void playSound();
    void saveSound();
    void resetSound();
    void transparentClicked(bool checked);
    void feelsLikeClicked(bool checked);
    void changeTrayIconStyle(const std::function<void(TrayIconStyle&)>& change);
    void pickTrayColour(bool border);
    void pickTrayFont();
    void pickTrayTextColour();
    void enhancedPairClicked(bool backgroundClicked);
    void enhancedColourChosen(TColor colour);
    void showVariables();
    void filterAlerts();
    void sendTestMail();
    void useDefaultSubjectClicked(bool checked);
    void deskletColourChosen(TColor colour);
    void skinsEnabledClicked(bool checked);
    void skinPairClicked(bool backgroundClicked);
    void skinColourChosen(TColor colour);
    void moreSkinColours();
    void resetSkinColours();
    void wallpaperButton(void (IWallpaperActions::*action)(IWallpaperPageView&));
    void ApplySkinColors();
    void ApplyDialogColors();
    void applyBoxColours(bool dialogOnly, const BoxColours& colours);
    void closeVariables();
    void finishCityChoice(bool saving);
    QString composedSubject() const;

    ISettingsTargets* m_targets;
    NoSettingsTargets m_noTargets;
    ISkinEngine* m_skinEngine = nullptr;
    IWallpaperActions* m_wallpaper = nullptr;
    SettingsSession m_session;
    SettingsValues m_values; // colours the pages change at once, and the loaded values
    std::vector<Binding> m_bindings;
    std::vector<std::pair<QWidget*, bool>> m_skinBoxes; // box, dialog only (not the pack list)
    QString m_soundPaths[SettingsModel::SoundCount];
    bool m_passwordStored = false;
    bool m_test102 = false;
    bool m_saving = false;

    QTreeWidget* m_tree = nullptr;
    QStackedWidget* m_pages = nullptr;
    QTabWidget* m_trayTabs = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
    QComboBox* m_packList = nullptr;
    QLabel* m_packPreview = nullptr;
    QLabel* m_toolTipNote = nullptr;
    void colourToolTipNote();
    QCheckBox* m_playSounds = nullptr;
    QCheckBox* m_repeatSevere = nullptr;
    QComboBox* m_soundList = nullptr;
    QLineEdit* m_soundPath = nullptr;
    QCheckBox* m_feelsLike = nullptr;
    QCheckBox* m_autoTextColour = nullptr;
    QCheckBox* m_enhBackground = nullptr;
    QCheckBox* m_enhText = nullptr;
    ColorBox* m_enhColour = nullptr;
    QPlainTextEdit* m_enhancedText = nullptr;
    QPointer<TVarForm> m_varForm;
    QComboBox* m_alertCity = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_subject = nullptr;
    QCheckBox* m_useDefault = nullptr;
    QListWidget* m_mailStatus = nullptr;
    QComboBox* m_cityBox = nullptr;
    QComboBox* m_wallpaperList = nullptr;
    QLabel* m_wallpaperPreview = nullptr;
    QProgressBar* m_wallpaperProgress = nullptr;
    QLabel* m_wallpaperStatus = nullptr;
    QList<QPushButton*> m_wallpaperButtons; // Preview, Set, Restore
    ColorBox* m_deskletColour = nullptr;
    QCheckBox* m_skinsEnabled = nullptr;
    QCheckBox* m_skinBackground = nullptr;
    QCheckBox* m_skinText = nullptr;
    ColorBox* m_skinColour = nullptr;
    AlertSoundPlayer* m_player = nullptr;
};
