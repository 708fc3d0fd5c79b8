/*
 * Checks how the Skins menu, the settings dialog and the desktop's colour-scheme setting drive the
 * skin engine, the main window's palette and the generated HTML pages. Each test builds a new main
 * window and its wiring over a temporary data folder. The folder holds settings, one forecast and
 * two page templates whose placeholders expose the page colours. The test then runs the start-up
 * skin step through start() or startWithoutChoice() before acting on menu entries or dialog
 * controls. Options, the weather record and the active skin name are shared globals, so TearDown
 * puts them back after the wiring is gone. ReadabilityFaults measures contrast from grabbed
 * pictures of each control, and DesktopSchemeTest adds a private session bus with a
 * settings-portal double to drive scheme changes.
 */
#include "alerts/AlertProcessor.h"
#include "app/ImagesPageWidget.h"
#include "app/MainWindowWiring.h"
#include "app/SettingsDialogWiring.h"
#include "app/SkinWiring.h"
#include "app/StartupFlags.h"
#include "app/TForm1.h"
#include "base/Mnemonics.h"
#include "config/CityList.h"
#include "config/CityListViews.h"
#include "config/Options.h"
#include "config/Settings.h"
#include "locations/TLocationFrm.h"
#include "pages/CurrentPages.h"
#include "pages/SkinColours.h"
#include "pages/UpdateFiles.h"
#include "settings_dialog/TSettingsFrm.h"
#include "skins/SkinContrast.h"
#include "skins/SkinEngine.h"
#include "skins/SkinSelection.h"
#include "skins/StoredSkins.h"
#include "tray/TrayPresence.h"
#include "tray/TTransFrm.h"
#include "tray/TTrayWForm.h"
#include "update/CurrentAlertBanner.h"
#include "weather/NOAAWeather.h"

#include "browser/WebBrowser.h"
#include "SkinTestSupport.h"
#include "support/PrivateSessionBus.h"
#include "support/SettingsPortalDouble.h"
#include "support/TestDataFolder.h"
#include "support/Wait.h"
#include "update/WeatherSession.h"

#include <functional>
#include <gtest/gtest.h>
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

namespace {

// Tallies how many pixels hold each exact ARGB value; a W×H picture gives counts summing to W·H,
// and an empty picture gives an empty table.
QHash<QRgb, int> ColourCounts(const QImage& picture)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    }
    return counts;
}

// Picks the colour with the highest pixel count; on a tie the one met first in the hash's
// iteration order wins, and that order is unspecified.
QColor MostCommonColour(const QImage& picture)
{
    const QHash<QRgb, int> counts = ColourCounts(picture);
    QRgb common = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(common))
            common = it.key();
    }
    return QColor(common);
}

// The contrast of a picture's text: its most common colour is the background, the colour that
// stands out most from it is the text (glyph stems are drawn in the full text colour).
double TextContrastIn(const QImage& picture)
{
    // Alpha is masked off here and for each candidate colour below, so only the RGB channels enter
    // the ratio.
    const quint32 background = MostCommonColour(picture).rgb() & 0xffffff;
    // Starting at 1.0 keeps the result at 1.0 or more; taking the maximum over every colour picks
    // the one that stands out most, so paler antialiasing shades around the glyphs cannot lower
    // it.
    double best = 1.0;
    for (const QRgb colour : ColourCounts(picture).keys())
        best = std::max(best, SkinContrast::Ratio(QColor(colour).rgb() & 0xffffff, background));
    return best;
}

bool Near(const QColor& a, const QColor& b)
{
    // Sum of absolute channel differences under 48: (200,200,200) against (210,215,190) sums to
    // 10+15+10 = 35 and counts as near, while a difference of 16 on every channel sums to 48 and
    // does not.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 48;
}

