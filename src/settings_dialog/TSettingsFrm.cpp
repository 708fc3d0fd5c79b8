/*
 * Builds and runs the modal settings dialog: a tree of page names beside a stack of pages, with
 * Save and Close buttons. ShowSettings fills every page from settings.ini through the binding list
 * (loadControls) and from live objects through ISettingsTargets. It also seeds the Options fields
 * that the pages change at once. SaveSettings reads the controls back (storeControls) on top of
 * the values read at show, refuses bad values, then writes the file, the keychain password and
 * EnhancedTray.ini, closing only when every write worked. The Close button, Escape and the window
 * frame all lead to CloseSettings, and both exits settle the city choice through SettingsSession.
 */
#include "settings_dialog/TSettingsFrm.h"

#include "tray/QColorConversion.h"

#include "alerts/AlertSoundPlayer.h"
#include "alerts/SecretSetting.h"
#include "base/AppGlobals.h"
#include "base/PlainMessageBox.h"
#include "config/BoxColours.h"
#include "config/CityList.h"
#include "config/IniFile.h"
#include "config/IniValues.h"
#include "config/Options.h"
#include "config/Settings.h"
#include "config/SettingsTable.h"
#include "platform/Autostart.h"
#include "settings_dialog/ColorBox.h"
#include "settings_dialog/WeatherPacks.h"
#include "tray/IconSettings.h"
#include "tray/TVarForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

TSettingsFrm::TSettingsFrm(ISettingsTargets* targets, QWidget* parent)
    : QDialog(parent), m_targets(targets ? targets : &m_noTargets)
{
    setObjectName(QStringLiteral("TSettingsFrm"));
    setWindowTitle(QStringLiteral("Settings"));
    setModal(true);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("SettingsTree"));
    m_tree->setAccessibleName(QStringLiteral("Settings pages"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The row index is the page index, so EntryNames must follow the addWidget order below. The
    // Tray Icon row maps to the one tab widget that holds two pages.
    for (const QString& name : EntryNames())
        m_tree->addTopLevelItem(new QTreeWidgetItem(QStringList{name}));
    m_tree->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    int widest = 0;
    for (const QString& name : EntryNames())
        widest = qMax(widest, m_tree->fontMetrics().horizontalAdvance(name));
    // The width is the widest entry name, plus the frame on both sides and four average characters
    // of slack. Setting the maximum equal to the minimum stops the layout from stretching the
    // tree.
    m_tree->setMinimumWidth(widest + 2 * m_tree->frameWidth() + m_tree->fontMetrics().averageCharWidth() * 4);
    m_tree->setMaximumWidth(m_tree->minimumWidth());
    skinBox(m_tree);

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildGeneral());
    m_pages->addWidget(buildSounds());
    // Tray Icon and Tray Click Settings share one slot of the stack as tabs, so the stack keeps
    // exactly one page per tree row.
    m_trayTabs = new QTabWidget(this);
    m_trayTabs->setObjectName(QStringLiteral("TrayTabs"));
    m_trayTabs->addTab(buildTrayIcon(), QStringLiteral("Tray Icon"));
    m_trayTabs->addTab(buildTrayClick(), QStringLiteral("Tray Click Settings"));
    for (int i = 0; i < m_trayTabs->count(); ++i)
        m_trayTabs->widget(i)->layout()->setContentsMargins(6, 6, 6, 6); // off the tab frame
    m_pages->addWidget(m_trayTabs);
    m_pages->addWidget(buildToolTip());
    m_pages->addWidget(buildEnhanced());
    m_pages->addWidget(buildAlerts());
    m_pages->addWidget(buildEmail());
    m_pages->addWidget(buildCity());
    m_pages->addWidget(buildUpdate());
    m_pages->addWidget(buildWallpaper());
    m_pages->addWidget(buildDesklet());
    m_pages->addWidget(buildSkins());

    m_save = new QPushButton(QStringLiteral("&Save"), this);
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_save->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, &TSettingsFrm::SaveSettings);
    connect(m_close, &QPushButton::clicked, this, &TSettingsFrm::CloseSettings);
    // A null item maps to -1, which SelectSettingsPage ignores.
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { SelectSettingsPage(m_tree->indexOfTopLevelItem(item)); });

    auto* body = new QHBoxLayout;
    body->addWidget(m_tree);
    body->addWidget(m_pages, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    // The design's client area is the smallest size; pages grow with fonts and scaling.
    setMinimumSize(638, 436);
    // Each dimension takes the larger of the layout's hint and the design size.
    resize(minimumSizeHint().expandedTo(QSize(638, 436)));

    // Selecting row 0 fires currentItemChanged, so the stack shows General as well.
    m_tree->setCurrentItem(m_tree->topLevelItem(0));
    m_targets->loadTrayIconSettings();
}

