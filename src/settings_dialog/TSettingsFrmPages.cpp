// The twelve pages of the settings dialog and their handlers.
#include "settings_dialog/TSettingsFrm.h"

#include "tray/QColorConversion.h"

#include "alerts/AlertSoundPlayer.h"
#include "alerts/EmailAlert.h"
#include "alerts/MailOutcomeBox.h"
#include "alerts/SecretSetting.h"
#include "alerts/TAlertTextFrm.h"
#include "base/AppGlobals.h"
#include "base/PlainMessageBox.h"
#include "config/CityList.h"
#include "config/Options.h"
#include "config/Settings.h"
#include "config/SettingsTable.h"
#include "settings_dialog/ColorBox.h"
#include "settings_dialog/WeatherPacks.h"
#include "tray/ConditionPictures.h"
#include "tray/TrayActions.h"
#include "tray/TrayText.h"
#include "tray/TVarForm.h"
#include "weather/NOAAWeather.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A page: one group box with the page's caption over the whole page.
QWidget* groupPage(const QString& caption, QGroupBox** group)
{
    // Builds a page whose only child is a group box, so the page's caption sits in the box's
    // title. Zero margins let the box fill the stacked page edge to edge. The caller gets the
    // group through the out-parameter and must give it a layout. Both the box and the layout
    // belong to the page and are freed with it.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    *group = new QGroupBox(caption, page);
    layout->addWidget(*group);
    return page;
}

// Long notes wrap, so they grow taller instead of widening the dialog to fit one line.
QLabel* wrapped(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

} // namespace

// ---------------------------------------------------------------- control helpers

QCheckBox* TSettingsFrm::check(const QString& id, const QString& caption, const QString& hint)
{
    // Every bound control is named by its key id. That way control<T>(id) and the binding loops in
    // loadControls and storeControls reach the same widget. The Bind::Check entry is what makes
    // this box loaded and saved. An empty hint leaves the box without a tooltip.
    auto* box = new QCheckBox(caption);
    box->setObjectName(id);
    box->setToolTip(hint);
    m_bindings.push_back({id, box, Bind::Check});
    return box;
}

// Builds a number box bound as Bind::Spin under its key. The range limits both the arrows and
// typed input, so a value outside low..high can never be stored.
QSpinBox* TSettingsFrm::spin(const QString& id, int low, int high, bool typeable)
{
    auto* box = new QSpinBox;
    box->setObjectName(id);
    box->setRange(low, high);
    // Text that is not a number never gets in: the box keeps its last valid value.
    box->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    // With typeable false, the value can only be changed by stepping with the arrows or keys. Each
    // value then stays inside the range, for example 0..255 for the translucency boxes.
    if (!typeable) {
        // Read-only text, but the arrows still step the value.
        if (auto* edit = box->findChild<QLineEdit*>())
            edit->setReadOnly(true);
    }
    // The spin box is also registered with skinBox as a dialog box, so ApplyDialogColors and
    // ApplySkinColors both recolour it.
    m_bindings.push_back({id, box, Bind::Spin});
    skinBox(box);
    return box;
}

// The saved value is the entry's position in the list. Reordering `entries` would therefore map
// saved numbers onto different entries.
QComboBox* TSettingsFrm::indexList(const QString& id, const QStringList& entries)
{
    auto* box = new QComboBox;
    box->setObjectName(id);
    box->addItems(entries);
    m_bindings.push_back({id, box, Bind::Index});
    skinBox(box);
    return box;
}

// Builds a plain text field bound as Bind::Text under its key. Its whole text is loaded and
// stored, and it is coloured with the other dialog boxes.
QLineEdit* TSettingsFrm::line(const QString& id)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(id);
    m_bindings.push_back({id, edit, Bind::Text});
    skinBox(edit);
    return edit;
}

// Records a widget for applyBoxColours. dialogOnly false marks a box that follows the skin colours
// only. ApplyDialogColors skips such boxes; ApplySkinColors recolours every recorded box.
void TSettingsFrm::skinBox(QWidget* box, bool dialogOnly)
{
    m_skinBoxes.emplace_back(box, dialogOnly);
}

// ---------------------------------------------------------------- General

QWidget* TSettingsFrm::buildGeneral()
{
    // Builds the General page: a column of bound option check boxes, then the weather pack chooser
    // with its preview below it.
    QGroupBox* group = nullptr;
    QWidget* page = groupPage(QStringLiteral("Options"), &group);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(
        check(SettingsTable::Id(Setting::UseMetric), QStringLiteral("Use Metric Measurements")));
    layout->addWidget(check(SettingsTable::Id(Setting::WindowStartHidden),
                            QStringLiteral("Start Minimized to Task Tray"),
                            QStringLiteral("Program will start minimized to Task Tray hidden")));
    layout->addWidget(check(SettingsTable::Id(Setting::WindowsStart),
                            QStringLiteral("Start Nimbora when I log in"),
                            QStringLiteral("Nimbora will start when you log in")));
    layout->addWidget(check(SettingsTable::Id(Setting::AutoUpdates),
                            QStringLiteral("Automatic Program Updates On"),
                            QStringLiteral("Will notify you when a new version of Nimbora is Available.")));
    layout->addWidget(check(SettingsTable::Id(Setting::GeneralDelayOnStart),
                            QStringLiteral("10 sec. Startup Delay Loading Weather")));
    layout->addWidget(check(SettingsTable::Id(Setting::GeneralDisableLoadScreen),
                            QStringLiteral("Disable Loading Screen")));
    layout->addWidget(check(SettingsTable::Id(Setting::NoAnimation), QStringLiteral("No animated windows")));
    layout->addWidget(check(SettingsTable::Id(Setting::QuickViewOnTop),
                            QStringLiteral("Quick Image Viewer - Always \"Stay on Top\" of other windows.")));
    // The pack list carries its key as object name, so control<QComboBox>(id) finds it. It is not
    // pushed into m_bindings here, unlike the boxes made by check().
    auto* packRow = new QHBoxLayout;
    auto* packLabel = new QLabel(QStringLiteral("Select Weather Image Pack"));
    m_packList = new QComboBox;
    m_packList->setObjectName(SettingsTable::Id(Setting::WeatherPack));
    packLabel->setBuddy(m_packList);
    // Registered with dialogOnly false, so the pack list changes colour only through
    // ApplySkinColors and keeps its look when ApplyDialogColors runs.
    skinBox(m_packList, false);
    packRow->addWidget(packLabel);
    packRow->addWidget(m_packList, 1);
    layout->addLayout(packRow);
    m_packPreview = new QLabel;
    m_packPreview->setObjectName(QStringLiteral("PackPreview"));
    // The fixed 201 by 201 size matches the bound that showPackPreview scales down to, so a
    // preview never overflows the label.
    m_packPreview->setFixedSize(201, 201);
    m_packPreview->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_packPreview, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    // currentIndexChanged also fires when the list is filled or selected from code, so the preview
    // follows every change of the selected pack, not only user picks.
    connect(m_packList, &QComboBox::currentIndexChanged, this, &TSettingsFrm::showPackPreview);
    return page;
}

