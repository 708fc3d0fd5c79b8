/*
 * Drives TSettingsFrm end to end. Each test seeds the settings file, the city list or the secret
 * store, shows the dialog, changes widgets found by their ids through control<T>, and then calls
 * Save or Close. It then checks the written ini file, the global Options and CurrentCity, the
 * secret store or the RecordingTargets. The fixture builds the environment first, so the dialog
 * only ever sees the temporary folders, and several tests reopen the same dialog to check what a
 * reload shows.
 */
#include "settings_dialog/DialogTestSupport.h"
#include "SettingsKeyTable.h"

#include "config/BoxColours.h"
#include "config/CityList.h"
#include "config/IniFile.h"
#include "config/Options.h"
#include "config/Settings.h"
#include "platform/Autostart.h"
#include "settings_dialog/ColorBox.h"
#include "settings_dialog/TSettingsFrm.h"
#include "tray/IconSettings.h"
#include "tray/TVarForm.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

QString Q(const char* text)
{
    // Turns the C string ids and keys used in the tables into QStrings.
    return QString::fromUtf8(text);
}

class SettingsDialogTest : public ::testing::Test
{
protected:
    // Shows the dialog (not modally, so the test can drive it) after loading its pages.
    void show()
    {
        // Reopening after Save or Close goes through ShowSettings again, which loads the pages
        // afresh from the stored settings.
        dialog.ShowSettings();
        dialog.show();
    }
    QCheckBox* box(const char* id) { return dialog.control<QCheckBox>(Q(id)); }
    QString stored(const char* section, const char* key)
    {
        // "<missing>" tells an absent key apart from one stored as an empty string.
        return IniFile(Settings::FilePath()).readString(Q(section), Q(key), QStringLiteral("<missing>"));
    }

    // The declaration order matters: env is built before the dialog and destroyed after it, so the
    // dialog never touches the real config or keychain.
    DialogEnvironment env;
    RecordingTargets targets;
    TSettingsFrm dialog{&targets};
};

} // namespace

TEST_F(SettingsDialogTest, EveryKeyShownAndSavedBackUnchanged)
{
    {
        // Scoped, so this IniFile has written the file and gone before the dialog reads it.
        IniFile ini(Settings::FilePath());
        for (const StoredKey& k : NonDefaultKeys())
            ini.writeString(Q(k.section), Q(k.key), Q(k.value));
        ASSERT_TRUE(ini.updateFile());
    }
    PlaySounds = true; // "Play Sounds" shows the value in memory
    show();
    // A few controls, to be sure the values reached the widgets and not only the file.
    EXPECT_FALSE(box("General/AutoUpdates")->isChecked());
    EXPECT_EQ(dialog.control<QComboBox>(QStringLiteral("General/WeatherPack"))->currentText(),
              QStringLiteral("storm"));
    EXPECT_EQ(dialog.control<QSpinBox>(QStringLiteral("TrayIcon/OffsetX"))->value(), -3);
    EXPECT_EQ(dialog.control<QComboBox>(QStringLiteral("TrayIcon/TTLeftDblClick"))->currentText(), QString());
    EXPECT_EQ(dialog.alertCityBox()->currentText(), QStringLiteral("Dallas, TX"));
    EXPECT_EQ(dialog.control<QLineEdit>(QStringLiteral("Email/EmailSubject"))->text(),
              QStringLiteral("Custom subject"));

    // Deleting the file proves that SaveSettings writes every key from the widgets rather than
    // leaving untouched lines in place.
    QFile::remove(Settings::FilePath());
    dialog.SaveSettings();
    EXPECT_FALSE(dialog.isVisible());
    const IniFile saved(Settings::FilePath());
    // Each key must come back byte for byte; a failure names its section and key.
    for (const StoredKey& k : NonDefaultKeys())
        EXPECT_EQ(saved.readString(Q(k.section), Q(k.key), QStringLiteral("<missing>")), Q(k.value))
            << k.section << "/" << k.key;
    // Beside the table only the tray icon's look, taken from the live icon, and whether the box
    // colours are automatic.
    QStringList extra;
    // Collects every saved key that the table lacks; EXPECT_EQ compares lists, so the five extras
    // must also appear in this order.
    for (const QString& section : saved.sections())
        for (const QString& key : saved.keys(section))
            if (std::none_of(NonDefaultKeys().begin(), NonDefaultKeys().end(),
                             [&](const StoredKey& k) { return Q(k.section) == section && Q(k.key) == key; }))
                extra << section + u'/' + key;
    EXPECT_EQ(extra,
              QStringList({QStringLiteral("TrayIcon/Font"), QStringLiteral("TrayIcon/AutoTextColor"),
                           QStringLiteral("TrayIcon/BackGroundColor"), QStringLiteral("TrayIcon/BorderColor"),
                           QStringLiteral("Skins/AutoBoxColors")}));
    // Compare the defaults test, where an unticked General/WindowsStart leaves autostart off after
    // Save.
    EXPECT_TRUE(Autostart::IsEnabled());
    // Shows that the dialog's session recorded the save.
    EXPECT_TRUE(dialog.session().takeSaved());
}