TSettingsFrm::~TSettingsFrm()
{
    delete m_varForm;
}

QStringList TSettingsFrm::EntryNames()
{
    return {QStringLiteral("General"),         QStringLiteral("Sounds"),
            QStringLiteral("Tray Icon"),       QStringLiteral("Tray Tool-Tip"),
            QStringLiteral("Enhanced Tray"),   QStringLiteral("Weather Alerts"),
            QStringLiteral("Email Settings"),  QStringLiteral("City"),
            QStringLiteral("On Update"),       QStringLiteral("Wallpaper"),
            QStringLiteral("Desktop Desklet"), QStringLiteral("Skins")};
}

TVarForm* TSettingsFrm::variablesWindow() const
{
    return m_varForm;
}

void TSettingsFrm::setWallpaperActions(IWallpaperActions* actions)
{
    m_wallpaper = actions;
    // Attaching actions refreshes the wallpaper at once. Passing null detaches them, and the show
    // steps then skip the wallpaper calls.
    if (m_wallpaper)
        m_wallpaper->refreshWallpaper();
}

TrayText::SettingsDialogState TSettingsFrm::trayState() const
{
    TrayText::SettingsDialogState state;
    state.open = isVisible();
    state.feelsLikeTicked = m_feelsLike->isChecked();
    state.test102Ticked = m_test102;
    return state;
}

void TSettingsFrm::SelectSettingsPage(int entry)
{
    // Entries out of range, including -1, are ignored. The tree is re-selected only when it
    // differs, so the currentItemChanged connection does not call back endlessly.
    if (entry >= 0 && entry < PageCount) {
        m_pages->setCurrentIndex(entry);
        if (m_tree->currentItem() != m_tree->topLevelItem(entry))
            m_tree->setCurrentItem(m_tree->topLevelItem(entry));
    }
}

int TSettingsFrm::showSettings()
{
    // The pages must be filled before exec starts the modal loop. The result is Accepted only
    // after a Save that succeeded.
    ShowSettings();
    return exec();
}

// ---------------------------------------------------------------- show