// Loads the preview file of the pack named by the list's current text. A missing file gives a null
// pixmap, and setting that clears the label.
void TSettingsFrm::showPackPreview()
{
    const QString file = WeatherPacks::PreviewFile(m_packList->currentText());
    QPixmap picture(file);
    // Only images larger than the label are scaled, keeping their aspect ratio. For example, 402
    // by 300 becomes 201 by 150. Smaller images keep their own size and are centred by the label's
    // alignment.
    if (!picture.isNull() && (picture.width() > 201 || picture.height() > 201))
        picture = picture.scaled(201, 201, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_packPreview->setPixmap(picture);
}

// ---------------------------------------------------------------- Sounds

QWidget* TSettingsFrm::buildSounds()
{
    // Builds the Sounds page. One path field and one set of buttons serve all three sounds; the
    // combo box decides which entry of m_soundPaths they act on.
    QGroupBox* group = nullptr;
    QWidget* page = groupPage(QStringLiteral("Sound Properties"), &group);
    auto* layout = new QVBoxLayout(group);
    // This box carries the key's name but is made directly, not through check(), so it is not
    // added to m_bindings in this builder.
    m_playSounds = new QCheckBox(QStringLiteral("Play Sounds"));
    m_playSounds->setObjectName(SettingsTable::Id(Setting::SoundsPlay));
    layout->addWidget(m_playSounds);
    m_soundList = new QComboBox;
    m_soundList->setObjectName(QStringLiteral("SoundList"));
    // The entry order is the sound index used by m_soundPaths, SettingsModel::SoundSetting and
    // SettingsModel::DefaultSoundPath. Index 0, the severe alert, is the one soundSelected shows
    // the repeat option for.
    m_soundList->addItems({QStringLiteral("Severe Weather Alert"), QStringLiteral("Weather Retrieved"),
                           QStringLiteral("Weather Image Retrieved")});
    skinBox(m_soundList);
    layout->addWidget(m_soundList);
    m_repeatSevere =
        check(SettingsTable::Id(Setting::RepeatSevere), QStringLiteral("Repeat Sound until Acknowledged"));
    layout->addWidget(m_repeatSevere);
    // Shows the path of the selected sound. Typed edits stay in this field and reach m_soundPaths
    // only through Save; a file chosen with Select reaches it at once.
    m_soundPath = new QLineEdit;
    m_soundPath->setObjectName(QStringLiteral("SoundPath"));
    skinBox(m_soundPath);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_soundPath, 1);
    auto* select = new QPushButton(QStringLiteral("Select"));
    auto* play = new QPushButton(QStringLiteral("Play"));
    pathRow->addWidget(select);
    pathRow->addWidget(play);
    layout->addLayout(pathRow);
    auto* saveRow = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("SoundSave"));
    save->setToolTip(QStringLiteral("Save sound"));
    auto* reset = new QPushButton(QStringLiteral("Reset"));
    reset->setObjectName(QStringLiteral("SoundReset"));
    reset->setToolTip(QStringLiteral("Reset Sound to Default"));
    play->setObjectName(QStringLiteral("SoundPlay"));
    saveRow->addStretch(1);
    saveRow->addWidget(save);
    saveRow->addWidget(reset);
    layout->addLayout(saveRow);
    layout->addStretch(1);
    // Changing the selection swaps the path field to the newly selected sound's stored path. Any
    // typed, unsaved edit in the field is then replaced.
    connect(m_soundList, &QComboBox::currentIndexChanged, this, &TSettingsFrm::soundSelected);
    connect(select, &QPushButton::clicked, this, &TSettingsFrm::selectSoundFile);
    connect(play, &QPushButton::clicked, this, &TSettingsFrm::playSound);
    connect(save, &QPushButton::clicked, this, &TSettingsFrm::saveSound);
    connect(reset, &QPushButton::clicked, this, &TSettingsFrm::resetSound);
    return page;
}

// The repeat option concerns only the severe alert sound, so it is shown for index 0 alone. The
// range test skips the -1 that a combo box reports when it has no current entry.
void TSettingsFrm::soundSelected(int sound)
{
    m_repeatSevere->setVisible(sound == 0);
    if (sound >= 0 && sound < SettingsModel::SoundCount)
        m_soundPath->setText(m_soundPaths[sound]);
}

// The open dialog starts in the Sounds folder under DataFolder() and lists only .wav files. Cancel
// returns an empty name, which leaves the field and the stored path unchanged.
void TSettingsFrm::selectSoundFile()
{
    const QString file =
        QFileDialog::getOpenFileName(this, QString(), DataFolder() + QStringLiteral("Sounds"),
                                     QStringLiteral("Wave Files (*.wav files) (*.wav)"));
    if (file.isEmpty())
        return;
    // A chosen file goes into both the field and m_soundPaths for the selected sound. This handler
    // writes nothing to settings.ini; saveSound does that.
    m_soundPath->setText(file);
    m_soundPaths[m_soundList->currentIndex()] = file;
}

void TSettingsFrm::playSound()
{
    // Asynchronous: the dialog stays responsive while the sound plays. Made on first use, as
    // the audio back end costs start-up time.
    if (!m_player)
        m_player = new AlertSoundPlayer(this);
    // Stopping first makes a second click restart the sound instead of playing a second copy over
    // the first. The player plays whatever is in the field, including unsaved edits.
    m_player->stop();
    m_player->play(m_soundPath->text(), false);
}

// Writes the field's text for the selected sound to settings at once, without waiting for the
// dialog's Save, and keeps m_soundPaths in step with it.
void TSettingsFrm::saveSound()
{
    const int sound = m_soundList->currentIndex();
    m_soundPaths[sound] = m_soundPath->text();
    Settings::SetText(SettingsModel::SoundSetting(sound), m_soundPaths[sound]);
}

// Puts back the default path of the selected sound. It writes that path to settings at once and
// shows it in the field, so the field, m_soundPaths and settings.ini agree afterwards.
void TSettingsFrm::resetSound()
{
    const int sound = m_soundList->currentIndex();
    m_soundPaths[sound] = SettingsModel::DefaultSoundPath(sound);
    Settings::SetText(SettingsModel::SoundSetting(sound), m_soundPaths[sound]);
    m_soundPath->setText(m_soundPaths[sound]);
}

// ---------------------------------------------------------------- Tray Icon

