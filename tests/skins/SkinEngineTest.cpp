/*
 * Tests SkinEngine on real widgets. Each test loads a stored skin, switches skinning on or off,
 * and compares palettes, style sheets and grabbed pictures against those taken before the skin
 * came. TestWindow carries its own style sheet rule, a label that rule styles and a label marked
 * exempt, so one window shows what the engine must add, keep and leave alone. Further tests cover
 * exempt window classes, windows shown after a load, pop-up menus, the skinChanged signal and link
 * colour in labels.
 */
#include "skins/SkinEngine.h"
#include "skins/SkinFile.h"
#include "skins/StoredSkins.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// On a read failure the errors are reported as a test failure, and an empty SkinDescription is
// returned so that the loadSkin assertion that follows fails visibly.
SkinDescription storedSkin(int number)
{
    const SkinReading reading = SkinFile::Read(StoredSkins::FilePath(number));
    EXPECT_TRUE(reading.skin) << reading.errors.join(u'\n').toStdString();
    return reading.skin.value_or(SkinDescription());
}

// A small window with the controls a skin styles, its own style sheet, and an exempt child.
struct TestWindow : QWidget
{
    // The window's own rule styles the label named "own", and the last label is marked exempt
    // before the window is ever shown.
    TestWindow()
    {
        setStyleSheet(QStringLiteral("QLabel#own { color: #800000; }"));
        auto* layout = new QVBoxLayout(this);
        button = new QPushButton(QStringLiteral("Update Weather"), this);
        edit = new QLineEdit(QStringLiteral("Tulsa, OK"), this);
        own = new QLabel(QStringLiteral("own colour"), this);
        own->setObjectName(QStringLiteral("own"));
        exempt = new QLabel(QStringLiteral("exempt"), this);
        SkinEngine::SetExempt(exempt);
        for (QWidget* w : {static_cast<QWidget*>(button), static_cast<QWidget*>(edit),
                           static_cast<QWidget*>(own), static_cast<QWidget*>(exempt)})
            layout->addWidget(w);
        resize(240, 160);
    }
    // Grabs the window's current pixels so two looks can be compared image to image.
    QImage look() { return grab().toImage(); }

    QPushButton* button;
    QLineEdit* edit;
    QLabel* own;
    QLabel* exempt;
};

TEST(SkinEngine, SkinsShownWindowsAndGivesThePlatformLookBackExactly)
{
    SkinEngine engine;
    TestWindow window;
    window.show();
    // The platform look and palette are taken after showing and before any skin, as the baseline
    // to return to.
    const QImage platformLook = window.look();
    const QPalette platformPalette = window.palette();

    engine.setSkinning(true);
    QString error;
    ASSERT_TRUE(engine.loadSkin(storedSkin(3), &error)) << error.toStdString(); // a dark skin
    EXPECT_EQ(window.palette().color(QPalette::Window), engine.skinPalette().color(QPalette::Window));
    EXPECT_EQ(window.button->palette().color(QPalette::ButtonText),
              engine.skinPalette().color(QPalette::ButtonText));
    // The skin's rules are appended after the window's own, so the own rule stays at the start of
    // the sheet.
    EXPECT_TRUE(window.styleSheet().startsWith(QLatin1String("QLabel#own { color: #800000; }")))
        << "the window's own rules stay, before the skin's";
    EXPECT_EQ(window.exempt->palette().color(QPalette::WindowText),
              platformPalette.color(QPalette::WindowText));
    EXPECT_NE(window.look(), platformLook);

    // Switching off must restore the palette, the original sheet and the WA_SetPalette attribute,
    // so the window looks pixel for pixel as before.
    engine.setSkinning(false);
    EXPECT_EQ(window.palette(), platformPalette);
    EXPECT_EQ(window.styleSheet(), "QLabel#own { color: #800000; }");
    EXPECT_FALSE(window.testAttribute(Qt::WA_SetPalette));
    EXPECT_EQ(window.look(), platformLook);
}