TEST_F(SettingsDialogTest, MissingFileShowsDefaultsAndSaveWritesThem)
{
    show();
    // The expected tick state of each checkbox when no settings file exists.
    const struct
    {
        const char* id;
        bool checked;
    } checks[] = {
        {.id = "General/AutoUpdates", .checked = true},  {.id = "Sounds/SevereOverride", .checked = true},
        {.id = "TrayIcon/Transparent", .checked = true}, {.id = "TrayHint/Location", .checked = true},
        {.id = "TrayHint/Wind", .checked = false},       {.id = "Desklets/MainUseAlpha", .checked = true},
        {.id = "Email/UseDefSubject", .checked = true},  {.id = "General/WindowsStart", .checked = false},
    };
    for (const auto& c : checks)
        EXPECT_EQ(box(c.id)->isChecked(), c.checked) << c.id;
    EXPECT_EQ(dialog.control<QComboBox>(QStringLiteral("TrayIcon/CTLeftDblClick"))->currentText(),
              QStringLiteral("Show Quick Image Viewer"));
    EXPECT_EQ(dialog.control<QLineEdit>(QStringLiteral("Email/EmailSubject"))->text(),
              QStringLiteral("Weather Alert - Tulsa, OK - Sunday, December 13, 2026"));
    EXPECT_EQ(dialog.enhancedText()->toPlainText().split(u'\n').first(),
              QStringLiteral("Now in [dnam] [sum], "));
    // Index 2 is the sound whose default lies under the data folder's Sounds directory; the Sounds
    // test resets it to the same path.
    EXPECT_EQ(dialog.soundPath(2), env.data.path() + QStringLiteral("Sounds/Camera.wav"));

    dialog.SaveSettings();
    EXPECT_EQ(stored("General", "WeatherPack"), QStringLiteral("noaa"));
    EXPECT_EQ(stored("General", "WeatherPackExt"), QStringLiteral(".png"));
    EXPECT_EQ(stored("Email", "Port"), QStringLiteral("587"));
    // With "use default subject" ticked the subject key is not written at all.
    EXPECT_EQ(stored("Email", "EmailSubject"), QStringLiteral("<missing>"));
    EXPECT_EQ(stored("TrayHint", "BackgroundColor"), QStringLiteral("FF000005"));
    // EnhancedTray.ini is written with CRLF line ends, so splitting on '\n' leaves a trailing
    // '\r'.
    EXPECT_EQ(env.data.readFile(QStringLiteral("EnhancedTray.ini")).split('\n').first(),
              "Now in [dnam] [sum], \r");
    EXPECT_FALSE(Autostart::IsEnabled());
}

TEST_F(SettingsDialogTest, TreeSelectsPagesAndOnlyTheTrayEntryHasTabs)
{
    show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Nimbora Settings"));
    ASSERT_EQ(dialog.tree()->topLevelItemCount(), TSettingsFrm::PageCount);
    // Tree item n must select page n, and the tray tab strip must be visible only for page 2.
    for (int n = 0; n < TSettingsFrm::PageCount; ++n) {
        dialog.tree()->setCurrentItem(dialog.tree()->topLevelItem(n));
        EXPECT_EQ(dialog.pages()->currentIndex(), n);
        EXPECT_EQ(dialog.trayTabs()->isVisible(), n == 2) << n;
    }
    EXPECT_EQ(dialog.trayTabs()->tabText(1), QStringLiteral("Tray Click Settings"));
}

