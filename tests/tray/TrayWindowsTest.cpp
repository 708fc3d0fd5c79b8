// Real windows: the tray popup, the desklet and the tray icons. The shape and tray checks need
// an X display with a tray host (xvfb-run with scripts/test-session.sh); without one they skip.
#include "config/IniFile.h"
#include "config/Options.h"
#include "QtPrinters.h"
#include "support/TestDataFolder.h"
#include "support/Wait.h"
#include "tray/DeskletLogic.h"
#include "tray/IconSettings.h"
#include "tray/TrayController.h"
#include "tray/TrayIcons.h"
#include "tray/TrayPresence.h"
#include "tray/TTransFrm.h"
#include "tray/TTrayWForm.h"
#include "tray/TVarForm.h"
#include "TrayFakes.h"

#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTreeWidget>
#include <QWindow>

namespace {

bool OnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

void WritePicture(const TestDataFolder& data, const QString& relative, QSize size, QColor colour)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    const QString path = data.path() + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(img.save(path, "PNG"));
}

class TrayWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetOptions();
        Options.EnhancedTrayLines = DefaultEnhancedTrayLines();
        Options.PopupIconFolder = data.path() + "Html/images/conditions/noaa/";
        Options.DeskletIconFolder = Options.PopupIconFolder;
        source.record.CityName = "Springfield";
        source.record.Temperature = "75";
        source.record.TempUnit = "F";
        source.record.Conditions = "Light Rain";
        source.record.IconName = "ra";
        WritePicture(data, "Html/images/conditions/noaa/ra.png", QSize(64, 64), Qt::blue);
    }
    void TearDown() override { ResetOptions(); }

    TestDataFolder data;
    FakeHost host;
    FakeSource source;
};

} // namespace

TEST_F(TrayWindowsTest, PopupFillsSizesAndPlacesItself)
{
    TTrayWForm popup(&source);
    EXPECT_TRUE(popup.labelText().startsWith("Now in Springfield Light Rain,<br>75"));
    EXPECT_EQ(popup.picturePath(), data.path() + "Html/images/conditions/noaa/ra.png");
    EXPECT_EQ(popup.pictureSize(), QSize(64, 64));

    const QSize label = popup.labelSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect avail = screen->availableGeometry();
    EXPECT_EQ(popup.width(), 64 + label.width() + 15);
    EXPECT_EQ(popup.height(), std::max(64, label.height()) + 8);
    EXPECT_EQ(popup.geometry().right(), avail.right() - 4);
    EXPECT_TRUE(screen->geometry().contains(popup.geometry())) << "never placed off screen";

    EXPECT_TRUE(popup.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(popup.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(popup.testAttribute(Qt::WA_TransparentForMouseEvents));

    popup.ShowPopup();
    EXPECT_TRUE(WaitUntil([&] { return popup.isVisible(); }, 2000));
    EXPECT_FALSE(popup.isActiveWindow()) << "showing never takes the focus";
    popup.HidePopup();
    EXPECT_FALSE(popup.isVisible());
    Options.EnhTrayToolTip = false;
    popup.ShowPopup();
    EXPECT_FALSE(popup.isVisible()) << "switched off";

    // A longer text grows the window to the left, the right edge stays.
    source.record.AlertHeadline = "Flood Warning in effect until further notice for the whole area";
    Options.EnhancedTrayLines << "<b>[alert]</b>";
    popup.RefreshPopup();
    EXPECT_TRUE(popup.labelText().contains("<b>Flood Warning in effect un<BR>til"));
    EXPECT_GT(popup.height(), 72);
    EXPECT_EQ(popup.geometry().right(), avail.right() - 4);

    // Translucency follows the settings.
    Options.TrayHintUseAlpha = true;
    Options.TrayHintAlphaValue = 96;
    popup.RefreshPopup();
    EXPECT_NEAR(popup.windowOpacity(), 96 / 255.0, 0.01);

    // An empty template keeps size and place.
    const QRect before = popup.geometry();
    Options.EnhancedTrayLines.clear();
    popup.RefreshPopup();
    EXPECT_EQ(popup.geometry(), before);
    EXPECT_EQ(popup.labelText(), "");
}

TEST_F(TrayWindowsTest, PopupPictureReloadsOnlyOnChangeAndKeepsTheOldOneOnFailure)
{
    TTrayWForm popup(&source);
    WritePicture(data, "Html/images/conditions/noaa/sn.png", QSize(48, 40), Qt::white);
    source.record.IconName = "sn";
    popup.RefreshPopup();
    EXPECT_EQ(popup.pictureSize(), QSize(48, 40));
    EXPECT_EQ(popup.width(), 48 + popup.labelSize().width() + 15);
    source.record.IconName = "nothing-like-it";
    popup.RefreshPopup();
    EXPECT_EQ(popup.picturePath(), data.path() + "Html/images/conditions/noaa/sn.png") << "no 404.gif here";
    WritePicture(data, "Html/images/404.gif", QSize(20, 20), Qt::red); // PNG data, loads by content
    source.record.IconName = "still-nothing";
    popup.RefreshPopup();
    EXPECT_EQ(popup.picturePath(), data.path() + "Html/images/404.gif");
}

TEST_F(TrayWindowsTest, VariablesWindow)
{
    TVarForm form;
    EXPECT_EQ(form.windowTitle(), "    Enhanced Task-tray variables");
    form.show();
    QTreeWidget* tree = form.tree();
    // Every placeholder and description is whole: the columns hold them and the view shows the
    // columns without a horizontal scroll.
    for (int group = 0; group < tree->topLevelItemCount(); ++group) {
        for (int i = 0; i < tree->topLevelItem(group)->childCount(); ++i) {
            const QTreeWidgetItem* item = tree->topLevelItem(group)->child(i);
            for (int column = 0; column < 2; ++column)
                EXPECT_GE(tree->columnWidth(column),
                          tree->fontMetrics().horizontalAdvance(item->text(column)))
                    << item->text(column).toStdString();
        }
    }
    EXPECT_GE(tree->viewport()->width(), tree->indentation() + tree->columnWidth(0) + tree->columnWidth(1));
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "Current Conditions");
    EXPECT_EQ(tree->topLevelItem(0)->childCount() + tree->topLevelItem(1)->childCount() +
                  tree->topLevelItem(2)->childCount(),
              32);
    tree->setCurrentItem(tree->topLevelItem(1)->child(2));
    EXPECT_EQ(form.labelText(), "[tmp]");
    form.ClipboardCopyClick();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "[tmp]");
    tree->setCurrentItem(tree->topLevelItem(2));
    EXPECT_EQ(form.selectedWord(), "Misc.");
    EXPECT_EQ(form.labelText(), "");
}

