/*
 * Drives the Skins menu, the selection boxes' colours and the desktop's light or dark preference
 * for the main window. Menu commands call SkinSelection, which is given this object as its menu
 * view and engine, and reports back through the ISkinMenuView methods here: captions, ticks, box
 * colours, errors and pages. The engine's skinChanged reaches the selection and then refreshes the
 * look of pages not made yet. The desktop's colour scheme is read through the portal at start and
 * again on every change, and it tells the selection whether the desktop is dark. The form's
 * start-up hook points at the selection and is reset to a no-op on destruction.
 */
#include "app/SkinWiring.h"

#include "app/ImagesPageWidget.h"
#include "app/MenuMnemonics.h"
#include "app/TForm1.h"
#include "base/PageAddress.h"
#include "base/PlainMessageBox.h"
#include "browser/WebBrowser.h"
#include "config/BoxColours.h"
#include "config/Options.h"
#include "pages/SkinColours.h"
#include "platform/ColorSchemePortal.h"
#include "skins/DarkPreference.h"
#include "skins/SkinEngine.h"
#include "skins/SkinSelection.h"
#include "skins/StoredSkins.h"
#include "tray/QColorConversion.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>

SkinWiring::SkinWiring(TForm1& form, QObject* parent)
    : QObject(parent), m_form(form), m_engine(std::make_unique<SkinEngine>())
{
    // The selection keeps a reference to the engine. Because m_selection is declared after
    // m_engine, it is destroyed first.
    m_selection = std::make_unique<SkinSelection>(*m_engine, *this);
    // The desklet and the tray popup keep their own colours whatever the skin.
    m_engine->setExemptWindowClasses({QByteArrayLiteral("TTransFrm"), QByteArrayLiteral("TTrayWForm")});
    connect(m_engine.get(), &SkinEngine::skinChanged, this, [this](const QString& name) {
        m_selection->SkinChanged(name);
        showPageLook();
    });
    // Read before followDesktop and before any skin can alter the palette. Every scheme is passed
    // to DarkPreference::Decide together with this value.
    m_paletteLightness = QGuiApplication::palette().color(QPalette::Window).lightness();
    // Reads the portal once now and then follows its changes.
    followDesktop(QDBusConnection::sessionBus());

    const MainMenu& menu = m_form.mainMenu();
    buildStoredSkinsMenu();
    connect(menu.defaultSkin, &QAction::triggered, this, [this] { m_selection->SelectDefaultSkin(); });
    connect(menu.loadSkinFromDisk, &QAction::triggered, this, [this] { m_selection->LoadSkinFromDisk(); });
    // The ON/OFF pair shares one action group, so ticking one entry unticks the other. Each
    // entry's lambda captures its own flag.
    auto* support = new QActionGroup(this);
    for (QAction* entry : {menu.skinSupportOn, menu.skinSupportOff}) {
        entry->setCheckable(true);
        support->addAction(entry);
        const bool on = entry == menu.skinSupportOn;
        connect(entry, &QAction::triggered, this, [this, on] { m_selection->SetSkinSupport(on); });
    }
    // This is the starting state, with support ON and no active skin, until the selection reports
    // otherwise.
    menu.skinSupportOn->setChecked(true);
    setCurrentSkinCaption(QStringLiteral("Active Skin: None"));
    // The form calls this hook at start-up. It is overwritten again in the destructor.
    m_form.hooks().applySkinAtStart = [this] { m_selection->ApplySkinAtStart(); };
}

SkinWiring::~SkinWiring()
{
    // An empty lambda makes any later call of the hook do nothing, instead of reaching a destroyed
    // selection.
    m_form.hooks().applySkinAtStart = [] {};
}

void SkinWiring::buildStoredSkinsMenu()
{
    QMenu* stored = m_form.mainMenu().storedSkinsMenu;
    m_storedGroup = new QActionGroup(this);
    // storedSkinEntry looks entries up by their position in the group, so each stored skin's
    // number must equal its position in StoredSkins::All().
    for (const StoredSkin& skin : StoredSkins::All()) {
        // The caption goes through MenuMnemonics::Literal here, and Give then assigns mnemonics
        // for the whole menu once every entry exists.
        QAction* entry = stored->addAction(MenuMnemonics::Literal(QString::fromLatin1(skin.caption)));
        entry->setCheckable(true);
        entry->setData(skin.number); // the tag
        m_storedGroup->addAction(entry);
        // The number is copied out of the loop reference so that the lambda owns its own value.
        const int number = skin.number;
        connect(entry, &QAction::triggered, this, [this, number] { m_selection->SelectStoredSkin(number); });
    }
    MenuMnemonics::Give(stored);
}

void SkinWiring::followDesktop(const QDBusConnection& bus)
{
    // Replacing the portal destroys the previous one along with its signal connection, so only the
    // latest bus is followed.
    m_portal = std::make_unique<ColorSchemePortal>(bus);
    connect(m_portal.get(), &ColorSchemePortal::schemeChanged, this,
            [this](unsigned scheme) { desktopSchemeIs(scheme); });
    // read() returns an optional; when no scheme is available the palette lightness decides.
    desktopSchemeIs(m_portal->read());
}