TEST_F(SettingsDialogTest, CityChoiceOnCloseAndSave)
{
    // Closing keeps the city that was current unless a deletion happened in the dialog; saving
    // takes the city chosen in the box.
    const struct
    {
        const char* name;
        bool deleteFirst;
        bool save;
        QString expectedCurrent;
    } cases[] = {
        {.name = "close keeps the city", .deleteFirst = false, .save = false, .expectedCurrent = "Tulsa, OK"},
        {.name = "save takes the chosen city",
         .deleteFirst = false,
         .save = true,
         .expectedCurrent = "Fresno, CA"},
        {.name = "close after a deletion takes it",
         .deleteFirst = true,
         .save = false,
         .expectedCurrent = "Fresno, CA"},
    };
    for (const auto& c : cases) {
        // Rewritten for each case, so the current city goes back to Tulsa and one case's choice
        // cannot leak into the next.
        env.writeCities(
            {QStringLiteral("Tulsa, OK"), QStringLiteral("Dallas, TX"), QStringLiteral("Fresno, CA")}, 0);
        show();
        ASSERT_EQ(dialog.cityBox()->currentText(), QStringLiteral("Tulsa, OK")) << c.name;
        if (c.deleteFirst) {
            // Deleting index 1 removes Dallas; both the city box and the alert city box must
            // shrink to two.
            dialog.cityBox()->setCurrentIndex(1);
            dialog.control<QPushButton>(QStringLiteral("DeleteCityButton"))->click();
            ASSERT_EQ(dialog.cityBox()->count(), 2) << c.name;
            ASSERT_EQ(dialog.alertCityBox()->count(), 2) << c.name;
        }
        dialog.cityBox()->setCurrentIndex(dialog.cityBox()->findText(QStringLiteral("Fresno, CA")));
        if (c.save)
            dialog.SaveSettings();
        else
            dialog.CloseSettings();
        EXPECT_FALSE(dialog.isVisible()) << c.name;
        EXPECT_EQ(CurrentCity.City, c.expectedCurrent) << c.name;
    }
}

TEST_F(SettingsDialogTest, EmptyCityListGetsTheFirstCityAtShow)
{
    // With no cities, showing the dialog must add the default city, so both boxes hold exactly one
    // entry.
    env.writeCities({}, 0);
    show();
    ASSERT_EQ(dialog.cityBox()->count(), 1);
    EXPECT_EQ(dialog.cityBox()->itemText(0), CityList::DefaultCity().City);
    EXPECT_EQ(dialog.alertCityBox()->count(), 1);
}

TEST_F(SettingsDialogTest, AlertCityWithTwoEqualNamesSelectsTheLast)
{
    // Springfield sits at indices 0 and 2 and Tulsa is current; an AlertCity that matches both
    // names must pick index 2.
    env.writeCities(
        {QStringLiteral("Springfield"), QStringLiteral("Tulsa, OK"), QStringLiteral("Springfield")}, 1);
    WriteSettingString(QStringLiteral("Alerts"), QStringLiteral("AlertCity"), QStringLiteral("Springfield"));
    show();
    EXPECT_EQ(dialog.alertCityBox()->currentIndex(), 2);
}

TEST_F(SettingsDialogTest, SoundsPageButtonsWriteOnlyTheSelectedSound)
{
    show();
    auto* list = dialog.control<QComboBox>(QStringLiteral("SoundList"));
    auto* path = dialog.control<QLineEdit>(QStringLiteral("SoundPath"));
    // RepeatSevere is visible for the first sound and hidden for the sound at index 1.
    EXPECT_TRUE(!box("Sounds/RepeatSevere")->isHidden());
    list->setCurrentIndex(1);
    EXPECT_FALSE(!box("Sounds/RepeatSevere")->isHidden());
    EXPECT_EQ(path->text(), env.data.path() + QStringLiteral("Sounds/Dzing.wav"));
    path->setText(QStringLiteral("/sounds/new.wav"));
    dialog.control<QPushButton>(QStringLiteral("SoundSave"))->click();
    const IniFile after(Settings::FilePath());
    // SoundSave writes only the selected sound, so NewWeather is the sole key in Sounds.
    EXPECT_EQ(after.keys(QStringLiteral("Sounds")), QStringList{QStringLiteral("NewWeather")});
    EXPECT_EQ(stored("Sounds", "NewWeather"), QStringLiteral("/sounds/new.wav"));

    list->setCurrentIndex(2);
    path->setText(QStringLiteral("/elsewhere.wav"));
    // SoundReset restores the default path of sound 2 in both the field and the file.
    dialog.control<QPushButton>(QStringLiteral("SoundReset"))->click();
    EXPECT_EQ(path->text(), env.data.path() + QStringLiteral("Sounds/Camera.wav"));
    EXPECT_EQ(stored("Sounds", "DownloadSuccess"), env.data.path() + QStringLiteral("Sounds/Camera.wav"));
    // Written at once: "&Close" keeps them.
    dialog.CloseSettings();
    EXPECT_EQ(stored("Sounds", "NewWeather"), QStringLiteral("/sounds/new.wav"));
}