QWidget* TSettingsFrm::buildTrayIcon()
{
    // Builds the Tray Icon page. Most controls here change the tray icon while the dialog is open,
    // through changeTrayIconStyle or through globals. They do not wait for Save.
    QGroupBox* group = nullptr;
    QWidget* page = groupPage(QStringLiteral("Tray Icon Appearance"), &group);
    auto* layout = new QVBoxLayout(group);
    QCheckBox* transparent = check(SettingsTable::Id(Setting::TrayIconTransparent),
                                   QStringLiteral("Use Transparent Background Color"));
    QCheckBox* border = check(SettingsTable::Id(Setting::TrayIconShowBorder), QStringLiteral("Show Border"));
    QCheckBox* symbol =
        check(SettingsTable::Id(Setting::TrayIconShowSymbol), QStringLiteral("Show Degree Symbol"));
    m_feelsLike = check(SettingsTable::Id(Setting::TrayIconShowFeelsLike),
                        QStringLiteral("Show Feels Like Temperature"));
    QCheckBox* over100 = check(SettingsTable::Id(Setting::TrayIconOver100),
                               QStringLiteral("When Temperature hits 100 don't show first digit."));
    QCheckBox* noSymbol = check(SettingsTable::Id(Setting::TrayIconNoSymbOver100),
                                QStringLiteral("When Temperature hits 100 don't show degree Symbol."));
    // The six boxes are added in this order, and the conditions-icon box is added after them.
    for (QCheckBox* box : {transparent, border, symbol, m_feelsLike, over100, noSymbol})
        layout->addWidget(box);
    layout->addWidget(check(SettingsTable::Id(Setting::ShowConditionsIcon),
                            QStringLiteral("Show weather conditions tasktray icon")));

    auto* offsets = new QHBoxLayout;
    // Offsets are limited to -10..10. Typed text that is not a number is refused by spin().
    QSpinBox* offsetX = spin(SettingsTable::Id(Setting::TrayIconOffsetX), -10, 10);
    QSpinBox* offsetY = spin(SettingsTable::Id(Setting::TrayIconOffsetY), -10, 10);
    auto* labelX = new QLabel(QStringLiteral("&OffsetX:"));
    auto* labelY = new QLabel(QStringLiteral("Offset&Y:"));
    labelX->setBuddy(offsetX);
    labelY->setBuddy(offsetY);
    offsets->addWidget(labelX);
    offsets->addWidget(offsetX);
    offsets->addSpacing(12);
    offsets->addWidget(labelY);
    offsets->addWidget(offsetY);
    offsets->addStretch(1);
    layout->addLayout(offsets);

    auto* buttons = new QHBoxLayout;
    auto* background = new QPushButton(QStringLiteral("Background Color"));
    auto* borderColour = new QPushButton(QStringLiteral("Border Color"));
    auto* font = new QPushButton(QStringLiteral("Font"));
    auto* textColour = new QPushButton(QStringLiteral("Text Color"));
    background->setObjectName(QStringLiteral("TrayBackgroundButton"));
    borderColour->setObjectName(QStringLiteral("TrayBorderButton"));
    font->setObjectName(QStringLiteral("TrayFontButton"));
    textColour->setObjectName(QStringLiteral("TrayTextColorButton"));
    for (QPushButton* button : {background, borderColour, font, textColour})
        buttons->addWidget(button);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // The font dialog here has no colour: the text colour is a choice of its own, and automatic
    // (black or white, whichever stands out from the panel) until the user makes it.
    m_autoTextColour = new QCheckBox(QStringLiteral("Automatic Text Color (black or white for the panel)"));
    m_autoTextColour->setObjectName(QStringLiteral("TrayAutoTextColor"));
    layout->addWidget(m_autoTextColour);
    auto* test102 = new QCheckBox(QStringLiteral("Test 102° Temp."));
    test102->setObjectName(QStringLiteral("Test102"));
    test102->setToolTip(QStringLiteral("Check this box to Test temperature at 102°"));
    layout->addWidget(test102);
    layout->addStretch(1);

    // These boxes change the tray icon at once on top of their binding. clicked fires only for
    // user clicks, so loading values from code does not re-run these handlers.
    connect(transparent, &QCheckBox::clicked, this, &TSettingsFrm::transparentClicked);
    connect(border, &QCheckBox::clicked, this,
            [this](bool on) { changeTrayIconStyle([on](TrayIconStyle& s) { s.showBorder = on; }); });
    // For the three text-format flags, a click sets the global that the tray text reads and writes
    // the key to settings at once. The change therefore lasts even if the dialog is closed without
    // Save. The same boxes are also in m_bindings through check().
    const auto writeAtOnce = [this](QCheckBox* box, Setting key, bool* global) {
        connect(box, &QCheckBox::clicked, this, [key, global](bool on) {
            *global = on;
            Settings::SetFlag(key, on);
        });
    };
    writeAtOnce(symbol, Setting::TrayIconShowSymbol, &ShowSymbol);
    writeAtOnce(over100, Setting::TrayIconOver100, &Over100);
    writeAtOnce(noSymbol, Setting::TrayIconNoSymbOver100, &NoSymbOver100);
    connect(m_feelsLike, &QCheckBox::clicked, this, &TSettingsFrm::feelsLikeClicked);
    // valueChanged also fires when the value is set from code, not just on user steps. Setting an
    // offset this way therefore applies it to the tray icon style as well.
    connect(offsetX, &QSpinBox::valueChanged, this,
            [this](int v) { changeTrayIconStyle([v](TrayIconStyle& s) { s.offsetX = v; }); });
    connect(offsetY, &QSpinBox::valueChanged, this,
            [this](int v) { changeTrayIconStyle([v](TrayIconStyle& s) { s.offsetY = v; }); });
    // One handler serves both colour buttons; the flag chooses whether it edits the border colour
    // or the background colour.
    connect(background, &QPushButton::clicked, this, [this] { pickTrayColour(false); });
    connect(borderColour, &QPushButton::clicked, this, [this] { pickTrayColour(true); });
    connect(font, &QPushButton::clicked, this, &TSettingsFrm::pickTrayFont);
    connect(textColour, &QPushButton::clicked, this, &TSettingsFrm::pickTrayTextColour);
    connect(m_autoTextColour, &QCheckBox::clicked, this,
            [this](bool on) { changeTrayIconStyle([on](TrayIconStyle& s) { s.autoTextColor = on; }); });
    // toggled, unlike clicked, also fires on setChecked from code, so m_test102 follows the box
    // however it changes.
    connect(test102, &QCheckBox::toggled, this, [this](bool on) { m_test102 = on; });
    return page;
}

// Reads the whole tray icon style, lets `change` alter one field, and hands the full style back.
// Every other field keeps its current value. m_targets is used without a null check, so it must
// point to a target object whenever a handler runs.
void TSettingsFrm::changeTrayIconStyle(const std::function<void(TrayIconStyle&)>& change)
{
    TrayIconStyle style = m_targets->trayIconStyle();
    change(style);
    m_targets->setTrayIconStyle(style);
}

// The style flag is set first in both cases. Unchecking then drops the base picture. Checking
// loads the clear-sky icon from the data folder as the base; if that fails, the path is shown in
// an error box and the flag stays set.
void TSettingsFrm::transparentClicked(bool checked)
{
    changeTrayIconStyle([checked](TrayIconStyle& s) { s.transparent = checked; });
    if (!checked) {
        m_targets->clearTrayIconBase();
        return;
    }
    const QString path = ConditionPictures::ClearIconPath(DataFolder());
    if (!m_targets->loadTrayIconBase(path))
        PlainMessageBox::Show(this, QMessageBox::Critical, QStringLiteral("Nimbora Settings"), path);
}

// Reads the current weather through the targets. Without any weather both strings are empty:
// checking then leaves the icon text as it is, and unchecking shows TrayText::NoValueText().
void TSettingsFrm::feelsLikeClicked(bool checked)
{
    const TNOAAWeather* weather = m_targets->weather();
    const QString feels = weather ? weather->FeelsLike : QString();
    const QString temperature = weather ? weather->Temperature : QString();
    if (checked) {
        if (!feels.isEmpty())
            m_targets->setTrayIconText(feels);
    } else {
        m_targets->setTrayIconText(temperature.isEmpty() ? TrayText::NoValueText() : temperature);
    }
}

// The colour dialog opens at the colour being edited. Cancel returns an invalid colour, and
// nothing changes. The lambda captures by reference, which works because it runs before this
// function returns.
void TSettingsFrm::pickTrayColour(bool border)
{
    const TrayIconStyle style = m_targets->trayIconStyle();
    const QColor chosen = QColorDialog::getColor(border ? style.border : style.background, this);
    if (chosen.isValid())
        changeTrayIconStyle([&](TrayIconStyle& s) { (border ? s.border : s.background) = chosen; });
}

// An explicit text colour pick switches automatic colour off in the style and unticks the box.
// setChecked does not emit clicked, so the box's own handler does not run a second time.
void TSettingsFrm::pickTrayTextColour()
{
    const QColor chosen = QColorDialog::getColor(m_targets->trayIconStyle().textColor, this);
    if (!chosen.isValid())
        return;
    changeTrayIconStyle([&](TrayIconStyle& s) {
        s.textColor = chosen;
        s.autoTextColor = false;
    });
    m_autoTextColour->setChecked(false);
}

// ok is false when the font dialog is cancelled, and the style keeps its font. The chosen font's
// colour is not used; the text colour has its own button.
void TSettingsFrm::pickTrayFont()
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, m_targets->trayIconStyle().font, this);
    if (ok)
        changeTrayIconStyle([&](TrayIconStyle& s) { s.font = font; });
}

// ---------------------------------------------------------------- Tray Click Settings