// What the user cannot read on the dialog's visible page: "page 3, label 'Size': 1.4:1".
QStringList ReadabilityFaults(QWidget& dialog, const QColor& skinBase, int page)
{
    QStringList faults;
    // Shared check for one piece of text: it returns early when the text is blank, the control
    // hidden or the area empty, so controls on pages not shown never report.
    auto check = [&](QWidget* control, const QString& text, const QRect& textArea) {
        if (text.trimmed().isEmpty() || !control->isVisible() || textArea.isEmpty())
            return;
        // Disabled controls are held to the lower DisabledTextMinimum, enabled ones to
        // TextMinimum.
        const double needed =
            control->isEnabled() ? SkinContrast::TextMinimum : SkinContrast::DisabledTextMinimum;
        // Contrast is measured on the rendered pixels of the text area, so style sheets, palettes
        // and the style's own painting all count.
        const double ratio = TextContrastIn(control->grab(textArea).toImage());
        if (ratio < needed)
            faults << QStringLiteral("page %1, %2 '%3': %4:1")
                          .arg(page)
                          .arg(QString::fromLatin1(control->metaObject()->className()), text)
                          .arg(ratio, 0, 'f', 1);
    };
    // Labels showing a pixmap are skipped: their picture has no single text colour to measure.
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->pixmap().isNull())
            check(label, label->text(), label->contentsRect());
    }
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        // Only check boxes and radio buttons are measured; push buttons and other QAbstractButton
        // kinds are passed over.
        if (!qobject_cast<QCheckBox*>(button) && !qobject_cast<QRadioButton*>(button))
            continue;
        // The option is filled from the button as for painting, so the sub-element rectangles
        // below match where the style really draws text and indicator.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool radio = qobject_cast<QRadioButton*>(button);
        check(button, button->text(),
              button->style()->subElementRect(
                  radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, button));
        // The indicator rectangle is shrunk by 3 pixels on every side so its frame drops out and
        // the most common colour left is the fill.
        const QRect indicator =
            button->style()
                ->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
                                 &option, button)
                .adjusted(3, 3, -3, -3);
        // Only unchecked indicators are compared with the skin's Base colour, since a check mark
        // or dot covers part of the fill; hidden or disabled buttons are left out.
        if (button->isVisible() && button->isEnabled() && !button->isChecked() && !indicator.isEmpty()) {
            const QColor fill = MostCommonColour(button->grab(indicator).toImage());
            if (!Near(fill, skinBase))
                faults << QStringLiteral("page %1, indicator of '%2' filled %3, not the skin's %4")
                              .arg(page)
                              .arg(button->text(), fill.name(), skinBase.name());
        }
    }
    for (QComboBox* box : dialog.findChildren<QComboBox*>()) {
        // Editable combo boxes are skipped; for the others the whole box, inset 2 pixels to leave
        // out its frame, is measured against the current text.
        if (!box->isEditable())
            check(box, box->currentText(), box->rect().adjusted(2, 2, -2, -2));
    }
    return faults;
}

// The main window with its wiring on a data folder with page templates and a record, as after
// a successful update.
class SkinMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The data folder is written before Options are loaded and the wiring is built, so both
        // read these files; sounds and alert mail are off and the main desklet on.
        data.writeFile(QStringLiteral("settings.ini"),
                       "[Sounds]\r\nPlay=0\r\n[Alerts]\r\nAlertMail=0\r\n[Desklets]\r\nUseMainDesklet=1\r\n");
        data.writeFile(QStringLiteral("weatherdata.ini"), "[Forecasts]\r\nTotal=1\r\nLastIdx=0\r\nCIdx=0\r\n"
                                                          "[Forecast0]\r\nCity=Tulsa, OK\r\nSite=TSA\r\n");
        // The placeholders put the skin's page colours into the written Html pages, so tests can
        // look for a colour string in Html/conditions.html.
        data.writeFile(QStringLiteral("Html/templates/conditions.html"),
                       "<html><body style=\"background:{[clrloc_back]}\">{[tmp]}</body></html>");
        data.writeFile(QStringLiteral("Html/templates/noalerts.html"),
                       "<html><body>{[clrtd_back]}</body></html>");
        ResetOptions();
        LoadOptions(nullptr, QString());
        // Clearing the alert path and marking the last update as good lets skin changes rewrite
        // the pages; the temperature gives the conditions template a value to fill.
        AlertProcessor::Instance().AlertFilePath.clear();
        WeatherRecord().Temperature = QStringLiteral("72");
        WeatherSession::Instance().setLastUpdateFailed(false);
        // The wiring is built last, once every global it reads is in place; skins points into it
        // and stays valid only until TearDown resets the wiring.
        wiring = std::make_unique<MainWindowWiring>(form);
        skins = &wiring->skins();
    }
    void TearDown() override
    {
        // The wiring goes first, then the globals it used are put back, so the next test starts
        // unskinned with default options.
        wiring.reset();
        WeatherRecord() = TNOAAWeather();
        SetActiveSkinName(QString());
        ResetOptions();
    }
    // Reads the generated page in Html/, not the template.
    QByteArray conditionsPage() const { return data.readFile(QStringLiteral("Html/conditions.html")); }
    QString lastSkin() const
    {
        // The marker "(none)" comes back when settings.ini holds no LastSkin, so tests can tell a
        // value never stored from any stored one.
        return ReadSettingString(QStringLiteral("Skins"), QStringLiteral("LastSkin"),
                                 QStringLiteral("(none)"));
    }
    // The start-up step with LastSkin (stored, as a choice of the Skins menu) and Enabled as given.
    void start(const QString& lastSkin = QStringLiteral("13"), bool enabled = true)
    {
        // Options are set directly rather than read from settings.ini; the form is shown before
        // applySkinAtStart, the order both start helpers keep.
        Options.LastSkin = lastSkin;
        Options.SkinChosen = true;
        Options.SkinsEnabled = enabled;
        form.show();
        form.hooks().applySkinAtStart();
    }
    // The start-up step of a settings file without LastSkin: no skin chosen.
    void startWithoutChoice(bool enabled = true)
    {
        // An ASSERT in a void helper only leaves this helper; the calling test goes on unless it
        // checks for a fatal failure.
        ASSERT_FALSE(Options.SkinChosen) << "the data folder's settings.ini holds no LastSkin";
        Options.SkinsEnabled = enabled;
        form.show();
        form.hooks().applySkinAtStart();
    }
    // Drops the mnemonic marker so captions compare as plain text.
    QString caption() const { return Mnemonics::Plain(form.mainMenu().currentSkin->text()); }
    QColor windowColour() const { return form.palette().color(QPalette::Window); }

    TestDataFolder data;
    // Declared before wiring, so members are destroyed wiring first even without TearDown.
    TForm1 form;
    std::unique_ptr<MainWindowWiring> wiring;
    // Borrowed from wiring, never owned.
    SkinWiring* skins = nullptr;
};