TEST_F(SettingsDialogTest, UseDefaultSubjectSwitchesTheBox)
{
    WriteSettingString(QStringLiteral("Email"), QStringLiteral("EmailSubject"),
                       QStringLiteral("Stored subject"));
    show();
    QCheckBox* useDefault = box("Email/UseDefSubject");
    auto* subject = dialog.control<QLineEdit>(QStringLiteral("Email/EmailSubject"));
    // The box starts ticked, so this click unticks it and brings back the stored subject; ticking
    // it again shows the default subject built from the current city and the target's date label.
    useDefault->click();
    EXPECT_EQ(subject->text(), QStringLiteral("Stored subject"));
    subject->setText(QStringLiteral("My own"));
    useDefault->click();
    EXPECT_EQ(subject->text(), QStringLiteral("Weather Alert - Tulsa, OK - Sunday, December 13, 2026"));
    dialog.SaveSettings();
    // Saving with the default ticked throws away the typed subject and leaves the earlier stored
    // one.
    EXPECT_EQ(stored("Email", "EmailSubject"), QStringLiteral("Stored subject"));

    show();
    // After the reopen the box is ticked again, so this click unticks it and the typed subject is
    // saved.
    useDefault->click();
    subject->setText(QStringLiteral("My own"));
    dialog.SaveSettings();
    EXPECT_EQ(stored("Email", "EmailSubject"), QStringLiteral("My own"));
}

TEST_F(SettingsDialogTest, BadInputIsRefusedOrIgnoredAndNothingIsLost)
{
    WriteSettingString(QStringLiteral("Email"), QStringLiteral("ToAddress"),
                       QStringLiteral("kept@example.org"));
    show();
    // Letters typed into number boxes never replace their last valid value.
    for (const char* id : {"Email/Port", "TrayIcon/OffsetX"}) {
        auto* number = dialog.control<QSpinBox>(Q(id));
        const int before = number->value();
        number->setFocus();
        number->selectAll();
        // selectAll comes first, so any accepted character would replace the value; Tab then
        // leaves the box to commit it.
        TypeText(number, QStringLiteral("abc"));
        PressKey(number, Qt::Key_Tab);
        EXPECT_EQ(number->value(), before) << id;
    }
    // An address with a line break: a clear message, nothing written, the dialog stays open.
    auto* to = dialog.control<QLineEdit>(QStringLiteral("Email/ToAddress"));
    to->setText(QStringLiteral("a@example.org\nBcc: b@example.org"));
    const QByteArray before = env.data.readFile(QStringLiteral("settings.ini"));
    {
        // The BoxAnswer is scoped so its timer stops before the file and dialog are checked.
        BoxAnswer answer(QMessageBox::Ok);
        dialog.SaveSettings();
        EXPECT_TRUE(answer.text().contains(QStringLiteral("line break"))) << answer.text().toStdString();
    }
    // A refused save leaves settings.ini unchanged byte for byte.
    EXPECT_EQ(env.data.readFile(QStringLiteral("settings.ini")), before);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(to->text().contains(QStringLiteral("Bcc")));
    dialog.CloseSettings();
}