void TSettingsFrm::ShowSettings()
{
    // The current city is recorded before the city boxes are refilled, so Save and Close can tell
    // whether the choice changed.
    m_session.begin(CurrentCity.City);
    setWindowTitle(QStringLiteral("Nimbora Settings"));
    CityListModel::Instance().bindSettingsBoxes(this, this);

    // Packs: the sub-folders of the conditions folder.
    const IniFile ini(Settings::FilePath());
    {
        // The blocker keeps clear, addItems and setCurrentIndex from firing the pack handlers; the
        // preview is drawn once, explicitly, below.
        const QSignalBlocker block(m_packList);
        m_packList->clear();
        const QStringList packs = WeatherPacks::Names();
        m_packList->addItems(packs);
        m_packList->setCurrentIndex(
            WeatherPacks::IndexOf(packs, SettingsTable::Text(ini, Setting::WeatherPack)));
    }
    showPackPreview();

    // Cities: the first-city flow when the list is empty, then the boxes in record order.
    const IniFile cities(CityList::FileName());
    // A missing or zero Total runs the first-city flow first. The file is opened again afterwards,
    // so the boxes see what that flow stored.
    if (cities.readInteger(QStringLiteral("Forecasts"), QStringLiteral("Total"), 0) <= 0)
        LoadCityList();
    const IniFile list(CityList::FileName());
    setCityItems(CityList::CityNames());
    selectCity(list.readInteger(QStringLiteral("Forecasts"), QStringLiteral("LastIdx"), 0));
    setAlertCityItems(CityList::CityNames());

    // Every page from its keys.
    m_values = SettingsModel::Read(ini);
    loadControls(m_values);
    m_autoTextColour->setChecked(m_targets->trayIconStyle().autoTextColor);
    for (int i = 0; i < SettingsModel::SoundCount; ++i)
        m_soundPaths[i] = m_values.text(SettingsTable::Id(SettingsModel::SoundSetting(i)));
    SevereWeatherSound = m_soundPaths[0];
    NewWeatherSound = m_soundPaths[1];
    DownloadSuccessSound = m_soundPaths[2];
    {
        const QSignalBlocker block(m_soundList);
        // The index is set silently and soundSelected(0) is called directly. The first sound is
        // then shown even when the index was already 0 and no signal would fire.
        m_soundList->setCurrentIndex(0);
    }
    soundSelected(0);

    // The alert city: the last entry of that name.
    const QString alertCity = m_values.text(SettingsTable::Id(Setting::AlertCity));
    // The first entry is the default, or none when the list is empty. The loop runs backwards, so
    // with duplicate names the last match wins.
    m_alertCity->setCurrentIndex(m_alertCity->count() > 0 ? 0 : -1);
    for (int i = m_alertCity->count() - 1; i >= 0; --i) {
        if (m_alertCity->itemText(i) == alertCity) {
            m_alertCity->setCurrentIndex(i);
            break;
        }
    }

    // The password is never shown; dots tell that one is stored.
    const QString secret = SecretSetting::Read(QStringLiteral("Email"), QStringLiteral("Password"));
    // Only whether a password exists is kept, shown as eight bullets in the placeholder.
    // setModified(false) lets Save tell an untouched field from a cleared one.
    m_passwordStored = !secret.isEmpty();
    m_password->clear();
    m_password->setPlaceholderText(m_passwordStored ? QString(8, QChar(0x2022)) : QString());
    m_password->setModified(false);
    // With Use Default ticked, the subject is composed from city and date. Otherwise the stored
    // subject is shown, falling back to the composed one when the key is missing.
    m_subject->setText(
        m_useDefault->isChecked()
            ? composedSubject()
            : ini.readString(QStringLiteral("Email"), QStringLiteral("EmailSubject"), composedSubject()));

    m_subject->home(false); // the start of a long subject is what tells it apart

    // Enhanced tray: the colour box shows the stored background (white when missing). The
    // fields the pages change at once start from the file, so Save writes back what is stored.
    Options.TrayHintBackgroundColor = m_values.colour(SettingsTable::Id(Setting::TrayHintBackgroundColor));
    Options.TrayHintTextColor = m_values.colour(SettingsTable::Id(Setting::TrayHintTextColor));
    Options.TrayHintUseAlpha = m_values.flag(SettingsTable::Id(Setting::TrayHintUseAlpha));
    Options.MainUseAlpha = m_values.flag(SettingsTable::Id(Setting::MainUseAlpha));
    Options.DeskletTextColor = m_values.colour(SettingsTable::Id(Setting::DeskletTextColor));
    Options.TrayHintAlphaValue = m_values.number(SettingsTable::Id(Setting::TrayHintAlphaValue));
    Options.MainDeskletAlphaValue = m_values.number(SettingsTable::Id(Setting::MainDeskletAlphaValue));
    // The background choice starts ticked, which matches the background colour loaded into the
    // colour box just below.
    m_enhBackground->setChecked(true);
    m_enhText->setChecked(false);
    m_enhColour->setColor(
        ReadColor(ini, QStringLiteral("TrayHint"), QStringLiteral("BackgroundColor"), Colors::White));
    bool linesStored = false;
    const QStringList lines = ReadEnhancedTrayLines(&linesStored);
    // The text box is replaced only when the file held lines; otherwise it keeps its text.
    if (linesStored)
        m_enhancedText->setPlainText(lines.join(u'\n'));
    m_deskletColour->setColor(m_values.colour(SettingsTable::Id(Setting::DeskletTextColor)));

    // Skins.
    Options.SkinsEnabled = m_values.flag(SettingsTable::Id(Setting::SkinsEnabled));
    Options.SkinBackgroundColor = m_values.colour(SettingsTable::Id(Setting::SkinBackgroundColor));
    Options.SkinTextColor = m_values.colour(SettingsTable::Id(Setting::SkinTextColor));
    Options.AutoBoxColours = BoxColours::StoredAutomatic(ini);
    m_skinBackground->setChecked(true);
    m_skinText->setChecked(false);
    m_skinColour->setColor(Options.SkinBackgroundColor);

    // Wallpaper: the image list, the desktop's wallpaper, the preview.
    m_wallpaperList->clear();
    // Sorted case-insensitively, so "beach.jpg" lists before "Cabin.jpg".
    QStringList images = m_targets->userImageNames();
    images.sort(Qt::CaseInsensitive);
    m_wallpaperList->addItems(images);
    QString defaultWallpaper = SettingsTable::Text(ini, Setting::WallPaperDefault);
    // With wallpaper actions attached, the desktop's current wallpaper replaces the stored one and
    // is written to the setting at once.
    if (m_wallpaper) {
        defaultWallpaper = m_wallpaper->desktopWallpaperFile();
        Settings::SetText(Setting::WallPaperDefault, defaultWallpaper);
    }
    // The wallpaper actions show their own picture instead when it is in use (pageShown).
    showWallpaperPreview(defaultWallpaper);
    setWallpaperProgress(0);
    setWallpaperStatus(QString());
    if (m_wallpaper)
        m_wallpaper->pageShown(*this);

    m_mailStatus->clear();
    ApplyDialogColors();
    m_playSounds->setChecked(PlaySounds);
}