QWidget* TSettingsFrm::buildTrayClick()
{
    // Builds the mouse-action page: two group boxes, one per tray icon, each with a single-click
    // and a double-click list.
    QGroupBox* group = nullptr;
    QWidget* page = groupPage(QStringLiteral(" Configure Mouse Actions "), &group);
    auto* layout = new QVBoxLayout(group);
    // Each list is editable but uses NoInsert, so typed text is never added as an entry. The
    // ClickList binding stores the entry's position in TrayActions::ActionNames(), or -1 when the
    // text matches no entry.
    const auto clickGroup = [this](const QString& caption, Setting single, Setting dbl) {
        auto* box = new QGroupBox(caption);
        auto* form = new QFormLayout(box);
        for (const auto& [key, label] :
             {std::pair{single, "Left Single Click Action"}, std::pair{dbl, "Left Double Click Action"}}) {
            auto* list = new QComboBox;
            const QString id = SettingsTable::Id(key);
            list->setObjectName(id);
            list->setEditable(true);
            list->setInsertPolicy(QComboBox::NoInsert);
            list->addItems(TrayActions::ActionNames());
            m_bindings.push_back({id, list, Bind::ClickList});
            skinBox(list);
            form->addRow(QLatin1String(label), list);
        }
        return box;
    };
    layout->addWidget(clickGroup(QStringLiteral("Temperature Tray Icon "), Setting::TTLeftSingleClick,
                                 Setting::TTLeftDblClick));
    layout->addWidget(clickGroup(QStringLiteral(" Conditions Tray Icon "), Setting::CTLeftSingleClick,
                                 Setting::CTLeftDblClick));
    layout->addStretch(1);
    return page;
}

// ---------------------------------------------------------------- Tray Tool-Tip

// The note is maroon as designed on a light window; on a dark skin's window maroon cannot be
// read, so it takes a light red there.
void TSettingsFrm::colourToolTipNote()
{
    // A window colour with lightness below 128 (on the 0..255 scale) counts as dark. The sheet is
    // set only when it differs from the current one. The null test lets this run before the
    // Tool-Tip page exists.
    const bool darkWindow = palette().color(QPalette::Window).lightness() < 128;
    const QString sheet = darkWindow ? QStringLiteral("color: #ff9f94;") : QStringLiteral("color: maroon;");
    if (m_toolTipNote && m_toolTipNote->styleSheet() != sheet)
        m_toolTipNote->setStyleSheet(sheet);
}

// Builds the Tool-Tip page: a note, a grid of value check boxes, and three options for how the
// values are written.
QWidget* TSettingsFrm::buildToolTip()
{
    QGroupBox* group = nullptr;
    QWidget* page = groupPage(QStringLiteral(" Values to show in Tray Tool-Tip "), &group);
    auto* layout = new QVBoxLayout(group);
    m_toolTipNote =
        wrapped(QStringLiteral("NOTE: Some desktops cut the system tray tool-tip short; keep it to a "
                               "few values."));
    // Colours the note for the palette in use at build time. Later palette changes need
    // colourToolTipNote to run again.
    colourToolTipNote();
    layout->addWidget(m_toolTipNote);
    auto* grid = new QGridLayout;
    using S = Setting;
    // values and captions are parallel arrays that must keep the same order and length, 14, to
    // match the loop bound below.
    const Setting values[] = {
        S::HintBarometer,      S::HintCondition,    S::HintDewpoint,   S::HintFeelsLike, S::HintHumidity,
        S::HintLastDownloaded, S::HintLastObserved, S::HintLocation,   S::HintSunrise,   S::HintSunset,
        S::HintTemperature,    S::HintUVIndex,      S::HintVisibility, S::HintWind};
    const char* const captions[] = {
        "Barometer", "Condition", "Dewpoint", "Feels Like",  "Humidity", "Last Downloaded", "Last Observed",
        "Location",  "Sunrise",   "Sunset",   "Temperature", "UV Index", "Visibility",      "Wind"};
    // Fills 7 rows down and then a second column: row i % 7, column i / 7. For example, i = 8
    // (Sunrise) goes to row 1, column 1, and i = 7 (Location) heads the second column.
    for (int i = 0; i < 14; ++i)
        grid->addWidget(check(SettingsTable::Id(values[i]), QLatin1String(captions[i])), i % 7, i / 7);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(QStringLiteral("Options:")));
    layout->addWidget(check(SettingsTable::Id(Setting::HintAbbDescription),
                            QStringLiteral("Abbreviate value descriptions"),
                            QStringLiteral("Shows Abbreviated description")));
    layout->addWidget(check(SettingsTable::Id(Setting::HintNoDescription),
                            QStringLiteral("Do not show descriptions"), QStringLiteral("No Description")));
    layout->addWidget(check(SettingsTable::Id(Setting::HintNoUnits),
                            QStringLiteral("Do not show measurement units"),
                            QStringLiteral("No measurements")));
    layout->addStretch(1);
    return page;
}

// ---------------------------------------------------------------- Enhanced Tray

QWidget* TSettingsFrm::buildEnhanced()
{
    // Builds the Enhanced Tray page. One colour box edits either the popup's background or its
    // text colour, depending on which of the two check boxes is ticked.
    QGroupBox* group = nullptr;
    QWidget* page = groupPage(QStringLiteral(" Customize your Enhanced Tray Tool-Tip here "), &group);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(
        check(SettingsTable::Id(Setting::EnhTrayToolTip), QStringLiteral("Enable Enhanced Tray Tool-Tip")));
    auto* colours = new QHBoxLayout;
    // The colour box is shared between two colours, and enhancedPairClicked swaps which colour it
    // shows. It is not bound: its choice goes straight into Options in enhancedColourChosen.
    m_enhColour = new ColorBox;
    m_enhColour->setObjectName(QStringLiteral("EnhancedColour"));
    skinBox(m_enhColour);
    m_enhBackground = new QCheckBox(QStringLiteral("Background"));
    m_enhBackground->setObjectName(QStringLiteral("EnhancedBackground"));
    m_enhText = new QCheckBox(QStringLiteral("Text Color"));
    m_enhText->setObjectName(QStringLiteral("EnhancedTextColor"));
    colours->addWidget(m_enhColour);
    colours->addWidget(m_enhBackground);
    colours->addWidget(m_enhText);
    colours->addStretch(1);
    layout->addLayout(colours);
    QCheckBox* alpha =
        check(SettingsTable::Id(Setting::TrayHintUseAlpha), QStringLiteral("Use Translucent Effect"));
    auto* alphaRow = new QHBoxLayout;
    alphaRow->addWidget(alpha);
    alphaRow->addSpacing(12);
    alphaRow->addWidget(new QLabel(QStringLiteral("Set Translucent Value")));
    // The translucency value runs from 0 to 255 and can be stepped but not typed.
    alphaRow->addWidget(spin(SettingsTable::Id(Setting::TrayHintAlphaValue), 0, 255, false));
    alphaRow->addStretch(1);
    layout->addLayout(alphaRow);
    m_enhancedText = new QPlainTextEdit;
    m_enhancedText->setObjectName(QStringLiteral("EnhancedTrayText"));
    m_enhancedText->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Until a show finds EnhancedTray.ini the box holds the four starting lines.
    m_enhancedText->setPlainText(QStringList({QStringLiteral("Now in [dnam] [sum], "),
                                              QStringLiteral("[tmp][deg][ut] Winds: [windt], [winds][us]"),
                                              QStringLiteral("Humidity is [hmid]%"),
                                              QStringLiteral("Pressure [barr] [ur]. and [bard]")})
                                     .join(u'\n'));
    // The template editor is coloured with the other dialog boxes. NoWrap keeps each template line
    // on one screen line.
    skinBox(m_enhancedText);
    layout->addWidget(m_enhancedText, 1);
    auto* varRow = new QHBoxLayout;
    auto* varLabel = new QLabel(QStringLiteral("Show available variables"));
    // The hint label is drawn at 90% of the dialog's point size, so a 10 pt font gives 9 pt.
    QFont small = varLabel->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    varLabel->setFont(small);
    auto* variables = new QPushButton(QStringLiteral("Variables"));
    variables->setObjectName(QStringLiteral("VariablesButton"));
    variables->setToolTip(QStringLiteral("Display Variables and Descriptions"));
    varRow->addStretch(1);
    varRow->addWidget(varLabel);
    varRow->addWidget(variables);
    layout->addLayout(varRow);

    connect(m_enhBackground, &QCheckBox::clicked, this, [this] { enhancedPairClicked(true); });
    connect(m_enhText, &QCheckBox::clicked, this, [this] { enhancedPairClicked(false); });
    connect(m_enhColour, &ColorBox::colorChosen, this, &TSettingsFrm::enhancedColourChosen);
    // Besides its binding, a click sets the option at once and redraws the popup, but only when a
    // popup exists.
    connect(alpha, &QCheckBox::clicked, this, [this](bool on) {
        Options.TrayHintUseAlpha = on;
        if (m_targets->hasTrayPopup())
            m_targets->refreshTrayPopup();
    });
    connect(variables, &QPushButton::clicked, this, &TSettingsFrm::showVariables);
    return page;
}