TEST(SkinEngine, ExemptWindowsAndWindowsOfExemptClassesAreNeverTouched)
{
    SkinEngine engine;
    // Every QDialog is exempt by class name, with no mark on the instance.
    engine.setExemptWindowClasses({QByteArrayLiteral("QDialog")});
    TestWindow marked;
    SkinEngine::SetExempt(&marked);
    QDialog dialog;
    auto* inside = new QPushButton(QStringLiteral("inside"), &dialog);
    inside->resize(100, 30);
    marked.show();
    dialog.show();
    const QImage markedLook = marked.look();
    const QImage dialogLook = dialog.grab().toImage();

    engine.setSkinning(true);
    ASSERT_TRUE(engine.loadSkin(storedSkin(22), nullptr));
    // A menu whose parent is an exempt dialog must not take the skin's Window colour either.
    QMenu menu(&dialog); // a pop-up of an exempt window
    menu.addAction(QStringLiteral("entry"));
    menu.show();
    EXPECT_EQ(marked.look(), markedLook);
    EXPECT_EQ(dialog.grab().toImage(), dialogLook);
    EXPECT_NE(menu.palette().color(QPalette::Window), engine.skinPalette().color(QPalette::Window));
}

TEST(SkinEngine, WindowsShownLaterTakeTheSkinAndASwitchRedrawsThem)
{
    SkinEngine engine;
    engine.setSkinning(true);
    ASSERT_TRUE(engine.loadSkin(storedSkin(13), nullptr));
    TestWindow later;
    // While the window is hidden its sheet holds only its own rule; the skin comes when it is
    // shown.
    EXPECT_TRUE(later.styleSheet().startsWith(QLatin1String("QLabel#own"))) << "hidden: nothing yet";
    later.show();
    EXPECT_EQ(later.palette().color(QPalette::Window), engine.skinPalette().color(QPalette::Window));
    QMenu menu(&later);
    menu.addAction(QStringLiteral("entry"));
    menu.popup(QPoint(10, 10));
    EXPECT_EQ(menu.palette().color(QPalette::Base), engine.skinPalette().color(QPalette::Base))
        << "pop-ups take the palette (windows do not inherit it)";
    menu.hide();

    // The skin is switched while the window is hidden, so the check shows that showing again picks
    // up the newer skin.
    later.hide();
    ASSERT_TRUE(engine.loadSkin(storedSkin(5), nullptr));
    const QColor antares = engine.skinPalette().color(QPalette::Window);
    later.show();
    EXPECT_EQ(later.palette().color(QPalette::Window), antares)
        << "a hidden window takes the new skin when shown";
}

TEST(SkinEngine, ReportsTheLoadedSkinsNameWhenItChangesOrComesOn)
{
    SkinEngine engine;
    QStringList reported;
    // Records the name carried by every skinChanged emission.
    QObject::connect(&engine, &SkinEngine::skinChanged, [&](const QString& name) { reported << name; });
    ASSERT_TRUE(engine.loadSkin(storedSkin(6), nullptr));
    engine.setSkinning(true);
    engine.setSkinning(false);
    // Three calls (load, on, off) give exactly two reports, both with the loaded skin's name.
    EXPECT_EQ(reported, (QStringList{QStringLiteral("Neos"), QStringLiteral("Neos")}));
    EXPECT_EQ(engine.skinName(), "Neos") << "switching off keeps the skin loaded";
}

// A link in a label (the About box's, "NOAA Satellite Server") takes the skin's link colour, not
// the platform's blue, also in a label that existed before the skin came, and gets it back off.
TEST(SkinEngine, LinksInLabelsTakeTheSkinsLinkColour)
{
    SkinEngine engine;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* link = new QLabel(QStringLiteral("<a href=\"satellite\">NOAA Satellite Server</a>"));
    layout->addWidget(link);
    window.show();
    const QColor platformLink = QApplication::palette().color(QPalette::Link);
    // Looks for an exact match of the colour in any pixel of the label's picture.
    auto hasColour = [&](const QColor& wanted) {
        const QImage picture = link->grab().toImage();
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixelColor(x, y) == wanted)
                    return true;
            }
        }
        return false;
    };
    // The platform link colour must show at first; without it, its absence later would prove
    // nothing.
    ASSERT_TRUE(hasColour(platformLink));

    QString error;
    // Here the skin is loaded before skinning is switched on, the opposite order to the first
    // test.
    ASSERT_TRUE(engine.loadSkin(storedSkin(5), &error)) << error.toStdString(); // Antares, dark
    engine.setSkinning(true);
    EXPECT_TRUE(hasColour(engine.skinPalette().color(QPalette::Link)));
    EXPECT_FALSE(hasColour(platformLink));

    engine.setSkinning(false);
    EXPECT_TRUE(hasColour(platformLink));
}

} // namespace