void TSettingsFrm::loadControls(const SettingsValues& values)
{
    for (const Binding& b : m_bindings) {
        // Each widget's signals are blocked while it is set, so loading runs no change handlers.
        const QSignalBlocker block(b.widget);
        switch (b.kind) {
        case Bind::Check:
            static_cast<QCheckBox*>(b.widget)->setChecked(values.flag(b.id));
            break;
        case Bind::Index:
        case Bind::ClickList: {
            auto* box = static_cast<QComboBox*>(b.widget);
            const int index = values.number(b.id);
            // A stored index outside the list clears the selection (-1) rather than picking an
            // entry.
            box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
            break;
        }
        case Bind::Spin:
            static_cast<QSpinBox*>(b.widget)->setValue(values.number(b.id));
            break;
        case Bind::PortText: {
            bool ok = false;
            const int port = values.text(b.id).trimmed().toInt(&ok);
            // The port is stored as text. Anything that is not a number in 1..65535, such as "" or
            // "99999", shows 587.
            static_cast<QSpinBox*>(b.widget)->setValue(ok && port > 0 && port <= 65535 ? port : 587);
            break;
        }
        case Bind::Text:
            static_cast<QLineEdit*>(b.widget)->setText(values.text(b.id));
            break;
        case Bind::ListItem:
            // ListItem binds one check-box row of a list widget, and b.item is that row.
            static_cast<QListWidget*>(b.widget)->item(b.item)->setCheckState(
                values.flag(b.id) ? Qt::Checked : Qt::Unchecked);
            break;
        }
    }
}

void TSettingsFrm::storeControls(SettingsValues& values) const
{
    for (const Binding& b : m_bindings) {
        switch (b.kind) {
        case Bind::Check:
            values.set(b.id, static_cast<QCheckBox*>(b.widget)->isChecked());
            break;
        case Bind::Index:
            values.set(b.id, static_cast<QComboBox*>(b.widget)->currentIndex());
            break;
        // Click lists store the action's position in TrayActions::ActionNames, found from the
        // shown text, not the combo index. A text not in that list stores -1.
        case Bind::ClickList:
            values.set(b.id,
                       SettingsModel::ClickActionIndex(static_cast<QComboBox*>(b.widget)->currentText()));
            break;
        case Bind::Spin:
            values.set(b.id, static_cast<QSpinBox*>(b.widget)->value());
            break;
        case Bind::PortText:
            // Written back as text, matching the way loadControls reads the port.
            values.set(b.id, QString::number(static_cast<QSpinBox*>(b.widget)->value()));
            break;
        case Bind::Text:
            values.set(b.id, static_cast<QLineEdit*>(b.widget)->text());
            break;
        case Bind::ListItem:
            values.set(b.id, static_cast<QListWidget*>(b.widget)->item(b.item)->checkState() == Qt::Checked);
            break;
        }
    }
}

// ---------------------------------------------------------------- save and close