// Makes the two boxes act as a pair: a click sets the other box to the opposite of the clicked
// one, so exactly one is ticked afterwards. For example, clicking an already ticked Background
// unticks it and ticks Text Color. The colour box then shows the colour that the ticked box
// selects.
void TSettingsFrm::enhancedPairClicked(bool backgroundClicked)
{
    QCheckBox* clicked = backgroundClicked ? m_enhBackground : m_enhText;
    QCheckBox* other = backgroundClicked ? m_enhText : m_enhBackground;
    other->setChecked(!clicked->isChecked());
    m_enhColour->setColor(m_enhBackground->isChecked() ? Options.TrayHintBackgroundColor
                                                       : Options.TrayHintTextColor);
}

// The chosen colour goes into Options at once and the popup is redrawn. If neither box is ticked,
// as before the first click on either, the colour is not stored anywhere.
void TSettingsFrm::enhancedColourChosen(TColor colour)
{
    if (m_enhBackground->isChecked())
        Options.TrayHintBackgroundColor = colour;
    else if (m_enhText->isChecked())
        Options.TrayHintTextColor = colour;
    if (m_targets->hasTrayPopup())
        m_targets->refreshTrayPopup();
}

// The variables window is made once and reused. QPointer turns null if the window is deleted, and
// the next call then makes a new one.
void TSettingsFrm::showVariables()
{
    if (!m_varForm)
        // A window of the dialog's: the dialog is modal, and a window of its own would be
        // blocked by it (no click, no key) and kept under it by the window manager.
        m_varForm = new TVarForm(this);
    // With skins on, the window's tree takes the resolved skin box colours; with skins off it gets
    // a default BoxColours, as the dialog's own boxes do.
    m_varForm->setTreeColours(
        Options.SkinsEnabled
            ? BoxColours::Resolve(Options.SkinBackgroundColor, Options.SkinTextColor, Options.AutoBoxColours)
            : BoxColours{});
    m_varForm->showBeside(this);
}

// ---------------------------------------------------------------- Weather Alerts

QWidget* TSettingsFrm::buildAlerts()
{
    // Builds the Weather Alerts page: bound alert options, the city chooser for e-mail alerts, and
    // a button that opens the alert filter.
    QGroupBox* group = nullptr;
    QWidget* page = groupPage(QStringLiteral("Weather Alerts"), &group);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(check(SettingsTable::Id(Setting::AlertPower),
                            QStringLiteral("Alerts enabled - Must be checked to receive weather alerts"),
                            QStringLiteral("Must be checked to receive Weather Alerts")));
    QCheckBox* balloon = check(SettingsTable::Id(Setting::AlertShowBalloon),
                               QStringLiteral("Show Tray Icon Severe Weather Alerts"),
                               QStringLiteral("This option will pop up a small Ballon Weather Alert."));
    layout->addWidget(balloon);
    layout->addWidget(
        check(SettingsTable::Id(Setting::SevereOverride),
              QStringLiteral("Play Severe Weather Alert sound, even when play sounds is set to off.")));
    layout->addWidget(
        check(SettingsTable::Id(Setting::AlertMail),
              QStringLiteral("Send E-mail on Severe Weather Alert (Good for Cell Phone/Pager Alert)")));
    layout->addSpacing(8);
    layout->addWidget(wrapped(QStringLiteral("(Select the city you want to send Email alerts for )")));
    // Named by the AlertCity key. Its entries come from setAlertCityItems, not from this builder.
    m_alertCity = new QComboBox;
    m_alertCity->setObjectName(SettingsTable::Id(Setting::AlertCity));
    skinBox(m_alertCity);
    layout->addWidget(m_alertCity);
    QLabel* only = wrapped(QStringLiteral("Email Alerts are only sent for your active City!"));
    QFont bold = only->font();
    bold.setBold(true);
    only->setFont(bold);
    layout->addWidget(only);
    layout->addWidget(wrapped(
        QStringLiteral("If you're monitoring weather for another city, the alert will NOT be sent ..")));
    layout->addSpacing(8);
    auto* filter = new QPushButton(QStringLiteral("Click Here to Filter Alerts"));
    filter->setObjectName(QStringLiteral("FilterAlertsButton"));
    layout->addWidget(filter, 0, Qt::AlignLeft);
    layout->addStretch(1);
    // Besides its binding, a click sets the ShowBalloon global at once.
    connect(balloon, &QCheckBox::clicked, this, [](bool on) { ShowBalloon = on; });
    connect(filter, &QPushButton::clicked, this, &TSettingsFrm::filterAlerts);
    return page;
}

// The filter dialog lives on the stack and runs modally over this dialog, so it is destroyed as
// soon as exec() returns.
void TSettingsFrm::filterAlerts()
{
    TAlertTextFrm filter(this);
    filter.exec();
}

// ---------------------------------------------------------------- Email Settings