void SkinWiring::desktopSchemeIs(std::optional<unsigned> scheme)
{
    // Only the dark flag of the decision is used.
    m_selection->SetDesktopDark(DarkPreference::Decide(scheme, m_paletteLightness).dark);
}

void SkinWiring::showPageLook()
{
    const PageColours colours = SkinColours();
    WebBrowser::MissingPageLook look;
    look.body = colours.BodyBack;
    look.panel = colours.CellBack;
    look.border = colours.LocationBack;
    look.text = colours.BodyText;
    look.heading = colours.LinkColour;
    look.muted = colours.MutedText;
    WebBrowser::SetMissingPageLook(look);
}

QAction* SkinWiring::storedSkinEntry(int number) const
{
    const QList<QAction*> entries = m_storedGroup->actions();
    // Any number outside 0 to count−1, including a negative one, gives nullptr. With 25 entries,
    // number 25 gives nullptr, which checkStoredSkin treats as a skin loaded from disk.
    return number >= 0 && number < entries.size() ? entries[number] : nullptr;
}

void SkinWiring::setCurrentSkinCaption(const QString& caption)
{
    // "Active Skin: …" opens with A, like the "Current Skin" it replaces opened with C.
    m_form.mainMenu().currentSkin->setText(QStringLiteral("&") + MenuMnemonics::Literal(caption));
}

void SkinWiring::checkStoredSkin(int number)
{
    if (QAction* entry = storedSkinEntry(number)) {
        entry->setChecked(true);
        return;
    }
    // A skin file from disk: no stored entry is ticked.
    m_storedGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    for (QAction* entry : m_storedGroup->actions())
        entry->setChecked(false);
    m_storedGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
}

void SkinWiring::checkSkinSupport(bool on)
{
    (on ? m_form.mainMenu().skinSupportOn : m_form.mainMenu().skinSupportOff)->setChecked(true);
}

void SkinWiring::applyBoxColours(bool skinsOn)
{
    showPageLook(); // skins on or off change the pages' colours too
    QList<QComboBox*> boxes{m_form.cityBox()};
    if (ImagesPageWidget* images = m_form.imagesPage())
        boxes << images->regionList() << images->mapList() << images->userImageList();
    // A box's own style sheet outranks the window's and the skin's, so colours the user chose
    // hold in every skin; a colour left to the skin, and every colour without skins, comes from
    // the window's look.
    QString sheet;
    // The sheet stays empty unless skins are on and the user set a colour, and an empty sheet
    // removes the box's own sheet. For example, with only a background colour set, rule becomes
    // "background:<name>;", and %1 puts that rule on both the closed box and its drop-down list.
    const BoxColours colours =
        BoxColours::Resolve(Options.SkinBackgroundColor, Options.SkinTextColor, Options.AutoBoxColours);
    if (skinsOn && !colours.followsSkin()) {
        QString rule;
        if (colours.background)
            rule += QStringLiteral("background:%1;").arg(Colors::ToQColor(*colours.background).name());
        if (colours.text)
            rule += QStringLiteral("color:%1;").arg(Colors::ToQColor(*colours.text).name());
        sheet = QStringLiteral("QComboBox{%1}QComboBox QAbstractItemView{%1}").arg(rule);
    }
    for (QComboBox* box : boxes) {
        // Null boxes are skipped, and a sheet is set only when it differs, so repeated calls leave
        // unchanged boxes alone.
        if (box && box->styleSheet() != sheet)
            box->setStyleSheet(sheet);
    }
}

QString SkinWiring::chooseSkinFile(const QString& folder)
{
    // A chooser set through setFileChooser replaces the file dialog. A cancelled QFileDialog
    // returns an empty string.
    if (m_chooser)
        return m_chooser(folder);
    return QFileDialog::getOpenFileName(&m_form, QStringLiteral("Load Skin from Disk"), folder,
                                        QStringLiteral("Skin files (*.skn *.SKN)"));
}

QMessageBox* SkinWiring::errorBox() const
{
    return m_errorBox;
}

void SkinWiring::showSkinError(const QString& text)
{
    // Not modal: the menu command returns and the windows keep their look behind the box.
    if (m_errorBox)
        m_errorBox->close();
    m_errorBox =
        PlainMessageBox::Create(&m_form, QMessageBox::Warning, QApplication::applicationName(), text);
    m_errorBox->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so the menu command that raised the error returns too.
    m_errorBox->open();
}

void SkinWiring::showInConditionsBrowser(const QString& file)
{
    // The file path is turned into a page address before the conditions browser loads it.
    m_form.loadConditionsBrowser(PageAddress::ForFile(file));
}

void SkinWiring::showInAlertBrowser(const QString& file)
{
    m_form.loadAlertBrowser(PageAddress::ForFile(file)); // the alert text or the no-alerts page
}

void SkinWiring::setSkinsEnabled(bool enabled)
{
    // The settings dialog's switch goes straight to the selection, the same as the menu's ON/OFF
    // pair.
    m_selection->SetSkinsEnabled(enabled);
}