void TSettingsFrm::SaveSettings()
{
    SettingsValues values = m_values; // keeps the colours the pages set at once
    // Bound controls overwrite their own keys. The explicit sets below cover controls outside the
    // binding list.
    storeControls(values);
    values.set(SettingsTable::Id(Setting::WeatherPack), m_packList->currentText());
    values.set(SettingsTable::Id(Setting::SoundsPlay), m_playSounds->isChecked());
    values.set(SettingsTable::Id(Setting::AlertCity), m_alertCity->currentText());
    values.set(SettingsTable::Id(Setting::EmailSubject), m_subject->text());
    for (int i = 0; i < SettingsModel::SoundCount; ++i)
        values.set(SettingsTable::Id(SettingsModel::SoundSetting(i)), m_soundPaths[i]);
    // The colours come from Options because the colour pages change those fields directly; no
    // bound control holds them.
    values.set(SettingsTable::Id(Setting::TrayHintBackgroundColor),
               QVariant::fromValue(Options.TrayHintBackgroundColor));
    values.set(SettingsTable::Id(Setting::TrayHintTextColor), QVariant::fromValue(Options.TrayHintTextColor));
    values.set(SettingsTable::Id(Setting::SkinsEnabled), Options.SkinsEnabled);
    values.set(SettingsTable::Id(Setting::SkinBackgroundColor),
               QVariant::fromValue(Options.SkinBackgroundColor));
    values.set(SettingsTable::Id(Setting::SkinTextColor), QVariant::fromValue(Options.SkinTextColor));

    // Refused before anything is written, so nothing of the dialog is lost.
    const QString problem = SettingsModel::Problem(values);
    if (!problem.isEmpty()) {
        PlainMessageBox::Show(this, QMessageBox::Warning, QStringLiteral("Nimbora Settings"), problem);
        return;
    }

    PlaySounds = m_playSounds->isChecked();

    QString autostartError;
    // Autostart is applied before the file is written. A failure there does not stop the save; it
    // is reported only after every write has succeeded.
    const bool autostart = values.flag(SettingsTable::Id(Setting::WindowsStart));
    const bool autostartOk =
        Autostart::Apply(autostart, QCoreApplication::applicationFilePath(), &autostartError);

    IniFile ini(Settings::FilePath());
    SettingsModel::Write(ini, values);
    BoxColours::WriteAutomatic(ini, Options.AutoBoxColours);
    IconSettings::Write(ini, m_targets->trayIconStyle());
    m_targets->setAutoRefreshCheck(values.flag(SettingsTable::Id(Setting::AutoImages)));
    QString failure;
    // A failed file write is remembered, but the password and the tray lines are still attempted.
    // Only the first failure message is shown.
    if (!ini.updateFile())
        failure = QStringLiteral("The settings could not be saved: ") + ini.errorString();
    // Only an edited field is written, so an untouched empty field keeps the stored password.
    // Clearing the field on purpose stores an empty one.
    if (m_password->isModified()) {
        SecretSetting::Write(QStringLiteral("Email"), QStringLiteral("Password"), m_password->text());
        m_passwordStored = !m_password->text().isEmpty();
    }
    QString linesError;
    // An empty text box splits into one empty line, which is written as a single CR LF.
    if (!SettingsModel::WriteEnhancedTrayLines(m_enhancedText->toPlainText().split(u'\n'), &linesError) &&
        failure.isEmpty())
        failure = linesError;
    if (!failure.isEmpty()) {
        // The dialog stays open with everything the user typed.
        PlainMessageBox::Show(this, QMessageBox::Critical, QStringLiteral("Nimbora Settings"), failure);
        return;
    }
    if (!autostartOk)
        PlainMessageBox::Show(this, QMessageBox::Warning, QStringLiteral("Nimbora Settings"),
                              QStringLiteral("Nimbora could not set itself to start when you log in.\n") +
                                  autostartError);

    // m_saving is true only while the city switch and accept run.
    m_saving = true;
    // On Save, the chosen city becomes current whenever it differs from the one at show.
    finishCityChoice(true);
    m_session.markSaved();
    closeVariables();
    accept();
    m_saving = false;
}

void TSettingsFrm::CloseSettings()
{
    // On Close, the city switches only if a deletion removed the shown city and a different one is
    // selected.
    finishCityChoice(false);
    closeVariables();
    QDialog::reject();
}

void TSettingsFrm::reject()
{
    // Escape arrives here, so it gets the same city and variables-window handling as the Close
    // button.
    CloseSettings();
}

void TSettingsFrm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        colourToolTipNote();
    QDialog::changeEvent(event);
}

void TSettingsFrm::closeEvent(QCloseEvent* event)
{
    // The frame's close is turned into CloseSettings, which rejects the dialog itself, so all
    // three ways out share one path.
    event->ignore();
    CloseSettings();
}