TEST_F(SettingsDialogTest, LongTextsSurviveTheSaveButtonWhole)
{
    // Thirty addresses of 22 characters and their separators: 689 characters.
    QStringList addresses;
    for (int n = 1; n <= 30; ++n)
        addresses << QStringLiteral("member-%1@example.org").arg(n, 3, 10, QLatin1Char('0'));
    const QString recipients = addresses.join(u';');
    // Each address is 22 characters with a zero-padded three-digit number: 30 × 22 = 660, plus 29
    // separators = 689.
    ASSERT_EQ(recipients.size(), 689);
    const QString sound =
        env.data.path() + QStringLiteral("Sounds/") + QString(300, u'w') + QStringLiteral(".wav");
    WriteSettingString(QStringLiteral("Email"), QStringLiteral("ToAddress"), recipients);
    WriteSettingString(QStringLiteral("Sounds"), QStringLiteral("NewWeather"), sound);
    show();
    EXPECT_EQ(dialog.control<QLineEdit>(QStringLiteral("Email/ToAddress"))->text(), recipients);
    QPushButton* save = nullptr;
    // The button is found by its label and clicked, so the test goes through the real Save button
    // rather than SaveSettings().
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("&Save"))
            save = button;
    ASSERT_NE(save, nullptr);
    save->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(stored("Email", "ToAddress"), recipients);
    EXPECT_EQ(stored("Sounds", "NewWeather"), sound);
    // Reloading the globals from the file shows the long path survives the whole round trip.
    LoadOptions();
    EXPECT_EQ(NewWeatherSound, sound);
}

TEST_F(SettingsDialogTest, PasswordIsNeverShownAndKeptUnlessRetyped)
{
    env.secrets.values[QStringLiteral("Email/Password")] = QStringLiteral("old secret");
    show();
    auto* password = dialog.control<QLineEdit>(QStringLiteral("Email/Password"));
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_FALSE(password->placeholderText().isEmpty());
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // Saving with the field left empty keeps the stored secret, and no password is ever written to
    // settings.ini.
    dialog.SaveSettings();
    EXPECT_EQ(env.secrets.values.value(QStringLiteral("Email/Password")), QStringLiteral("old secret"));
    EXPECT_EQ(stored("Email", "Password"), QStringLiteral("<missing>"));

    show();
    password->setFocus();
    // Typed key by key, as a user would, rather than set through setText.
    TypeText(password, QStringLiteral("new secret"));
    dialog.SaveSettings();
    EXPECT_EQ(env.secrets.values.value(QStringLiteral("Email/Password")), QStringLiteral("new secret"));
    EXPECT_EQ(stored("Email", "Password"), QStringLiteral("<missing>"));
}

TEST_F(SettingsDialogTest, TrayIconPageActsAtOnce)
{
    show();
    box("TrayIcon/ShowBorder")->click();
    // Tray icon controls change the live style through the targets at once, without Save.
    EXPECT_TRUE(targets.style.showBorder);
    dialog.control<QSpinBox>(QStringLiteral("TrayIcon/OffsetY"))->setValue(4);
    EXPECT_EQ(targets.style.offsetY, 4);
    box("TrayIcon/Transparent")->click();
    // Transparent starts ticked; unticking it clears the style flag and leaves no base image
    // loaded.
    EXPECT_FALSE(targets.style.transparent);
    EXPECT_FALSE(targets.baseLoaded);
    // The next load of the base image fails, so ticking Transparent again must show a box that
    // names the icon file it tried.
    targets.baseLoadWorks = false;
    {
        BoxAnswer answer(QMessageBox::Ok);
        box("TrayIcon/Transparent")->click();
        EXPECT_TRUE(answer.text().endsWith(QStringLiteral("Html/images/clearicon.ico")))
            << answer.text().toStdString();
    }
    // Degree symbol and the over-100 rules are written at once.
    box("TrayIcon/ShowSymbol")->click();
    EXPECT_EQ(stored("TrayIcon", "ShowSymbol"), QStringLiteral("1"));
    // Feels like: the feels-like value when there is one; unticked before any weather, the
    // no-value text that fits the icon.
    box("TrayIcon/ShowFeelsLike")->click();
    EXPECT_EQ(targets.iconText, QString());
    EXPECT_TRUE(dialog.trayState().feelsLikeTicked);
    box("TrayIcon/ShowFeelsLike")->click();
    EXPECT_EQ(targets.iconText, QStringLiteral("--"));
    targets.record.FeelsLike = QStringLiteral("97");
    box("TrayIcon/ShowFeelsLike")->click();
    EXPECT_EQ(targets.iconText, QStringLiteral("97"));
    // Test102 is tracked in the dialog's tray state, and the state counts as open only while the
    // dialog is shown.
    dialog.control<QCheckBox>(QStringLiteral("Test102"))->click();
    EXPECT_TRUE(dialog.trayState().test102Ticked);
    EXPECT_TRUE(dialog.trayState().open);
    dialog.CloseSettings();
    EXPECT_FALSE(dialog.trayState().open);
}