TEST_F(SkinMenuTest, StoredSkinsAreTwentyFiveRadioEntriesTaggedWithTheirNumbers)
{
    // Every stored entry must be checkable, carry its own index as data and sit in an exclusive
    // group, so choosing one unchecks the rest.
    const QList<QAction*> entries = form.mainMenu().storedSkinsMenu->actions();
    ASSERT_EQ(entries.size(), StoredSkins::Count);
    for (int n = 0; n < StoredSkins::Count; ++n) {
        EXPECT_EQ(Mnemonics::Plain(entries[n]->text()), StoredSkins::Caption(n));
        EXPECT_EQ(entries[n]->data().toInt(), n);
        EXPECT_TRUE(entries[n]->isCheckable());
        ASSERT_TRUE(entries[n]->actionGroup());
        EXPECT_TRUE(entries[n]->actionGroup()->isExclusive());
    }
    // Before the start step no skin is active; start() with its default LastSkin "13" then checks
    // entry 13.
    EXPECT_EQ(caption(), "Active Skin: None");
    start();
    EXPECT_EQ(caption(), "Active Skin: Plex");
    EXPECT_TRUE(skins->storedSkinEntry(13)->isChecked());
}

TEST_F(SkinMenuTest, StartAppliesTheRememberedSkinToTheWindowsAndTheCaption)
{
    // LastSkin "6" names stored entry 6; the location colour in SkinColours and the boxes without
    // style sheets show the skin reached pages and widgets through the palette alone.
    start(QStringLiteral("6"));
    EXPECT_EQ(caption(), "Active Skin: Neos");
    EXPECT_TRUE(skins->storedSkinEntry(6)->isChecked());
    EXPECT_TRUE(form.mainMenu().skinSupportOn->isChecked());
    EXPECT_EQ(windowColour(), skins->engine().skinPalette().color(QPalette::Window));
    EXPECT_EQ(SkinColours().LocationBack, "#4a4a4a");
    // Untouched box colours follow the skin: no box has colours of its own.
    EXPECT_TRUE(form.cityBox()->styleSheet().isEmpty());
    EXPECT_TRUE(form.imagesPage()->mapList()->styleSheet().isEmpty());
}