TEST_F(TrayWindowsTest, DeskletTextsPlacementAndSaving)
{
    // A saved place beyond the right and bottom edges is pulled back onto the desktop.
    data.writeFile("desklet1.ini", "[TransFrm]\r\nLeft=5000\r\nTop=5000\r\nRight=5140\r\nBottom=5100\r\n"
                                   "Maximized=0\r\n");
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    source.record.Conditions = "Light Rain and Fog/Mist"; // 23 characters
    Options.MainUseAlpha = false;
    {
        TTransFrm desklet(&host, &source);
        EXPECT_EQ(desklet.size(), QSize(140, 100));
        EXPECT_EQ(desklet.pos(), QPoint(desktop.right() + 1 - 140, desktop.bottom() + 1 - 100));
        EXPECT_EQ(desklet.temperatureText(), "75" + QString(QChar(0x00B0)));
        EXPECT_EQ(desklet.conditionText(), "Light Rain and Fog/M..");
        EXPECT_EQ(desklet.cityText(), "Springfield");
        EXPECT_EQ(desklet.picturePath(), data.path() + "Html/images/conditions/noaa/ra.png");
        EXPECT_EQ(desklet.windowOpacity(), 1.0);
        EXPECT_TRUE(desklet.windowFlags().testFlag(Qt::Tool));
        EXPECT_TRUE(desklet.windowFlags().testFlag(Qt::FramelessWindowHint));

        ShowFeelsLike = true;
        Options.MainUseAlpha = true;
        desklet.setToolTipSource([] { return QStringLiteral("tip"); });
        desklet.RefreshDesklet();
        EXPECT_EQ(desklet.temperatureText(), "n/a") << "feels-like chosen but unknown";
        EXPECT_EQ(desklet.toolTip(), "tip");
        EXPECT_NEAR(desklet.windowOpacity(), 139 / 255.0, 0.01);
        desklet.move(40, 30);
    }
    // Written on destruction.
    const IniFile saved(data.path() + "desklet1.ini");
    EXPECT_EQ(saved.readInteger("TransFrm", "Left", -1), 40);
    EXPECT_EQ(saved.readInteger("TransFrm", "Top", -1), 30);
    EXPECT_EQ(saved.readInteger("TransFrm", "Right", -1), 180);
    EXPECT_EQ(saved.readInteger("TransFrm", "Bottom", -1), 130);
    EXPECT_EQ(saved.readString("TransFrm", "Maximized", ""), "0");
}