// Save with nothing changed stores the icon's text colour as automatic, so the next start works
// it out for the panel again; only the user's own choice is stored as a colour.
TEST_F(SettingsDialogTest, SaveKeepsTheAutomaticTextColourUntilTheUserChoosesOne)
{
    const auto savedStyle = [] {
        // Reads the style back from the file, falling back to the built-in style for missing keys.
        return IconSettings::Read(IniFile(Settings::FilePath()), TrayIconStyle::BuiltIn());
    };
    show();
    QCheckBox* automatic = dialog.control<QCheckBox>(QStringLiteral("TrayAutoTextColor"));
    ASSERT_NE(automatic, nullptr);
    EXPECT_TRUE(automatic->isChecked());
    dialog.SaveSettings();
    TrayIconStyle read = savedStyle();
    EXPECT_TRUE(read.autoTextColor);
    // With automatic text colour, a light panel must resolve to black text.
    EXPECT_EQ(TrayIconRenderer::Resolved(read, QColor("#e8e8e7")).textColor, QColor(Qt::black))
        << "dark text on a light panel after Save";

    // The user's choice: the box cleared (as the "Text Color" button does after a pick).
    show();
    // Unticking the box stands in for the user's own colour choice; the saved colour is the live
    // icon's text colour.
    automatic->click();
    EXPECT_FALSE(targets.style.autoTextColor) << "acts on the icon at once";
    dialog.SaveSettings();
    read = savedStyle();
    EXPECT_FALSE(read.autoTextColor);
    EXPECT_EQ(read.textColor, targets.style.textColor);

    // Ticked again: automatic once more, also across the next Save.
    show();
    // The reload shows the unticked state that was saved.
    EXPECT_FALSE(automatic->isChecked());
    automatic->click();
    dialog.SaveSettings();
    EXPECT_TRUE(savedStyle().autoTextColor);
}

// The box colours' automatic state: a Save with nothing chosen keeps the boxes in the skin's
// colours, black on white chosen for real stays black on white, "Reset to Default" goes back.
TEST_F(SettingsDialogTest, SaveKeepsTheBoxColoursAutomaticUntilTheUserChoosesEvenBlackOnWhite)
{
    const auto savedBoxes = [] {
        // Options are reset before loading, so only what the file holds decides the result.
        ResetOptions();
        LoadOptions();
        return BoxColours::Resolve(Options.SkinBackgroundColor, Options.SkinTextColor,
                                   Options.AutoBoxColours);
    };
    show();
    dialog.SaveSettings();
    EXPECT_EQ(stored("Skins", "AutoBoxColors"), "1");
    EXPECT_TRUE(savedBoxes().followsSkin()) << "nothing chosen: the boxes follow the skin";

    show();
    // Background is the active half of the pair, so the first colour chosen goes to the
    // background; ticking SkinTextColor moves the ColorBox to the text colour.
    ASSERT_TRUE(box("SkinBackground")->isChecked());
    dialog.control<ColorBox>(QStringLiteral("SkinColour"))->chooseColor(Colors::Black);
    box("SkinTextColor")->click();
    dialog.control<ColorBox>(QStringLiteral("SkinColour"))->chooseColor(Colors::White);
    dialog.SaveSettings();
    // An explicit choice turns the automatic state off even when it matches black on white.
    EXPECT_EQ(stored("Skins", "AutoBoxColors"), "0");
    BoxColours read = savedBoxes();
    EXPECT_EQ(read.background, Colors::Black) << "the user's black on white is no untouched pair";
    EXPECT_EQ(read.text, Colors::White);

    show(); // and it survives a Save with nothing changed
    dialog.SaveSettings();
    read = savedBoxes();
    EXPECT_EQ(read.background, Colors::Black);
    EXPECT_EQ(read.text, Colors::White);

    show();
    {
        BoxAnswer answer(QMessageBox::Ok);
        // Reset asks first; Ok confirms, and the Save that follows returns the boxes to the skin's
        // colours.
        dialog.control<QPushButton>(QStringLiteral("SkinReset"))->click();
    }
    dialog.SaveSettings();
    EXPECT_TRUE(savedBoxes().followsSkin());
    ResetOptions();
}