TEST_F(SkinMenuTest, StartWithSkinsOffLeavesThePlatformLook)
{
    // The palette is taken after show() but before the start step, so only the skin step could
    // have changed it.
    form.show();
    const QPalette before = form.palette();
    start(QStringLiteral("6"), false);
    EXPECT_EQ(caption(), "Active Skin: None");
    EXPECT_TRUE(form.mainMenu().skinSupportOff->isChecked());
    EXPECT_EQ(form.palette(), before);
    EXPECT_TRUE(form.cityBox()->styleSheet().isEmpty());
}

// Skins off at start load none; the first switch on, from the menu or the settings dialog, loads
// the remembered skin at once instead of after a restart.
namespace {

// The two ways the user can turn skins on, each run through the same test.
enum class SkinSwitch
{
    SkinsMenu,
    SettingsDialog,
};

class SkinSwitchOnTest : public SkinMenuTest, public ::testing::WithParamInterface<SkinSwitch>
{
protected:
    void switchOn()
    {
        // The menu entry is triggered directly; the dialog path first stores Enabled as false so
        // the check box opens unchecked and one click turns it on.
        if (GetParam() == SkinSwitch::SkinsMenu) {
            form.mainMenu().skinSupportOn->trigger();
            return;
        }
        // The dialog shows what settings.ini holds, as after a start with skins off.
        WriteSettingBool(QStringLiteral("Skins"), QStringLiteral("Enabled"), false);
        TSettingsFrm& dialog = wiring->settings().dialog();
        dialog.ShowSettings();
        dialog.findChild<QCheckBox*>(QStringLiteral("Skins/Enabled"))->click();
    }
};

} // namespace

TEST_P(SkinSwitchOnTest, AfterAStartWithSkinsOffLoadsTheRememberedSkin)
{
    start(QStringLiteral("6"), false);
    // Starting with skins off must leave the engine with no skin name; after switchOn the
    // remembered entry 6 is loaded at once.
    ASSERT_TRUE(skins->engine().skinName().isEmpty());
    switchOn();
    EXPECT_TRUE(skins->engine().skinning());
    EXPECT_EQ(skins->engine().skinName(), "Neos");
    EXPECT_EQ(caption(), "Active Skin: Neos");
    EXPECT_TRUE(skins->storedSkinEntry(6)->isChecked());
    EXPECT_EQ(windowColour(), skins->engine().skinPalette().color(QPalette::Window));
}

// The name generator gives each instance a readable suffix instead of its index.
INSTANTIATE_TEST_SUITE_P(BothSwitches, SkinSwitchOnTest,
                         ::testing::Values(SkinSwitch::SkinsMenu, SkinSwitch::SettingsDialog),
                         [](const ::testing::TestParamInfo<SkinSwitch>& way) {
                             return way.param == SkinSwitch::SkinsMenu ? "SkinsMenu" : "SettingsDialog";
                         });

// The page colours follow SkinsEnabled, not the engine: with skin support off, the default row
// even though a skin is still loaded.
TEST_F(SkinMenuTest, SkinSupportOffGivesDefaultPageColoursWhileASkinIsLoaded)
{
    start();
    // Choosing entry 6 after the default start changes LastSkin to "6" and puts that skin's
    // location background into the page.
    skins->storedSkinEntry(6)->trigger(); // Neos
    EXPECT_TRUE(conditionsPage().contains("#4a4a4a"));
    EXPECT_EQ(lastSkin(), "6");
    const QPalette platform = skins->engine().platformPalette();

    // With support off the skin stays loaded, yet the page is rewritten with the default row, the
    // window takes the platform palette and Enabled is stored false.
    form.mainMenu().skinSupportOff->trigger();
    EXPECT_EQ(skins->engine().skinName(), "Neos") << "still loaded";
    EXPECT_TRUE(conditionsPage().contains("#3e74c4")) << conditionsPage().toStdString();
    EXPECT_EQ(form.palette().color(QPalette::Window), platform.color(QPalette::Window));
    EXPECT_EQ(caption(), "Active Skin: None");
    EXPECT_FALSE(ReadSettingBool(QStringLiteral("Skins"), QStringLiteral("Enabled"), true));
    EXPECT_TRUE(form.mainMenu().skinSupportOff->isChecked());

    // A second Off must leave the engine not skinning; On then brings Neos back to the page, the
    // caption and the stored setting.
    form.mainMenu().skinSupportOff->trigger(); // already off: nothing changes
    EXPECT_FALSE(skins->engine().skinning());
    form.mainMenu().skinSupportOn->trigger();
    EXPECT_TRUE(conditionsPage().contains("#4a4a4a"));
    EXPECT_EQ(caption(), "Active Skin: Neos");
    EXPECT_TRUE(ReadSettingBool(QStringLiteral("Skins"), QStringLiteral("Enabled"), false));
}