TEST_F(TrayWindowsTest, DeskletShapeHidesTheCornersOnScreen)
{
    if (!OnX11())
        GTEST_SKIP() << "window shapes need an X display";
    Options.MainUseAlpha = false;
    TTransFrm desklet(&host, &source);
    desklet.move(100, 100);
    desklet.show();
    ASSERT_TRUE(WaitUntil([&] { return desklet.isVisible() && desklet.windowHandle()->isExposed(); }, 3000));
    QCoreApplication::processEvents();
    QThread::msleep(200);
    QCoreApplication::processEvents();

    EXPECT_EQ(desklet.mask(), DeskletLogic::ShapeFromPicture(desklet.background()));
    const QImage shot =
        QGuiApplication::primaryScreen()->grabWindow(0, desklet.x(), desklet.y(), 140, 100).toImage();
    ASSERT_EQ(shot.size(), QSize(140, 100));
    const QRgb key = qRgb(0xC4, 0xD6, 0xDC);
    EXPECT_NE(shot.pixel(0, 0) & 0xFFFFFF, key & 0xFFFFFF) << "the corner is cut out of the window";
    EXPECT_NE(shot.pixel(139, 99) & 0xFFFFFF, key & 0xFFFFFF);
    EXPECT_EQ(shot.pixel(100, 90), desklet.background().pixel(100, 90)) << "the body shows the picture";

    // Only the picture and the texts react: a double click on a text brings up the main window,
    // one on the background does nothing.
    QLabel* city = nullptr;
    for (QLabel* l : desklet.findChildren<QLabel*>())
        if (l->text() == "Springfield")
            city = l;
    ASSERT_NE(city, nullptr);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), city->mapToGlobal(QPointF(2, 2)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(city, &dbl);
    EXPECT_EQ(host.calls, QStringList{"bringUp"});
    QMouseEvent bg(QEvent::MouseButtonDblClick, QPointF(135, 5), desklet.mapToGlobal(QPointF(135, 5)),
                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&desklet, &bg);
    EXPECT_EQ(host.calls, QStringList{"bringUp"});

    // Dragging a text moves the window (by hand when no window manager offers its move loop).
    const QPoint start = desklet.pos();
    const QPointF grab(3, 3);
    const QPointF grabGlobal = city->mapToGlobal(grab);
    QMouseEvent press(QEvent::MouseButtonPress, grab, grabGlobal, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(city, &press);
    QMouseEvent move(QEvent::MouseMove, grab, grabGlobal + QPointF(30, 20), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(city, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, grab, grabGlobal + QPointF(30, 20), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(city, &release);
    EXPECT_TRUE(WaitUntil([&] { return desklet.pos() == start + QPoint(30, 20); }, 2000))
        << desklet.pos().x() << "," << desklet.pos().y();
}

// On a 2x screen the picture is drawn from its @2x twin (scaled down, sharp) instead of the
// 86 x 86 picture enlarged; without a twin the enlargement is all there is.
TEST_F(TrayWindowsTest, DeskletPictureUsesTheTwiceSizeTwinOnDenseScreens)
{
    const QString pack = data.path() + QLatin1String("Html/images/conditions/noaa/");
    WritePicture(data, "Html/images/conditions/noaa/sn.png", QSize(86, 86), Qt::red);
    WritePicture(data, "Html/images/conditions/noaa/sn@2x.png", QSize(172, 172), Qt::blue);
    WritePicture(data, "Html/images/conditions/noaa/ip.png", QSize(86, 86), Qt::red);
    struct Case
    {
        const char* file;
        qreal ratio;
        QSize pixels;
        QRgb colour;
    };
    const Case cases[] = {
        {.file = "sn.png", .ratio = 1.0, .pixels = {64, 64}, .colour = qRgb(255, 0, 0)},
        {.file = "sn.png", .ratio = 2.0, .pixels = {128, 128}, .colour = qRgb(0, 0, 255)},
        {.file = "ip.png", .ratio = 2.0, .pixels = {128, 128}, .colour = qRgb(255, 0, 0)},
    };
    for (const Case& c : cases) {
        const QPixmap shown = TTransFrm::PictureForScreen(pack + QLatin1String(c.file), c.ratio);
        EXPECT_EQ(shown.size(), c.pixels) << c.file << " at " << c.ratio;
        EXPECT_EQ(shown.devicePixelRatio(), c.ratio) << c.file;
        EXPECT_EQ(shown.deviceIndependentSize(), QSizeF(64, 64)) << c.file;
        EXPECT_EQ(shown.toImage().pixel(40, 40) & RGB_MASK, c.colour & RGB_MASK)
            << c.file << " at " << c.ratio;
    }
}

// The installed pack's 86 x 86 pictures sit in the designed 64 x 64 place, and the texts stay
// readable on the dark bottom of the gradient in the default black.
TEST_F(TrayWindowsTest, DeskletPictureFitsAndTextsStayReadable)
{
    if (!OnX11())
        GTEST_SKIP() << "screen pixels need an X display";
    WritePicture(data, "Html/images/conditions/noaa/ra.png", QSize(86, 86), Qt::blue);
    Options.MainUseAlpha = false;
    Options.DeskletTextColor = Colors::Black; // the default
    TTransFrm desklet(&host, &source);
    desklet.move(100, 100);
    desklet.show();
    ASSERT_TRUE(WaitUntil([&] { return desklet.windowHandle()->isExposed(); }, 3000));
    QThread::msleep(200);
    QCoreApplication::processEvents();

    EXPECT_EQ(desklet.pictureGeometry(), QRect(10, 12, 64, 64));
    const QImage shot =
        QGuiApplication::primaryScreen()->grabWindow(0, desklet.x(), desklet.y(), 140, 100).toImage();
    EXPECT_NE(shot.pixel(90, 30) & RGB_MASK, qRgb(0, 0, 255)) << "the picture covers the temperature";

    QLabel* city = nullptr;
    for (QLabel* l : desklet.findChildren<QLabel*>())
        if (l->text() == "Springfield")
            city = l;
    ASSERT_NE(city, nullptr);
    int light = 0;
    int dark = 0;
    const QRect box = city->geometry();
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const int lightness = QColor(shot.pixel(x, y)).lightness();
            light += lightness > 200;
            dark += lightness < 40;
        }
    EXPECT_GT(light, 20) << "black city text on the black bottom of the gradient has no contrast";
    EXPECT_GT(dark, 20);
}

// A real double click from the X server on a text of the desklet brings up the main window, also
// under a window manager whose move loop would otherwise take the clicks.
TEST_F(TrayWindowsTest, DeskletDoubleClickFromTheServerBringsUpTheMainWindow)
{
    if (!OnX11() || QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "needs an X display and xdotool";
    Options.MainUseAlpha = false;
    TTransFrm desklet(&host, &source);
    // Away from the top-left corner where the windows of tests running beside this one open.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    desklet.move(screen.right() - 300, screen.bottom() - 200);
    desklet.show();
    desklet.raise();
    ASSERT_TRUE(WaitUntil([&] { return desklet.windowHandle()->isExposed(); }, 3000));
    QThread::msleep(300);
    QCoreApplication::processEvents();

    QLabel* condition = nullptr;
    for (QLabel* l : desklet.findChildren<QLabel*>())
        if (l->text() == "Light Rain")
            condition = l;
    ASSERT_NE(condition, nullptr);
    const QPoint at = condition->mapToGlobal(condition->rect().center());
    const QPoint placed = desklet.pos();
    QProcess xdotool;
    xdotool.start("xdotool", {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()),
                              "click", "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(xdotool.waitForFinished(5000));
    EXPECT_TRUE(WaitUntil([&] { return host.calls.contains("bringUp"); }, 3000))
        << host.calls.join(',').toStdString();
    EXPECT_EQ(desklet.pos(), placed) << "a double click is no drag";
}

TEST_F(TrayWindowsTest, TrayIconsAppearAndAClickRunsItsAction)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        GTEST_SKIP() << "no tray host on this display";
    TrayIcons icons;
    TrayController tray(&host, &source, &icons);
    TTrayWForm popup(&source);
    tray.setPopup(&popup);
    QObject::connect(&icons, &TrayIcons::clicked, &tray, &TrayController::TrayClick);
    QObject::connect(&icons, &TrayIcons::mouseEntered, &tray, &TrayController::mouseEnter);
    QObject::connect(&icons, &TrayIcons::mouseLeft, &tray, &TrayController::mouseLeave);
    tray.setWaitScale(0.0);
    LoadIconSettings(icons);
    icons.show();
    tray.applyConditionIconVisibility();
    tray.refreshConditionIcon();
    tray.TrayTick();
    EXPECT_EQ(icons.temperatureText(), "75");
    EXPECT_TRUE(icons.temperatureIcon().isVisible());
    EXPECT_TRUE(icons.conditionIcon().isVisible());

    // The tray host docks the icons; their real place arrives a moment after show().
    ASSERT_TRUE(WaitUntil([&] { return icons.temperatureIcon().geometry().topLeft() != QPoint(0, 0); }, 5000))
        << "the temperature icon was never docked";
    ASSERT_TRUE(WaitUntil([&] { return icons.conditionIcon().geometry().topLeft() != QPoint(0, 0); }, 5000));
    EXPECT_NE(icons.temperatureIcon().geometry(), icons.conditionIcon().geometry());

    // Hovering the temperature icon shows the popup next to it, leaving hides it.
    popup.setIconPlaceSource([&] { return icons.temperatureIcon().geometry(); });
    const QRect place = icons.temperatureIcon().geometry();
    QCursor::setPos(place.center());
    EXPECT_TRUE(WaitUntil([&] { return popup.isVisible(); }, 3000)) << "hover not seen";
    // An X11 tray host docks the icon as a window of ours: hover comes from its events, and
    // nothing polls the cursor; the popup refreshes itself only while it is shown.
    EXPECT_TRUE(icons.hoverByEvents());
    EXPECT_TRUE(popup.isRefreshTimerActive());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const bool upper = place.center().y() < screen.center().y();
    EXPECT_EQ(upper ? popup.geometry().top() : popup.geometry().bottom(),
              upper ? place.bottom() + 2 : place.top() - 2)
        << "the popup is not next to the tray at " << place.y();
    QCursor::setPos(place.center() + QPoint(0, 300));
    EXPECT_TRUE(WaitUntil([&] { return !popup.isVisible(); }, 3000));
    EXPECT_FALSE(popup.isRefreshTimerActive());

    // A real press on the docked icon's window: the single-click action runs once the
    // double-click time has passed.
    QWidget* docked = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->geometry().contains(place.center()) && w->inherits("QSystemTrayIconSys"))
            docked = w;
    if (!docked) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(place.center()) &&
                w != &popup)
                docked = w;
    }
    ASSERT_NE(docked, nullptr) << "no window for the docked icon";
    const QPointF local(docked->width() / 2.0, docked->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, local, docked->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(docked, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, docked->mapToGlobal(local), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(docked, &release);
    EXPECT_TRUE(WaitUntil([&] { return host.calls.contains("bringUp"); }, 3000));
    EXPECT_EQ(host.calls.mid(host.calls.indexOf("bringUp"), 2), QStringList({"bringUp", "reloadPage"}));
}

TEST_F(TrayWindowsTest, PresenceWiresIconsPopupAndDesklet)
{
    {
        TrayPresence presence(&host, &source);
        presence.createDesklet();
        EXPECT_EQ(presence.desklet(), nullptr) << "desklet off by default";
        presence.start();
        EXPECT_TRUE(presence.controller().isRunning());
        presence.controller().TrayTick();
        EXPECT_EQ(presence.icons().temperatureText(), "75");
        // The icons' click reaches the action: code 0 brings up the main window.
        Q_EMIT presence.icons().clicked(1);
        EXPECT_EQ(host.calls, QStringList({"bringUp", "reloadPage"}));
        presence.stopTimers();
        EXPECT_FALSE(presence.controller().isRunning());
    }
    Options.UseMainDesklet = true;
    Options.EnhTrayToolTip = false;
    source.lastCity = "Springfield";
    TrayPresence presence(&host, &source);
    presence.createDesklet();
    ASSERT_NE(presence.desklet(), nullptr);
    presence.controller().TrayTick();
    presence.desklet()->RefreshDesklet();
    EXPECT_EQ(presence.desklet()->toolTip(), "Springfield\rConditions: Light Rain\rTemp: 75F\rFeels: F")
        << "the desklet's hint is the tray tooltip";
}

// The variables window opens beside the settings dialog, inside the screen.
TEST(VariablesWindowPlace, BesideTheDialogInsideTheScreen)
{
    const QRect screen(0, 0, 1280, 1000);
    const QSize size(500, 400);
    struct Case
    {
        const char* name;
        QRect dialog;
        QPoint expected;
    };
    const Case cases[] = {
        {.name = "room on the right", .dialog = QRect(100, 100, 600, 500), .expected = QPoint(708, 100)},
        {.name = "room on the left only", .dialog = QRect(700, 50, 500, 500), .expected = QPoint(192, 50)},
        {.name = "no room beside: over it",
         .dialog = QRect(300, 200, 700, 500),
         .expected = QPoint(400, 200)},
        {.name = "low dialog: pulled up", .dialog = QRect(100, 800, 600, 150), .expected = QPoint(708, 600)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TVarForm::PlaceBeside(c.dialog, size, screen), c.expected);
    }
}