QWidget* TSettingsFrm::buildEmail()
{
    // Builds the Email page on a four-column grid: caption, field, second caption, second field. A
    // test-send button and a status list show how a test mail went.
    QGroupBox* group = nullptr;
    QWidget* page = groupPage(QStringLiteral("Weather Alert  Email Settings "), &group);
    auto* layout = new QVBoxLayout(group);
    auto* form = new QGridLayout;
    int row = 0;
    // Adds one grid row and moves the shared `row` counter on, captured by reference. Without a
    // second widget the field spans columns 1 to 3. With one, the field takes column 1, the second
    // caption column 2 and the second widget column 3.
    const auto addRow = [&](const QString& caption, QWidget* field, QWidget* second = nullptr,
                            const QString& secondCaption = QString()) {
        auto* label = new QLabel(caption);
        label->setBuddy(field);
        form->addWidget(label, row, 0);
        if (!second) {
            form->addWidget(field, row, 1, 1, 3);
        } else {
            form->addWidget(field, row, 1);
            auto* label2 = new QLabel(secondCaption);
            label2->setBuddy(second);
            form->addWidget(label2, row, 2);
            form->addWidget(second, row, 3);
        }
        ++row;
    };
    QComboBox* priority =
        indexList(SettingsTable::Id(Setting::EmailPriority), SettingsModel::PriorityNames());
    auto* send = new QPushButton(QStringLiteral("Send"));
    send->setObjectName(QStringLiteral("SendTestMail"));
    send->setToolTip(QStringLiteral("Click to Send a Test Message"));
    send->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    // The Send button takes the second-widget slot with an empty caption, so it sits beside the
    // priority list.
    addRow(QStringLiteral("Priority:"), priority, send, QString());
    // The port is a number box with no arrows, limited to 1..65535. Its PortText binding loads and
    // saves it as text, so a stored "25" shows as 25.
    auto* port = new QSpinBox;
    port->setObjectName(SettingsTable::Id(Setting::EmailPort));
    port->setRange(1, 65535);
    port->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    port->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_bindings.push_back({SettingsTable::Id(Setting::EmailPort), port, Bind::PortText});
    skinBox(port);
    addRow(QStringLiteral("SMTP host:"), line(SettingsTable::Id(Setting::EmailHostName)), port,
           QStringLiteral("Port:"));
    // The password field is not bound and not saved through m_bindings. sendTestMail reads it only
    // when the user has typed into it.
    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("Email/Password"));
    m_password->setEchoMode(QLineEdit::Password);
    skinBox(m_password);
    addRow(QStringLiteral("UserId"), line(SettingsTable::Id(Setting::EmailUserId)), m_password,
           QStringLiteral("Password"));
    addRow(QStringLiteral("From Address:"), line(SettingsTable::Id(Setting::EmailFromAddress)),
           line(SettingsTable::Id(Setting::EmailFromName)), QStringLiteral(" Name:"));
    // The longest caption gets a row of its own so the label column stays narrow.
    auto* recipientsLabel = new QLabel(QStringLiteral("Recipients (semicolon separated):"));
    QLineEdit* recipients = line(SettingsTable::Id(Setting::EmailToAddress));
    recipientsLabel->setBuddy(recipients);
    // The recipients caption and field each span all four columns, taking two grid rows.
    form->addWidget(recipientsLabel, row++, 0, 1, 4);
    form->addWidget(recipients, row++, 0, 1, 4);
    m_subject = new QLineEdit;
    m_subject->setObjectName(SettingsTable::Id(Setting::EmailSubject));
    skinBox(m_subject);
    m_useDefault = check(SettingsTable::Id(Setting::EmailUseDefSubject), QStringLiteral("Use Default"));
    auto* subjectLabel = new QLabel(QStringLiteral(" Subject:"));
    subjectLabel->setBuddy(m_subject);
    form->addWidget(subjectLabel, row, 0);
    // The subject spans columns 1 and 2, leaving column 3 for Use Default.
    form->addWidget(m_subject, row, 1, 1, 2);
    form->addWidget(m_useDefault, row++, 3);
    // Column 1 gets three parts of spare width and column 3 two, so the main fields widen more
    // than the second ones.
    form->setColumnStretch(1, 3);
    form->setColumnStretch(3, 2);
    layout->addLayout(form);
    auto* flags = new QHBoxLayout;
    flags->addWidget(check(SettingsTable::Id(Setting::EmailUseHtml), QStringLiteral("Send Message as HTML")));
    flags->addWidget(
        check(SettingsTable::Id(Setting::EmailAuthenticate), QStringLiteral("Use Login Authentication")));
    flags->addStretch(1);
    layout->addLayout(flags);
    // When no keychain is available, a notice from SecretSetting is shown under the flags.
    if (!SecretSetting::KeychainAvailable())
        layout->addWidget(wrapped(SecretSetting::FallbackNotice()));
    auto* status = new QGroupBox(QStringLiteral(" Status: "));
    auto* statusLayout = new QVBoxLayout(status);
    m_mailStatus = new QListWidget;
    m_mailStatus->setObjectName(QStringLiteral("MailStatus"));
    m_mailStatus->setAccessibleName(QStringLiteral("Test mail status"));
    skinBox(m_mailStatus);
    statusLayout->addWidget(m_mailStatus);
    // The status group takes all spare height on the page.
    layout->addWidget(status, 1);
    connect(send, &QPushButton::clicked, this, &TSettingsFrm::sendTestMail);
    connect(m_useDefault, &QCheckBox::clicked, this, &TSettingsFrm::useDefaultSubjectClicked);
    return page;
}

// Builds the default subject from the current city's name and the date label shown by the targets.
QString TSettingsFrm::composedSubject() const
{
    return SettingsModel::DefaultSubject(CurrentCity.City, m_targets->dateLabelText());
}

// Ticking shows the composed default subject. Unticking restores the subject stored in settings,
// not text typed earlier in this session. home(false) puts the cursor at the start, so a long
// subject shows its beginning.
void TSettingsFrm::useDefaultSubjectClicked(bool checked)
{
    m_subject->setText(checked ? composedSubject() : Settings::Text(Setting::EmailSubject));
    m_subject->home(false);
}

// Sends a test mail with what the page holds now, unsaved edits included, so a configuration can
// be tried before Save. The controls are found by key name, which the builders set.
void TSettingsFrm::sendTestMail()
{
    const auto text = [this](Setting key) { return control<QLineEdit>(SettingsTable::Id(key))->text(); };
    EmailSettings mail;
    mail.HostName = text(Setting::EmailHostName);
    mail.Port = QString::number(control<QSpinBox>(SettingsTable::Id(Setting::EmailPort))->value());
    mail.Authenticate = control<QCheckBox>(SettingsTable::Id(Setting::EmailAuthenticate))->isChecked();
    mail.UseHtml = control<QCheckBox>(SettingsTable::Id(Setting::EmailUseHtml))->isChecked();
    mail.FromName = text(Setting::EmailFromName);
    mail.FromAddress = text(Setting::EmailFromAddress);
    mail.UserId = text(Setting::EmailUserId);
    // isModified() is true once the user has typed into the field. Otherwise the stored password
    // is read with SecretSetting::Read from the Email group.
    mail.Password = m_password->isModified()
                        ? m_password->text()
                        : SecretSetting::Read(QStringLiteral("Email"), QStringLiteral("Password"));
    mail.ToAddress = text(Setting::EmailToAddress);
    mail.UseDefSubject = m_useDefault->isChecked();
    mail.EmailSubject = m_subject->text();
    mail.EmailSubjectStored = true;

    // SendEmailAlert runs in this call, so the wait cursor covers the whole exchange. It is
    // restored before the outcome box opens, so that box does not show it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_mailStatus->clear();
    const MailOutcome outcome = SendEmailAlert(true, mail, QString(), CurrentCity.City);
    // The status list shows the conversation as the mail log recorded it (credentials masked).
    QFile log(EmailAlertText::MailLogPath());
    if (log.open(QIODevice::ReadOnly)) {
        for (const QByteArray& l : log.readAll().split('\n')) {
            const QString entry = QString::fromUtf8(l).trimmed();
            if (!entry.isEmpty())
                m_mailStatus->addItem(entry);
        }
    }
    // An error from the send is added after the log lines, so it ends the list.
    if (!outcome.errorText.isEmpty())
        m_mailStatus->addItem(outcome.errorText);
    QApplication::restoreOverrideCursor();
    ShowMailOutcomeBox(this, outcome);
}

// ---------------------------------------------------------------- City

QWidget* TSettingsFrm::buildCity()
{
    // Builds the City page: the active city chooser and the Add and Delete buttons.
    QGroupBox* group = nullptr;
    QWidget* page = groupPage(QStringLiteral("City"), &group);
    auto* layout = new QVBoxLayout(group);
    auto* active = new QLabel(QStringLiteral("Active City"));
    QFont bold = active->font();
    bold.setBold(true);
    active->setFont(bold);
    layout->addWidget(active);
    layout->addWidget(wrapped(QStringLiteral("(Select the city you want to view weather for)")));
    // The city box is filled and read through the ICityBox methods: setCityItems, selectCity,
    // selectedCity and removeCity.
    m_cityBox = new QComboBox;
    m_cityBox->setObjectName(QStringLiteral("CityBox"));
    skinBox(m_cityBox);
    layout->addWidget(m_cityBox);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Add City"));
    auto* remove = new QPushButton(QStringLiteral("Delete City"));
    add->setObjectName(QStringLiteral("AddCityButton"));
    remove->setObjectName(QStringLiteral("DeleteCityButton"));
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(1);
    connect(add, &QPushButton::clicked, this, [] { AddCity(); });
    // Delete passes the selected city's text and position, together with the origin that marks the
    // settings dialog.
    connect(remove, &QPushButton::clicked, this,
            [this] { DeleteCity(CityList::Origin::SettingsDialog, selectedCityText(), selectedCity()); });
    return page;
}

// ---------------------------------------------------------------- On Update