TEST_F(SkinMenuTest, SkinFileNamedNeosSelectsThatColourRowAtTheNextFill)
{
    start();
    // SkinText builds a skin file whose SkinName is "NEOS"; the chooser double returns its path
    // and checks that the chooser opens in the user skins folder.
    const QString path =
        data.writeFile(QStringLiteral("mine/neos-like.skn"), SkinText(QStringLiteral("NEOS")));
    skins->setFileChooser([&](const QString& folder) {
        EXPECT_EQ(folder, StoredSkins::UserFolder());
        return path;
    });
    const QByteArray pageBefore = conditionsPage();
    form.mainMenu().loadSkinFromDisk->trigger();
    // The file's path becomes LastSkin and its folder, with a trailing slash, becomes
    // SkinDirectory, while no stored entry stays checked.
    EXPECT_EQ(caption(), "Active Skin: NEOS");
    EXPECT_EQ(lastSkin(), path);
    EXPECT_EQ(ReadSettingString(QStringLiteral("Skins"), QStringLiteral("SkinDirectory"), QString()),
              data.path() + QStringLiteral("mine/"));
    EXPECT_EQ(conditionsPage(), pageBefore) << "a skin from disk does not write the pages itself";
    EXPECT_EQ(windowColour(), QColor(QStringLiteral("#203040")));
    for (QAction* entry : form.mainMenu().storedSkinsMenu->actions())
        EXPECT_FALSE(entry->isChecked());

    // Only the next page fill picks the colour row by the skin's name, here the same one entry 6
    // gives.
    WeatherSession::Instance().refreshConditionsPage();
    EXPECT_TRUE(conditionsPage().contains("#4a4a4a"));
}

TEST_F(SkinMenuTest, AfterAFailedUpdateAChoiceChangesTheWindowsButNotThePages)
{
    start();
    // The pages are overwritten by hand and the update marked failed, so a choice must leave both
    // files as they are while LastSkin and the window palette still change.
    data.writeFile(QStringLiteral("Html/conditions.html"), "the error page");
    data.writeFile(QStringLiteral("Html/noalerts.html"), "kept");
    WeatherSession::Instance().setLastUpdateFailed(true);
    form.mainMenu().defaultSkin->trigger();
    EXPECT_EQ(caption(), "Active Skin: Plex");
    EXPECT_EQ(lastSkin(), "13");
    EXPECT_EQ(windowColour(), skins->engine().skinPalette().color(QPalette::Window));
    EXPECT_EQ(conditionsPage(), "the error page");
    EXPECT_EQ(data.readFile(QStringLiteral("Html/noalerts.html")), "kept");
    WeatherSession::Instance().setLastUpdateFailed(false);
}

TEST_F(SkinMenuTest, PopupAndDeskletKeepTheirColoursWhateverTheSkin)
{
    start();
    wiring->start();             // makes the desklet (UseMainDesklet)
    wiring->tray().stopTimers(); // nothing redraws them between the pictures but a skin
    TTrayWForm& popup = wiring->tray().popup();
    TTransFrm* desklet = wiring->tray().desklet();
    ASSERT_NE(desklet, nullptr);
    popup.show();
    desklet->show();
    // Reference pictures and palette are taken under the default skin; each of entries 5, 14 and
    // 22 must change the main window but leave both windows the same pixel for pixel.
    const QImage popupLook = popup.grab().toImage();
    const QImage deskletLook = desklet->grab().toImage();
    const QPalette popupPalette = popup.palette();

    for (int number : {5, 14, 22}) {
        skins->storedSkinEntry(number)->trigger();
        ASSERT_EQ(windowColour(), skins->engine().skinPalette().color(QPalette::Window));
        EXPECT_EQ(popup.palette(), popupPalette);
        EXPECT_EQ(popup.grab().toImage(), popupLook) << number;
        EXPECT_EQ(desklet->grab().toImage(), deskletLook) << number;
    }
    popup.hide();
    desklet->hide();
}