void TSettingsFrm::finishCityChoice(bool saving)
{
    const QString chosen = m_cityBox->currentText();
    const bool change = saving ? m_session.switchCityOnSave(chosen) : m_session.switchCityOnClose(chosen);
    // An empty city box (index -1) never triggers a switch.
    if (!change || m_cityBox->currentIndex() < 0)
        return;
    // The wait cursor is pushed and popped around the switch only, keeping the override stack
    // balanced.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SelectCityByIndex(m_cityBox->currentIndex());
    QApplication::restoreOverrideCursor();
}

void TSettingsFrm::closeVariables()
{
    if (m_varForm)
        m_varForm->close();
}

// ---------------------------------------------------------------- city boxes

void TSettingsFrm::setCityItems(const QStringList& names)
{
    m_cityBox->clear();
    m_cityBox->addItems(names);
}

void TSettingsFrm::selectCity(int position)
{
    // A position out of range clears the selection.
    m_cityBox->setCurrentIndex(position >= 0 && position < m_cityBox->count() ? position : -1);
}

int TSettingsFrm::selectedCity() const
{
    return m_cityBox->currentIndex();
}

QString TSettingsFrm::selectedCityText() const
{
    return m_cityBox->currentText();
}

void TSettingsFrm::removeCity(int position)
{
    m_cityBox->removeItem(position);
}

void TSettingsFrm::setAlertCityItems(const QStringList& names)
{
    m_alertCity->clear();
    m_alertCity->addItems(names);
}

// ---------------------------------------------------------------- wallpaper page view

IWallpaperPageView::Choices TSettingsFrm::wallpaperChoices() const
{
    // The check boxes are looked up by their setting ids, the same ones the bindings load and
    // store.
    const auto on = [this](Setting key) { return control<QCheckBox>(SettingsTable::Id(key))->isChecked(); };
    Choices c;
    c.useWallpaper = on(Setting::UseWallPaper);
    c.stretch = on(Setting::WallPaperStretch);
    c.tile = on(Setting::WallPaperTile);
    c.brandIt = on(Setting::WallPaperBrandIt);
    c.brandItWhite = on(Setting::WallPaperBrandItWhite);
    c.brandItBottom = on(Setting::WallPaperBrandItBottom);
    c.imageName = m_wallpaperList->currentText();
    return c;
}

void TSettingsFrm::selectWallpaperImage(const QString& name)
{
    // An unknown name makes findText return -1, which clears the selection.
    m_wallpaperList->setCurrentIndex(m_wallpaperList->findText(name));
}

void TSettingsFrm::setUseWallpaperChecked(bool checked)
{
    control<QCheckBox>(SettingsTable::Id(Setting::UseWallPaper))->setChecked(checked);
}

void TSettingsFrm::showWallpaperPreview(const QString& file)
{
    const QPixmap picture(file);
    // A file that cannot be loaded, or an empty name, clears the preview.
    if (picture.isNull()) {
        m_wallpaperPreview->setPixmap(QPixmap());
        return;
    }
    // Scaled to the screen's pixels, so that the preview stays sharp on a HiDPI screen.
    const qreal ratio = m_wallpaperPreview->devicePixelRatioF();
    // For example, a 200×150 label at ratio 2 is scaled to fit 400×300 pixels, and the ratio then
    // makes it display at 200×150.
    QPixmap scaled =
        picture.scaled(m_wallpaperPreview->size() * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    m_wallpaperPreview->setPixmap(scaled);
}

void TSettingsFrm::setWallpaperProgress(int percent)
{
    m_wallpaperProgress->setValue(percent);
}

void TSettingsFrm::setWallpaperStatus(const QString& text)
{
    m_wallpaperStatus->setText(text);
}

void TSettingsFrm::setWallpaperBusy(bool busy)
{
    for (QPushButton* button : m_wallpaperButtons)
        button->setEnabled(!busy);
    // The override cursor is a stack, so each busy(true) needs a matching busy(false) to pop it.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool TSettingsFrm::confirmPlainWallpaper(const QString& question)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), question,
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("PlainWallpaperBox"));
    // Plain text, so the question is never read as rich text.
    box.setTextFormat(Qt::PlainText);
    // Any answer but Yes, including closing the box, counts as No.
    return box.exec() == QMessageBox::Yes;
}