TEST_F(SettingsDialogTest, ColourPairsAndColourBoxes)
{
    WriteSettingString(QStringLiteral("TrayHint"), QStringLiteral("TextColor"), QStringLiteral("000000FF"));
    show();
    // Enhanced Tray: "Text Color" takes over from "Background" and the box shows the text colour.
    box("EnhancedTextColor")->click();
    EXPECT_FALSE(box("EnhancedBackground")->isChecked());
    EXPECT_EQ(dialog.control<ColorBox>(QStringLiteral("EnhancedColour"))->color(), 0x000000FFu);
    // A chosen colour goes into Options at once and refreshes the tray popup.
    dialog.control<ColorBox>(QStringLiteral("EnhancedColour"))->chooseColor(0x0000FF00u);
    EXPECT_EQ(Options.TrayHintTextColor, 0x0000FF00u);
    EXPECT_GT(targets.popupRefreshes, 0);

    // Desklet colour: kept only when a desklet exists.
    const TColor before = Options.DeskletTextColor;
    // With no desklet the choice is ignored; once one exists it is kept and the desklet is
    // refreshed exactly once.
    dialog.control<ColorBox>(QStringLiteral("DeskletColour"))->chooseColor(0x00FF0000u);
    EXPECT_EQ(Options.DeskletTextColor, before);
    targets.desklet = true;
    dialog.control<ColorBox>(QStringLiteral("DeskletColour"))->chooseColor(0x00FF0000u);
    EXPECT_EQ(Options.DeskletTextColor, 0x00FF0000u);
    EXPECT_EQ(targets.deskletRefreshes, 1);

    // Skins: a pair of exclusive boxes, "Reset to Default" asks first.
    box("SkinTextColor")->click();
    EXPECT_FALSE(box("SkinBackground")->isChecked());
    box("SkinTextColor")->click();
    EXPECT_TRUE(box("SkinBackground")->isChecked());
    const TColor skinBackground = Options.SkinBackgroundColor;
    {
        // Cancel leaves the skin colours as they were.
        BoxAnswer answer(QMessageBox::Cancel);
        dialog.control<QPushButton>(QStringLiteral("SkinReset"))->click();
        EXPECT_EQ(answer.text(),
                  QStringLiteral("This will reset color settings back to default \n\rsettings."));
    }
    EXPECT_EQ(Options.SkinBackgroundColor, skinBackground);
    {
        BoxAnswer answer(QMessageBox::Ok);
        // Ok puts the skin colours back to the window and window-text defaults.
        dialog.control<QPushButton>(QStringLiteral("SkinReset"))->click();
    }
    EXPECT_EQ(Options.SkinBackgroundColor, Colors::Window);
    EXPECT_EQ(Options.SkinTextColor, Colors::WindowText);
    // Save writes the reset skin colour together with the colours chosen earlier in this test.
    dialog.SaveSettings();
    EXPECT_EQ(stored("Skins", "BackgroundColor"), QStringLiteral("FF000005"));
    EXPECT_EQ(stored("TrayHint", "TextColor"), QStringLiteral("0000FF00"));
    EXPECT_EQ(stored("Desklets", "TextColor"), QStringLiteral("00FF0000"));
}

TEST_F(SettingsDialogTest, StretchAndTileExcludeEachOtherAndVariablesWindowOpens)
{
    show();
    QCheckBox* stretch = box("WallPaper/Stretch");
    QCheckBox* tile = box("WallPaper/Tile");
    ASSERT_TRUE(stretch->isChecked());
    // Ticking Tile unticks Stretch, and ticking Stretch unticks Tile.
    tile->click();
    EXPECT_TRUE(tile->isChecked());
    EXPECT_FALSE(stretch->isChecked());
    stretch->click();
    EXPECT_FALSE(tile->isChecked());

    // The variables window opens on demand, and saving the dialog hides it.
    dialog.control<QPushButton>(QStringLiteral("VariablesButton"))->click();
    ASSERT_NE(dialog.variablesWindow(), nullptr);
    EXPECT_TRUE(dialog.variablesWindow()->isVisible());
    dialog.SaveSettings();
    EXPECT_FALSE(dialog.variablesWindow()->isVisible());
}