TEST_F(SkinMenuTest, ABadSkinFileTellsTheUserAndKeepsTheChoiceAndTheLook)
{
    start();
    // Entry 0 is chosen first so the kept choice reads "0", distinct from the default "13".
    skins->storedSkinEntry(0)->trigger();
    const QPalette before = form.palette();
    const QString bad =
        data.writeFile(QStringLiteral("skins/broken.skn"), "[TitlebarSkin]\nSkinName=Broken\n");
    skins->setFileChooser([&](const QString&) { return bad; });
    form.mainMenu().loadSkinFromDisk->trigger();
    ASSERT_TRUE(skins->errorBox());
    EXPECT_TRUE(skins->errorBox()->isVisible());
    EXPECT_TRUE(skins->errorBox()->text().contains(QLatin1String("names no colour for Window")));
    EXPECT_EQ(lastSkin(), "0");
    EXPECT_EQ(form.palette(), before);
    EXPECT_EQ(caption(), "Active Skin: Per-plex");
    // Closes the box so it does not stay open after the test.
    skins->errorBox()->close();
}

TEST_F(SkinMenuTest, SettingsDialogSwitchesTheEngineWithoutStoringTheChoice)
{
    start();
    // Entry 8 is chosen so a stored LastSkin of "8" can be checked after the dialog toggles.
    skins->storedSkinEntry(8)->trigger();
    TSettingsFrm& dialog = wiring->settings().dialog();
    dialog.ShowSettings();
    auto* enable = dialog.findChild<QCheckBox*>(QStringLiteral("Skins/Enabled"));
    ASSERT_TRUE(enable);
    ASSERT_TRUE(enable->isChecked());
    // Unchecking only switches the engine and Options.SkinsEnabled; settings.ini keeps Enabled
    // true and LastSkin "8", and a second click loads Cold Steel again.
    enable->click();
    EXPECT_FALSE(skins->engine().skinning());
    EXPECT_FALSE(Options.SkinsEnabled);
    EXPECT_EQ(caption(), "Active Skin: None");
    EXPECT_TRUE(form.mainMenu().skinSupportOff->isChecked());
    EXPECT_EQ(lastSkin(), "8");
    EXPECT_TRUE(ReadSettingBool(QStringLiteral("Skins"), QStringLiteral("Enabled"), true)) << "not stored";
    enable->click();
    EXPECT_TRUE(skins->engine().skinning());
    EXPECT_EQ(caption(), "Active Skin: Cold Steel");
}

// Every settings page reads well in dark and light skins: the text of each label, check box,
// radio button and closed combo box against what is really painted behind it (taken from the
// control's picture), and the check-box indicators filled with the skin's base colour.
TEST_F(SkinMenuTest, EverySettingsPageReadsWellInDarkAndLightSkins)
{
    start();
    TSettingsFrm& dialog = wiring->settings().dialog(); // made after the skin, as in the program
    for (const int number : {5 /* Antares, dark */, 24 /* Luminati, dark */, 13 /* Plex, light */}) {
        SCOPED_TRACE(StoredSkins::Caption(number).toStdString());
        skins->storedSkinEntry(number)->trigger();
        dialog.ShowSettings();
        dialog.show();
        const QColor base = skins->engine().skinPalette().color(QPalette::Base);
        QStringList faults;
        // Each page is checked once per tab of every visible tab widget and once more as it
        // stands; the isVisible() condition skips tab widgets that sit on other pages.
        for (int page = 0; page < TSettingsFrm::PageCount; ++page) {
            dialog.SelectSettingsPage(page);
            for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>()) {
                for (int tab = 0; tab < tabs->count() && tabs->isVisible(); ++tab) {
                    tabs->setCurrentIndex(tab);
                    faults << ReadabilityFaults(dialog, base, page);
                }
            }
            faults << ReadabilityFaults(dialog, base, page);
        }
        // The repeated passes report a lasting fault once per pass, so duplicates are dropped
        // before the message.
        faults.removeDuplicates();
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        dialog.hide();
    }
}