QWidget* TSettingsFrm::buildUpdate()
{
    // Builds the On Update page: the refresh frequency list and a list of four checkable options.
    QGroupBox* group = nullptr;
    QWidget* page = groupPage(QStringLiteral("Auto Update"), &group);
    auto* layout = new QVBoxLayout(group);
    auto* frequencyLabel = new QLabel(QStringLiteral("Auto Update Refresh Frequency"));
    // Bound as an index, so the stored value is the position in SettingsModel::FrequencyNames().
    QComboBox* frequency = indexList(SettingsTable::Id(Setting::Frequency), SettingsModel::FrequencyNames());
    frequencyLabel->setBuddy(frequency); // the box is read by the label's words, not only its value
    layout->addWidget(frequencyLabel);
    layout->addWidget(frequency, 0, Qt::AlignLeft);
    auto* checks = new QListWidget;
    checks->setObjectName(QStringLiteral("UpdateChecks"));
    checks->setAccessibleName(QStringLiteral("Automatic update options"));
    const struct
    {
        Setting key;
        const char* caption;
    } items[] = {
        {Setting::AutoWeather, "Enable weather conditions and forecast auto updates."},
        {Setting::AutoImages, "Enable weather image auto updates."},
        {Setting::ForceSat, "On update, display default satellite, forces image to reset upon refresh."},
        {Setting::NoSmart, "Disable satellite image cache, force new download on each display. "},
    };
    // The loop bound of 4 must match the size of `items`. Each option is one ListItem binding on
    // the same list widget, and `i` selects the row whose check state is loaded or saved.
    for (int i = 0; i < 4; ++i) {
        auto* item = new QListWidgetItem(QLatin1String(items[i].caption), checks);
        // The items are user-checkable and selectable, so the binding's check state can be changed
        // with the mouse or the keyboard.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        m_bindings.push_back({SettingsTable::Id(items[i].key), checks, Bind::ListItem, i});
    }
    skinBox(checks);
    layout->addWidget(checks, 1);
    return page;
}

// ---------------------------------------------------------------- Wallpaper

QWidget* TSettingsFrm::buildWallpaper()
{
    // Builds the Wallpaper page. Its buttons act through IWallpaperActions, which answers through
    // this dialog's IWallpaperPageView methods: list, preview, progress, status and busy state.
    QGroupBox* group = nullptr;
    QWidget* page = groupPage(QStringLiteral(" Wallpaper Option Settings "), &group);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(check(SettingsTable::Id(Setting::UseWallPaper),
                            QStringLiteral("Uses Image for your desktop wallpaper from your My Images Box")));
    // The image list is filled and read through the IWallpaperPageView methods, not by this
    // builder.
    m_wallpaperList = new QComboBox;
    m_wallpaperList->setObjectName(QStringLiteral("WallpaperList"));
    skinBox(m_wallpaperList);
    layout->addWidget(m_wallpaperList);
    auto* middle = new QHBoxLayout;
    auto* options = new QVBoxLayout;
    QCheckBox* stretch = check(SettingsTable::Id(Setting::WallPaperStretch), QStringLiteral("Stretch"));
    QCheckBox* tile = check(SettingsTable::Id(Setting::WallPaperTile), QStringLiteral("Tile"));
    options->addWidget(stretch);
    options->addWidget(tile);
    options->addWidget(check(SettingsTable::Id(Setting::WallPaperBrandIt),
                             QStringLiteral("Write downloaded time on the image")));
    options->addWidget(
        check(SettingsTable::Id(Setting::WallPaperBrandItWhite), QStringLiteral("Write with White color")));
    options->addWidget(check(SettingsTable::Id(Setting::WallPaperBrandItBottom),
                             QStringLiteral("Write on bottom of image")));
    options->addStretch(1);
    middle->addLayout(options, 1);
    m_wallpaperPreview = new QLabel;
    m_wallpaperPreview->setObjectName(QStringLiteral("WallpaperPreview"));
    // The preview label has a fixed size, so showWallpaperPreview cannot resize the page.
    m_wallpaperPreview->setFixedSize(271, 191);
    m_wallpaperPreview->setAlignment(Qt::AlignCenter);
    m_wallpaperPreview->setFrameShape(QFrame::StyledPanel);
    middle->addWidget(m_wallpaperPreview);
    layout->addLayout(middle);
    auto* buttons = new QHBoxLayout;
    auto* preview = new QPushButton(QStringLiteral("Preview"));
    auto* set = new QPushButton(QStringLiteral("&Set as Wallpaper"));
    set->setToolTip(QStringLiteral("Press to save Image as Wallpaper"));
    auto* restore = new QPushButton(QStringLiteral("Restore"));
    restore->setToolTip(QStringLiteral(
        "Will restore your Wallpaper to the Original Wallpaper you used before using Nimbora Wallpaper"));
    buttons->addWidget(preview);
    buttons->addWidget(set);
    buttons->addWidget(restore);
    m_wallpaperButtons = {preview, set, restore};
    buttons->addStretch(1);
    layout->addLayout(buttons);
    auto* progress = new QHBoxLayout;
    progress->addWidget(new QLabel(QStringLiteral("Progress")));
    m_wallpaperProgress = new QProgressBar;
    // Progress runs from 0 to 100 and is set with setWallpaperProgress(percent).
    m_wallpaperProgress->setRange(0, 100);
    progress->addWidget(m_wallpaperProgress, 1);
    layout->addLayout(progress);
    m_wallpaperStatus = new QLabel;
    m_wallpaperStatus->setObjectName(QStringLiteral("WallpaperStatus"));
    m_wallpaperStatus->setTextFormat(Qt::PlainText); // download errors carry server text
    layout->addWidget(m_wallpaperStatus);
    layout->addStretch(1);

    // Stretch and Tile exclude each other: any click on one clears the other.
    connect(stretch, &QCheckBox::clicked, tile, [tile] { tile->setChecked(false); });
    // clicked fires only for user clicks, so unticking the other box from code does not bounce
    // back. Both boxes can still be ticked at once only through setChecked from code.
    connect(tile, &QCheckBox::clicked, stretch, [stretch] { stretch->setChecked(false); });
    // Each button passes the matching IWallpaperActions member to wallpaperButton, so all three
    // share its check for missing actions.
    connect(preview, &QPushButton::clicked, this, [this] { wallpaperButton(&IWallpaperActions::preview); });
    connect(set, &QPushButton::clicked, this,
            [this] { wallpaperButton(&IWallpaperActions::setAsWallpaper); });
    connect(restore, &QPushButton::clicked, this, [this] { wallpaperButton(&IWallpaperActions::restore); });
    return page;
}

// Calls the given member on the wallpaper actions, with this dialog as the view that receives the
// results. Without actions, the status label says so and nothing else happens.
void TSettingsFrm::wallpaperButton(void (IWallpaperActions::*action)(IWallpaperPageView&))
{
    if (m_wallpaper)
        (m_wallpaper->*action)(*this);
    else
        setWallpaperStatus(QStringLiteral("Wallpaper support is not installed."));
}

// ---------------------------------------------------------------- Desktop Desklet

QWidget* TSettingsFrm::buildDesklet()
{
    // Builds the Desklet page: bound options, the translucency value and the desklet's text
    // colour.
    QGroupBox* group = nullptr;
    QWidget* page = groupPage(QStringLiteral(" Desktop Desklet Settings "), &group);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(
        check(SettingsTable::Id(Setting::UseMainDesklet),
              QStringLiteral("Display Weather Desklet on Desktop  (Nimbora restart required)")));
    layout->addWidget(
        check(SettingsTable::Id(Setting::MainDeskletOnTop),
              QStringLiteral("Always stay on top of other windows  (Nimbora restart required)")));
    QCheckBox* alpha =
        check(SettingsTable::Id(Setting::MainUseAlpha), QStringLiteral("Use Translucent Effect"));
    layout->addWidget(alpha);
    auto* grid = new QFormLayout;
    // FieldsStayAtSizeHint keeps the number box and the colour box at their own size instead of
    // stretching them across the page.
    grid->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    grid->addRow(QStringLiteral("Translucent Value"),
                 spin(SettingsTable::Id(Setting::MainDeskletAlphaValue), 0, 255, false));
    m_deskletColour = new ColorBox;
    m_deskletColour->setObjectName(QStringLiteral("DeskletColour"));
    skinBox(m_deskletColour);
    grid->addRow(QStringLiteral("Desklet Text Color"), m_deskletColour);
    layout->addLayout(grid);
    layout->addStretch(1);
    // Besides its binding, a click sets the option at once and redraws the desklet, but only when
    // a desklet exists.
    connect(alpha, &QCheckBox::clicked, this, [this](bool on) {
        Options.MainUseAlpha = on;
        if (m_targets->hasDesklet())
            m_targets->refreshDesklet();
    });
    connect(m_deskletColour, &ColorBox::colorChosen, this, &TSettingsFrm::deskletColourChosen);
    return page;
}