// A user who chose no skin: the windows, the generated pages and the page shown before any
// weather follow the desktop's light or dark preference as the settings portal tells it and
// announces its changes; a choice in the Skins menu ends that.
class DesktopSchemeTest : public SkinMenuTest
{
protected:
    void SetUp() override
    {
        SkinMenuTest::SetUp();
        // Without a private session bus the tests skip instead of failing, giving the reason the
        // bus reports.
        if (!bus.start())
            GTEST_SKIP() << bus.why().toStdString();
        portal = std::make_unique<SettingsPortalDouble>(client("portal"));
        ASSERT_TRUE(portal->registered());
    }
    void TearDown() override
    {
        // The missing-page look is a global the scheme tests change, so it is reset before the
        // base teardown.
        WebBrowser::SetMissingPageLook({});
        SkinMenuTest::TearDown();
    }
    // The desktop switches; the program hears it on the bus.
    bool desktopTurns(unsigned scheme, const char* skin)
    {
        // True once the caption names the given skin; false if WaitUntil gives up first.
        portal->change(QVariant(scheme));
        return WaitUntil([&] { return caption() == QStringLiteral("Active Skin: ") + QLatin1String(skin); });
    }
    QColor storedSkinWindow(int number) const
    {
        // Reads the Window colour straight from the stored skin file, so tests compare the window
        // against the file rather than the engine's own palette.
        return QColor::fromRgb(
            *SkinFile::Read(StoredSkins::FilePath(number)).skin->colour(QStringLiteral("Window")));
    }
    QString missingPage() const
    {
        return WebBrowser::MissingPageHtml(QUrl(QStringLiteral("nimbora://data/Html/forecast.html")));
    }

    // A connection of its own: a name used by an earlier test would hand back that test's
    // connection to a bus that is gone.
    QDBusConnection client(const char* name) const
    {
        // The name carries the bus address, so client("portal") on a bus at address A is named
        // "portal A" and differs from the same name on another test's bus.
        return bus.connect(QLatin1String(name) + u' ' + bus.address());
    }

    PrivateSessionBus bus;
    std::unique_ptr<SettingsPortalDouble> portal;
};

TEST_F(DesktopSchemeTest, WithNoSkinChosenTheWindowsAndPagesTurnDarkAndBack)
{
    // The portal holds 2 before the program subscribes; the tests pair value 2 with Plex and value
    // 1 with Plex-MX, as the waits below require.
    portal->setValue(QVariant(2u));
    skins->followDesktop(client("nimbora"));
    startWithoutChoice();
    EXPECT_EQ(caption(), "Active Skin: Plex");
    EXPECT_EQ(windowColour(), storedSkinWindow(13));
    ASSERT_TRUE(desktopTurns(1u, "Plex-MX"));
    EXPECT_EQ(windowColour(), storedSkinWindow(17));
    EXPECT_TRUE(skins->storedSkinEntry(17)->isChecked());
    EXPECT_TRUE(conditionsPage().contains("#1a2f53")) << "the pages are written again in the dark colours";
    EXPECT_TRUE(missingPage().contains("background:#070f20")) << "the page before any weather is dark too";
    EXPECT_EQ(lastSkin(), "(none)") << "following the desktop is no choice of the user's";

    ASSERT_TRUE(desktopTurns(2u, "Plex"));
    EXPECT_EQ(windowColour(), storedSkinWindow(13));
    EXPECT_TRUE(conditionsPage().contains("#3e74c4"));
    EXPECT_TRUE(missingPage().contains("background:#f6fafe"));
}

TEST_F(DesktopSchemeTest, ADarkDesktopGetsTheDarkLookFromTheFirstWindowOn)
{
    portal->setValue(QVariant(1u));
    skins->followDesktop(client("nimbora"));
    QStringList loaded;
    // Every skin the engine loads during start is recorded; all must be Plex-MX, so no other skin
    // loads first.
    QObject::connect(&skins->engine(), &SkinEngine::skinChanged,
                     [&](const QString& name) { loaded << name; });
    startWithoutChoice();
    EXPECT_EQ(caption(), "Active Skin: Plex-MX");
    ASSERT_FALSE(loaded.isEmpty());
    EXPECT_EQ(loaded, QStringList(loaded.size(), QStringLiteral("Plex-MX")))
        << "no light skin first: the window would flash";
}