// The colour goes into Options and into m_values under the DeskletTextColor key, so Save writes
// the new colour. The desklet is then redrawn.
void TSettingsFrm::deskletColourChosen(TColor colour)
{
    // Without a desklet the choice is not kept: Save writes the colour held before.
    if (!m_targets->hasDesklet())
        return;
    Options.DeskletTextColor = colour;
    m_values.set(SettingsTable::Id(Setting::DeskletTextColor), QVariant::fromValue(colour));
    m_targets->refreshDesklet();
}

// ---------------------------------------------------------------- Skins

QWidget* TSettingsFrm::buildSkins()
{
    // Builds the Skins page: the enable box, one colour box shared by background and text, and
    // buttons for more colours and for a reset.
    QGroupBox* group = nullptr;
    QWidget* page = groupPage(QStringLiteral(" Skin Settings "), &group);
    auto* layout = new QVBoxLayout(group);
    m_skinsEnabled = new QCheckBox(QStringLiteral("Enable Skin Support"));
    // The enable box is made here and bound by hand as a Check under its key, so it is loaded and
    // saved like the boxes made by check().
    m_skinsEnabled->setObjectName(SettingsTable::Id(Setting::SkinsEnabled));
    layout->addWidget(m_skinsEnabled);
    m_bindings.push_back({SettingsTable::Id(Setting::SkinsEnabled), m_skinsEnabled, Bind::Check});
    layout->addWidget(new QLabel(QStringLiteral("Skin Display Box Color Settings ")));
    auto* colours = new QHBoxLayout;
    m_skinColour = new ColorBox;
    m_skinColour->setObjectName(QStringLiteral("SkinColour"));
    skinBox(m_skinColour);
    m_skinBackground = new QCheckBox(QStringLiteral("Background"));
    m_skinBackground->setObjectName(QStringLiteral("SkinBackground"));
    m_skinText = new QCheckBox(QStringLiteral("Text Color"));
    m_skinText->setObjectName(QStringLiteral("SkinTextColor"));
    colours->addWidget(m_skinColour);
    colours->addWidget(m_skinBackground);
    colours->addWidget(m_skinText);
    colours->addStretch(1);
    layout->addLayout(colours);
    auto* buttons = new QHBoxLayout;
    auto* more = new QPushButton(QStringLiteral("More Colors"));
    more->setToolTip(QStringLiteral("Allows you to define more colors"));
    auto* reset = new QPushButton(QStringLiteral("Reset to Default"));
    reset->setObjectName(QStringLiteral("SkinReset"));
    reset->setToolTip(QStringLiteral("Resets Colors back to default settings."));
    buttons->addWidget(more);
    buttons->addWidget(reset);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(1);
    connect(m_skinsEnabled, &QCheckBox::clicked, this, &TSettingsFrm::skinsEnabledClicked);
    connect(m_skinBackground, &QCheckBox::clicked, this, [this] { skinPairClicked(true); });
    connect(m_skinText, &QCheckBox::clicked, this, [this] { skinPairClicked(false); });
    connect(m_skinColour, &ColorBox::colorChosen, this, &TSettingsFrm::skinColourChosen);
    connect(more, &QPushButton::clicked, this, &TSettingsFrm::moreSkinColours);
    connect(reset, &QPushButton::clicked, this, &TSettingsFrm::resetSkinColours);
    return page;
}

// The option is set first, then passed to the skin engine when one is set. ApplyDialogColors then
// recolours the dialog's boxes, either from the skin colours or back to the window's look.
void TSettingsFrm::skinsEnabledClicked(bool checked)
{
    Options.SkinsEnabled = checked;
    if (m_skinEngine)
        m_skinEngine->setSkinsEnabled(checked);
    ApplyDialogColors();
}

// Works like the Enhanced page's pair, so one box is ticked after each click. Unlike that pair, it
// does not recolour the shared colour box here.
void TSettingsFrm::skinPairClicked(bool backgroundClicked)
{
    QCheckBox* clicked = backgroundClicked ? m_skinBackground : m_skinText;
    QCheckBox* other = backgroundClicked ? m_skinText : m_skinBackground;
    other->setChecked(!clicked->isChecked());
}

// The colour goes to the background when Background is ticked and to the text in every other case,
// including when neither box is ticked. Any pick turns automatic box colours off.
void TSettingsFrm::skinColourChosen(TColor colour)
{
    if (m_skinBackground->isChecked())
        Options.SkinBackgroundColor = colour;
    else
        Options.SkinTextColor = colour;
    Options.AutoBoxColours = false; // a pick is a choice, whatever colour it is
    ApplySkinColors();
}

// Edits the text colour when Text Color is ticked and the background otherwise. Cancel returns an
// invalid colour and changes nothing. A valid pick turns automatic box colours off, as
// skinColourChosen does.
void TSettingsFrm::moreSkinColours()
{
    const bool text = m_skinText->isChecked();
    const QColor chosen =
        QColorDialog::getColor(Colors::ToQColor(text ? Options.SkinTextColor : Options.SkinBackgroundColor),
                               this, QString(), QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return;
    (text ? Options.SkinTextColor : Options.SkinBackgroundColor) = Colors::FromQColor(chosen);
    Options.AutoBoxColours = false;
    ApplySkinColors();
}

// Cancel is the default button, so Enter alone does not reset. On Ok, both colours go back to the
// window and window-text colours and automatic box colours are turned on again.
void TSettingsFrm::resetSkinColours()
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Confirm"),
                    QStringLiteral("This will reset color settings back to default \n\rsettings."),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Cancel);
    if (box.exec() != QMessageBox::Ok)
        return;
    Options.SkinBackgroundColor = Colors::Window;
    Options.SkinTextColor = Colors::WindowText;
    Options.AutoBoxColours = true;
    ApplySkinColors();
}

// ---------------------------------------------------------------- colours of the boxes

void TSettingsFrm::ApplySkinColors()
{
    // Passes dialogOnly false, so every recorded box takes the resolved skin colours, the pack
    // list included. The shared colour box then shows the colour being edited, and the targets
    // recolour their own windows.
    applyBoxColours(false, BoxColours::Resolve(Options.SkinBackgroundColor, Options.SkinTextColor,
                                               Options.AutoBoxColours));
    m_skinColour->setColor(m_skinText->isChecked() ? Options.SkinTextColor : Options.SkinBackgroundColor);
    m_targets->applySkinColors();
}

// Passes dialogOnly true, so the pack list keeps its skin colours.
void TSettingsFrm::ApplyDialogColors()
{
    // Without skins the boxes take the window's look, whatever was chosen for skins.
    applyBoxColours(true, Options.SkinsEnabled
                              ? BoxColours::Resolve(Options.SkinBackgroundColor, Options.SkinTextColor,
                                                    Options.AutoBoxColours)
                              : BoxColours{});
}

// Recolours each recorded box with Colors::ApplyToBox. When dialogOnly is set, boxes registered
// with dialogOnly false are skipped.
void TSettingsFrm::applyBoxColours(bool dialogOnly, const BoxColours& colours)
{
    for (const auto& [box, onlyDialog] : m_skinBoxes) {
        if (dialogOnly && !onlyDialog)
            continue; // the pack list follows the skin colours only
        Colors::ApplyToBox(box, colours);
    }
}