TEST_F(DesktopSchemeTest, AChosenSkinStaysWhateverTheDesktopDoes)
{
    struct Case
    {
        const char* name;
        int storedSkin; // the entry of "Load Stored Skin", or -1 for "Default Skin"
        const char* caption;
    };
    const Case cases[] = {
        {.name = "a stored skin", .storedSkin = 6, .caption = "Active Skin: Neos"},
        {.name = "the default skin, chosen from the menu", .storedSkin = -1, .caption = "Active Skin: Plex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty settings.ini and freshly loaded options, so no choice
        // from the previous case carries over.
        data.writeFile(QStringLiteral("settings.ini"), "");
        ResetOptions();
        LoadOptions(nullptr, QString());
        portal->setValue(QVariant(2u));
        skins->followDesktop(client("nimbora"));
        startWithoutChoice();
        (c.storedSkin >= 0 ? skins->storedSkinEntry(c.storedSkin) : form.mainMenu().defaultSkin)->trigger();
        EXPECT_EQ(caption(), c.caption);
        portal->change(QVariant(1u));
        // Pump gives the bus change 300 ms to arrive; the caption must still be the chosen one and
        // LastSkin must be stored.
        Pump(300);
        EXPECT_EQ(caption(), c.caption);
        EXPECT_NE(lastSkin(), "(none)");
    }
}

TEST_F(DesktopSchemeTest, WithSkinsOffNothingLoadsUntilTheyComeOnInTheDesktopsLook)
{
    portal->setValue(QVariant(2u));
    skins->followDesktop(client("nimbora"));
    startWithoutChoice(false);
    // A change while skins are off loads nothing; the first switch on then loads the skin for the
    // portal's current value 1, Plex-MX.
    portal->change(QVariant(1u));
    Pump(300);
    EXPECT_EQ(caption(), "Active Skin: None");
    EXPECT_TRUE(skins->engine().skinName().isEmpty());

    form.mainMenu().skinSupportOn->trigger();
    EXPECT_EQ(caption(), "Active Skin: Plex-MX");
    EXPECT_EQ(windowColour(), storedSkinWindow(17));
}

} // namespace

// The first run's dialogs come from loading the city list, before any weather: on a dark desktop
// they must not show in the light default (the skin used to go on only after the list loaded).
TEST_F(DesktopSchemeTest, AFirstRunsDialogsComeInTheDesktopsLook)
{
    // Stands in for the windows: notes the look at the first message, and ends the start there.
    class FirstRunPrompts : public ICityListPrompts
    {
    public:
        explicit FirstRunPrompts(std::function<QString()> look) : m_look(std::move(look)) {}
        void closeLoadingWindow() override {}
        // Notes the message and the caption at that moment, then sets ExitRequested so the start
        // stops after this first prompt.
        void showInformation(const QString& text) override
        {
            messages << text;
            looks << m_look();
            ExitRequested = true;
        }
        // Declines every question and search, so no further dialog can follow.
        bool askYesNo(const QString&) override { return false; }
        bool runLocationSearch() override { return false; }
        QStringList messages;
        QStringList looks;

    private:
        std::function<QString()> m_look;
    };
    // Without weatherdata.ini the start is a first run, which shows the new-installation message.
    ASSERT_TRUE(QFile::remove(data.path() + QStringLiteral("weatherdata.ini")));
    portal->setValue(QVariant(1u));
    skins->followDesktop(client("nimbora"));
    FirstRunPrompts prompts([this] { return caption(); });
    CityList::SetPrompts(&prompts);
    form.FormCreate(true);
    // The globals touched by the stopped start are put back: ExitRequested, the prompts target and
    // the new-installation flag, so later tests see a normal start.
    ExitRequested = false;
    CityList::SetPrompts(&form);
    CityList::ClearNewInstallation();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages.first().startsWith("New Installation Detected"));
    // The single caption noted must be Plex-MX, the skin for the portal value 1 set before the
    // start.
    EXPECT_EQ(prompts.looks, QStringList{"Active Skin: Plex-MX"});
}

// The location search comes up on a first run and from Add City, in whatever skin is on: its
// texts, the red example line too, read on dark and light skins alike.
TEST_F(SkinMenuTest, TheLocationSearchReadsWellInDarkAndLightSkins)
{
    start();
    for (const int number : {17 /* Plex-MX, dark */, 5 /* Antares, dark */, 13 /* Plex, light */}) {
        SCOPED_TRACE(StoredSkins::Caption(number).toStdString());
        skins->storedSkinEntry(number)->trigger();
        TLocationFrm search(&form); // made after the skin, as in the program
        search.show();
        // Waits for the window to show, since ReadabilityFaults skips hidden controls and would
        // report nothing.
        ASSERT_TRUE(WaitUntil([&] { return search.isVisible(); }));
        const QStringList faults =
            ReadabilityFaults(search, skins->engine().skinPalette().color(QPalette::Base), 0);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        search.hide();
    }
}
