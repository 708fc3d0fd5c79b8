// Real windows: the tray popup, the desklet and the tray icons. The shape and tray checks need
// an X display with a tray host (xvfb-run with scripts/test-session.sh); without one they skip.
#include "base/StatusLine.h"
#include "config/IniFile.h"
#include "config/Options.h"
#include "pages/UpdateFiles.h"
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
#include "update/WeatherSession.h"
#include "weather/NetworkState.h"

#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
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

// Qt's xcb platform plugin means an X11 display; screen grabs and window shapes are checked only
// there.
bool OnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Writes a solid-colour PNG under the test data folder and creates its directories first.
// ASSERT_TRUE in a void helper returns only from the helper, so the calling test carries on after
// a failed save.
void WritePicture(const TestDataFolder& data, const QString& relative, QSize size, QColor colour)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    const QString path = data.path() + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(img.save(path, "PNG"));
}

// Each test starts from reset options, with both icon folders inside a fresh test data folder. The
// FakeSource record is set to Springfield, 75F and light rain, with a 64 by 64 blue ra.png as its
// icon. TearDown resets the options again, so no test leaks settings into the next.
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
    // The label comes from the enhanced tray template, with <br> as its line break.
    EXPECT_TRUE(popup.labelText().startsWith("Now in Springfield Light Rain,<br>75"));
    EXPECT_EQ(popup.picturePath(), data.path() + "Html/images/conditions/noaa/ra.png");
    EXPECT_EQ(popup.pictureSize(), QSize(64, 64));

    const QSize label = popup.labelSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect avail = screen->availableGeometry();
    // The width is the picture plus the label plus 15, and the height is the taller of the two
    // plus 8. For example, a 64 pixel picture beside a 200 by 40 label gives 279 by 72.
    EXPECT_EQ(popup.width(), 64 + label.width() + 15);
    EXPECT_EQ(popup.height(), std::max(64, label.height()) + 8);
    // The right edge is anchored 4 pixels in from the available area's right edge, so the window
    // grows to the left, as checked below.
    EXPECT_EQ(popup.geometry().right(), avail.right() - 4);
    EXPECT_TRUE(screen->geometry().contains(popup.geometry())) << "never placed off screen";

    // Hover popups never take focus, stay on top, and let mouse events pass through.
    EXPECT_TRUE(popup.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(popup.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(popup.testAttribute(Qt::WA_TransparentForMouseEvents));

    popup.ShowPopup();
    EXPECT_TRUE(WaitUntil([&] { return popup.isVisible(); }, 2000));
    EXPECT_FALSE(popup.isActiveWindow()) << "showing never takes the focus";
    popup.HidePopup();
    EXPECT_FALSE(popup.isVisible());
    // With EnhTrayToolTip off, ShowPopup leaves the popup hidden.
    Options.EnhTrayToolTip = false;
    popup.ShowPopup();
    EXPECT_FALSE(popup.isVisible()) << "switched off";

    // A longer text grows the window to the left, the right edge stays.
    source.record.AlertHeadline = "Flood Warning in effect until further notice for the whole area";
    // An [alert] line adds the headline to the label, broken with <BR> inside a word. The window
    // then becomes taller than 72 (64 + 8) while its right edge stays put.
    Options.EnhancedTrayLines << "<b>[alert]</b>";
    popup.RefreshPopup();
    EXPECT_TRUE(popup.labelText().contains("<b>Flood Warning in effect un<BR>til"));
    EXPECT_GT(popup.height(), 72);
    EXPECT_EQ(popup.geometry().right(), avail.right() - 4);

    // Translucency follows the settings.
    Options.TrayHintUseAlpha = true;
    Options.TrayHintAlphaValue = 96;
    popup.RefreshPopup();
    // An alpha value of 96 out of 255 becomes a window opacity of about 0.38.
    EXPECT_NEAR(popup.windowOpacity(), 96 / 255.0, 0.01);

    // An empty template keeps size and place.
    const QRect before = popup.geometry();
    // An empty template gives an empty label, yet the earlier geometry is kept rather than shrunk.
    Options.EnhancedTrayLines.clear();
    popup.RefreshPopup();
    EXPECT_EQ(popup.geometry(), before);
    EXPECT_EQ(popup.labelText(), "");
}

TEST_F(TrayWindowsTest, ARequestedPopupTakesTheFocusAndClosesOnEscOrAClickElsewhere)
{
    TTrayWForm popup(&source);
    // ShowPopupOnRequest is the click path: unlike ShowPopup, it takes focus and mouse input so
    // that Esc can reach it.
    popup.ShowPopupOnRequest();
    ASSERT_TRUE(WaitUntil([&] { return popup.isActiveWindow(); }, 3000)) << "Esc would not reach it";
    EXPECT_FALSE(popup.testAttribute(Qt::WA_TransparentForMouseEvents));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&popup, &escape);
    EXPECT_FALSE(popup.isVisible());

    // Shown on hover again, it never takes the focus or the mouse.
    popup.ShowPopup();
    EXPECT_TRUE(popup.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(popup.testAttribute(Qt::WA_TransparentForMouseEvents));
    popup.HidePopup();

    // Another window taking the focus is a click elsewhere. (A new popup: on a display without
    // a window manager the focus does not come back to a window that was unmapped.)
    TTrayWForm second(&source);
    QWidget elsewhere;
    elsewhere.resize(100, 100);
    second.ShowPopupOnRequest();
    ASSERT_TRUE(WaitUntil([&] { return second.isActiveWindow(); }, 3000));
    elsewhere.show();
    // When another window takes the focus, the requested popup hides itself.
    elsewhere.activateWindow();
    EXPECT_TRUE(WaitUntil([&] { return !second.isVisible(); }, 3000));
}

TEST_F(TrayWindowsTest, PopupPictureReloadsOnlyOnChangeAndKeepsTheOldOneOnFailure)
{
    TTrayWForm popup(&source);
    WritePicture(data, "Html/images/conditions/noaa/sn.png", QSize(48, 40), Qt::white);
    source.record.IconName = "sn";
    // A new icon name loads the new picture, and the width follows its size: 48 + label + 15.
    popup.RefreshPopup();
    EXPECT_EQ(popup.pictureSize(), QSize(48, 40));
    EXPECT_EQ(popup.width(), 48 + popup.labelSize().width() + 15);
    // Without Html/images/404.gif, an unknown icon name keeps the previous picture, sn.png.
    source.record.IconName = "nothing-like-it";
    popup.RefreshPopup();
    EXPECT_EQ(popup.picturePath(), data.path() + "Html/images/conditions/noaa/sn.png") << "no 404.gif here";
    WritePicture(data, "Html/images/404.gif", QSize(20, 20), Qt::red); // PNG data, loads by content
    source.record.IconName = "still-nothing";
    popup.RefreshPopup();
    // Once Html/images/404.gif exists, an unknown name falls back to it.
    EXPECT_EQ(popup.picturePath(), data.path() + "Html/images/404.gif");
}

// Without weather the popup and the desklet say which city and why, as the tooltip does, instead
// of template fields left empty ("Now in , / ° Winds: ,") or a blank desklet.
TEST_F(TrayWindowsTest, WithoutWeatherPopupAndDeskletSayWhy)
{
    Options.MainUseAlpha = false;
    TTrayWForm popup(&source);
    TTransFrm desklet(&host, &source);
    ASSERT_FALSE(popup.picturePath().isEmpty());
    ASSERT_FALSE(desklet.picturePath().isEmpty());

    source.record = TNOAAWeather(); // a failed update empties the record
    source.currentCity = "Denver, CO";
    source.reason = TrayText::NoWeatherReason::Offline;
    popup.RefreshPopup();
    desklet.RefreshDesklet();
    // The popup label becomes the NoWeatherText line plus <br>. The desklet shows -- with the
    // reason and the source's current city, not the record's empty city name.
    EXPECT_EQ(popup.labelText(), "Denver, CO: no weather yet (offline)<br>");
    EXPECT_TRUE(popup.picturePath().isEmpty()) << "the old weather's picture goes";
    EXPECT_EQ(desklet.temperatureText(), "--");
    EXPECT_EQ(desklet.conditionText(), "No weather (offline)");
    EXPECT_EQ(desklet.cityText(), "Denver, CO");
    EXPECT_TRUE(desklet.picturePath().isEmpty());

    // Refilling the record restores the template text and both pictures without recreating the
    // windows.
    source.record.CityName = "Springfield";
    source.record.Temperature = "75";
    source.record.Conditions = "Light Rain";
    source.record.IconName = "ra";
    popup.RefreshPopup();
    desklet.RefreshDesklet();
    EXPECT_TRUE(popup.labelText().startsWith("Now in Springfield Light Rain,")) << "weather again";
    EXPECT_EQ(popup.picturePath(), data.path() + "Html/images/conditions/noaa/ra.png");
    EXPECT_EQ(desklet.picturePath(), data.path() + "Html/images/conditions/noaa/ra.png");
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
    // The viewport must fit the indentation plus both columns, or a horizontal scroll bar would
    // appear.
    EXPECT_GE(tree->viewport()->width(), tree->indentation() + tree->columnWidth(0) + tree->columnWidth(1));
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "Current Conditions");
    // The three groups hold 32 placeholders in all, and the second group is Current Conditions.
    EXPECT_EQ(tree->topLevelItem(0)->childCount() + tree->topLevelItem(1)->childCount() +
                  tree->topLevelItem(2)->childCount(),
              32);
    // Selecting a placeholder row shows its text in the label, and the copy puts it on the
    // clipboard. Selecting a group row leaves the label empty while selectedWord returns the
    // group's name.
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
        // The 23 characters are cut to the first 20 plus two dots.
        EXPECT_EQ(desklet.conditionText(), "Light Rain and Fog/M..");
        EXPECT_EQ(desklet.cityText(), "Springfield");
        EXPECT_EQ(desklet.picturePath(), data.path() + "Html/images/conditions/noaa/ra.png");
        EXPECT_EQ(desklet.windowOpacity(), 1.0);
        EXPECT_TRUE(desklet.windowFlags().testFlag(Qt::Tool));
        EXPECT_TRUE(desklet.windowFlags().testFlag(Qt::FramelessWindowHint));

        // ShowFeelsLike is set directly, not through Options; with it on and no FeelsLike in the
        // record, the text becomes --.
        ShowFeelsLike = true;
        Options.MainUseAlpha = true;
        // The hint comes from a callback and is read again on refresh.
        desklet.setToolTipSource([] { return QStringLiteral("tip"); });
        desklet.RefreshDesklet();
        EXPECT_EQ(desklet.temperatureText(), "--") << "feels-like chosen but unknown";
        EXPECT_EQ(desklet.toolTip(), "tip");
        // With MainUseAlpha on, the opacity becomes 139 / 255, about 0.55.
        EXPECT_NEAR(desklet.windowOpacity(), 139 / 255.0, 0.01);
        desklet.move(40, 30);
    }
    // Written on destruction.
    const IniFile saved(data.path() + "desklet1.ini");
    EXPECT_EQ(saved.readInteger("TransFrm", "Left", -1), 40);
    EXPECT_EQ(saved.readInteger("TransFrm", "Top", -1), 30);
    // Right and Bottom are stored as left plus width and top plus height (40 + 140 = 180, 30 + 100
    // = 130), the same form the 5000/5140 entry was read in.
    EXPECT_EQ(saved.readInteger("TransFrm", "Right", -1), 180);
    EXPECT_EQ(saved.readInteger("TransFrm", "Bottom", -1), 130);
    EXPECT_EQ(saved.readString("TransFrm", "Maximized", ""), "0");
}

// Every text keeps to its own place whatever it says: a long one is drawn smaller, then shortened,
// never over the picture or another text; an alert in force shows on the desklet.
TEST_F(TrayWindowsTest, DeskletTextsKeepToTheirPlacesAndShowTheAlert)
{
    Options.MainUseAlpha = false;
    const struct
    {
        const char* name;
        QString temperature;
        QString conditions;
        QString city;
        QString alert;
    } cases[] = {
        {.name = "two digits", .temperature = "75", .conditions = "Fair", .city = "Tulsa, OK", .alert = ""},
        {.name = "three digits and a long condition",
         .temperature = "102",
         .conditions = "Thunderstorms and Heavy Rain",
         .city = "Springfield",
         .alert = ""},
        {.name = "a minus sign",
         .temperature = "-12",
         .conditions = "Blowing Snow",
         .city = "International Falls, MN",
         .alert = ""},
        {.name = "a very long city and an alert",
         .temperature = "-100",
         .conditions = "Fog",
         .city = "Llanfairpwllgwyngyll Township, North Dakota",
         .alert = "Severe Thunderstorm Warning issued June 5 at 3:42PM CDT until 4:30PM CDT"},
    };
    TTransFrm desklet(&host, &source);
    // The window shape is derived from the background picture, and every text and picture place
    // must lie wholly inside it.
    const QRegion shape = DeskletLogic::ShapeFromPicture(desklet.background());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        source.record.Temperature = c.temperature;
        source.record.Conditions = c.conditions;
        source.record.CityName = c.city;
        source.record.AlertHeadline = c.alert;
        desklet.RefreshDesklet();
        EXPECT_EQ(desklet.showsAlert(), !c.alert.isEmpty());
        // Unlike the icon's two-character rule, the desklet keeps the whole temperature, -100
        // included, and adds the degree sign.
        EXPECT_EQ(desklet.temperatureText(), c.temperature + QChar(0x00B0)) << "drawn smaller, never cut";
        if (!c.alert.isEmpty()) {
            // An alert in force replaces the condition text with the headline behind an Alert:
            // prefix.
            EXPECT_TRUE(desklet.conditionText().startsWith("Alert: Severe"))
                << desklet.conditionText().toStdString();
        }
        // The picture, temperature, condition and city places are checked pairwise for overlap.
        const QRect places[] = {desklet.pictureGeometry(), desklet.temperatureGeometry(),
                                desklet.conditionGeometry(), desklet.cityGeometry()};
        for (size_t i = 0; i < std::size(places); ++i) {
            EXPECT_EQ(shape.intersected(places[i]), QRegion(places[i])) << "place " << i << " in the shape";
            for (size_t j = i + 1; j < std::size(places); ++j)
                EXPECT_FALSE(places[i].intersects(places[j])) << "places " << i << " and " << j;
        }
        // Every non-empty label's text must fit its contents width, and its font height must fit
        // the label's height; this covers the shrunk and shortened texts.
        for (QLabel* label : desklet.findChildren<QLabel*>()) {
            if (label->text().isEmpty())
                continue;
            const int width = label->fontMetrics().horizontalAdvance(label->text());
            EXPECT_LE(width, label->contentsRect().width()) << label->text().toStdString();
            EXPECT_LE(label->fontMetrics().height(), label->height()) << label->text().toStdString();
        }
    }

    // The rim check reads screen pixels, so off X11 the test ends here as a pass.
    if (!OnX11())
        return;
    // On screen: a red rim while the alert is in force, none without.
    desklet.move(100, 100);
    desklet.show();
    ASSERT_TRUE(WaitUntil([&] { return desklet.windowHandle()->isExposed(); }, 3000));
    // Sleeps and processes events before each grab so the latest repaint reaches the screen. Pixel
    // (3, 50) lies on the left edge, where the rim is drawn.
    const auto rimPixel = [&] {
        QThread::msleep(100);
        QCoreApplication::processEvents();
        return QColor(QGuiApplication::primaryScreen()
                          ->grabWindow(0, desklet.x(), desklet.y(), 140, 100)
                          .toImage()
                          .pixel(3, 50));
    };
    const QColor alertRim = rimPixel();
    EXPECT_GT(alertRim.red(), 150) << alertRim.name().toStdString();
    EXPECT_LT(alertRim.green(), 80) << alertRim.name().toStdString();
    source.record.AlertHeadline.clear();
    desklet.RefreshDesklet();
    // Without the alert, red exceeds green by less than 40, so there is no red tint.
    EXPECT_LT(rimPixel().red() - rimPixel().green(), 40) << "no rim without an alert";
}

// Above the desktop and below other windows unless kept on top; a first start (no saved place)
// takes a corner the main window leaves free instead of the design place under it.
TEST_F(TrayWindowsTest, DeskletStacksBelowOtherWindowsAndStartsClearOfTheMainWindow)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // The main window covers the top third of the work area's right half, so the desklet's first
    // placement has to avoid it.
    host.mainWindow = QRect(work.center().x(), work.top(), work.width() / 2, work.height() / 3);
    {
        TTransFrm desklet(&host, &source);
        EXPECT_TRUE(desklet.windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
        EXPECT_FALSE(desklet.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // With no saved place, the desklet starts inside the work area and clear of the main
        // window.
        EXPECT_FALSE(desklet.geometry().intersects(host.mainWindow));
        EXPECT_TRUE(work.contains(desklet.geometry()));
        // Moving the desklet before it is destroyed saves 40,30, which the second desklet then
        // uses.
        desklet.move(40, 30);
    }
    // MainDeskletOnTop swaps the bottom hint for the top hint.
    Options.MainDeskletOnTop = true;
    TTransFrm again(&host, &source);
    EXPECT_EQ(again.pos(), QPoint(40, 30)) << "a saved place is kept";
    EXPECT_TRUE(again.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(again.windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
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
    // Events are processed, then a pause, then events again, so that the shape and the paint reach
    // the X server before the grab.
    QCoreApplication::processEvents();
    QThread::msleep(200);
    QCoreApplication::processEvents();

    EXPECT_EQ(desklet.mask(), DeskletLogic::ShapeFromPicture(desklet.background()));
    const QImage shot =
        QGuiApplication::primaryScreen()->grabWindow(0, desklet.x(), desklet.y(), 140, 100).toImage();
    ASSERT_EQ(shot.size(), QSize(140, 100));
    // The corner pixels lie outside the shape and must not match this RGB value, while a body
    // pixel must equal the background picture exactly.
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
    // A double click on a label calls the host's bringUp once, and one at (135, 5) on the bare
    // background adds no call.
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
    // Press, move by (30, 20) in global coordinates and release on the label; the window must end
    // up moved by that same offset. The check waits because the move can land later than the
    // events.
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
    // The picture place is 54 by 54 logical pixels. At ratio 1 the 86 pixel sn.png is drawn at 54
    // pixels. At ratio 2, sn uses its blue 172 pixel @2x twin for 108 pixels, while ip has no twin
    // and its red picture is enlarged to 108.
    const Case cases[] = {
        {.file = "sn.png", .ratio = 1.0, .pixels = {54, 54}, .colour = qRgb(255, 0, 0)},
        {.file = "sn.png", .ratio = 2.0, .pixels = {108, 108}, .colour = qRgb(0, 0, 255)},
        {.file = "ip.png", .ratio = 2.0, .pixels = {108, 108}, .colour = qRgb(255, 0, 0)},
    };
    for (const Case& c : cases) {
        const QPixmap shown = TTransFrm::PictureForScreen(pack + QLatin1String(c.file), c.ratio);
        EXPECT_EQ(shown.size(), c.pixels) << c.file << " at " << c.ratio;
        EXPECT_EQ(shown.devicePixelRatio(), c.ratio) << c.file;
        EXPECT_EQ(shown.deviceIndependentSize(), QSizeF(DeskletLogic::PicturePlace.size())) << c.file;
        // Pixel (40, 40) is inside at every ratio, and RGB_MASK ignores alpha, so the colour alone
        // tells which file was drawn.
        EXPECT_EQ(shown.toImage().pixel(40, 40) & RGB_MASK, c.colour & RGB_MASK)
            << c.file << " at " << c.ratio;
    }
}

// The installed pack's 86 x 86 pictures sit in the picture's place, and the texts stay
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

    // The picture's geometry equals PicturePlace exactly, so the 86 pixel picture is scaled into
    // that place.
    EXPECT_EQ(desklet.pictureGeometry(), DeskletLogic::PicturePlace);
    const QImage shot =
        QGuiApplication::primaryScreen()->grabWindow(0, desklet.x(), desklet.y(), 140, 100).toImage();
    // Pixel (90, 30) must not show the picture's blue, meaning the picture ends before the
    // temperature area.
    EXPECT_NE(shot.pixel(90, 30) & RGB_MASK, qRgb(0, 0, 255)) << "the picture covers the temperature";

    QLabel* city = nullptr;
    for (QLabel* l : desklet.findChildren<QLabel*>())
        if (l->text() == "Springfield")
            city = l;
    ASSERT_NE(city, nullptr);
    int light = 0;
    int dark = 0;
    const QRect box = city->geometry();
    // Counts very light (over 200) and very dark (under 40) pixels in the city label's box; more
    // than 20 of each show the black text standing out from the dark bottom of the gradient.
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
    // Clicks the label's centre twice, 80 ms apart, as real server events; --sync waits for the
    // pointer to arrive before clicking.
    const QPoint at = condition->mapToGlobal(condition->rect().center());
    const QPoint placed = desklet.pos();
    QProcess xdotool;
    xdotool.start("xdotool", {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()),
                              "click", "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(xdotool.waitForFinished(5000));
    // bringUp must arrive while the desklet stays where it was, so the two clicks are not taken as
    // a drag.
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
    // The signals are connected by hand here; PresenceWiresIconsPopupAndDesklet checks the
    // TrayPresence wiring.
    QObject::connect(&icons, &TrayIcons::clicked, &tray, &TrayController::TrayClick);
    QObject::connect(&icons, &TrayIcons::mouseEntered, &tray, &TrayController::mouseEnter);
    QObject::connect(&icons, &TrayIcons::mouseLeft, &tray, &TrayController::mouseLeave);
    tray.setWaitScale(0.0);
    LoadIconSettings(icons);
    icons.show();
    tray.applyConditionIconVisibility();
    tray.refreshConditionIcon();
    tray.TrayTick();
    // After one tick the icon text is the source's temperature.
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
    // An icon in the upper half of the screen puts the popup 2 pixels below it, and one in the
    // lower half puts it 2 pixels above.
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
    // The docked icon's window is looked for first as a QSystemTrayIconSys under the icon's
    // centre, then as any visible top-level window there other than the popup.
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
    // The single-click action calls bringUp and then reloadPage, in that order.
    EXPECT_EQ(host.calls.mid(host.calls.indexOf("bringUp"), 2), QStringList({"bringUp", "reloadPage"}));
}

TEST_F(TrayWindowsTest, PresenceWiresIconsPopupAndDesklet)
{
    {
        TrayPresence presence(&host, &source);
        presence.createDesklet();
        // The desklet is created only when UseMainDesklet is on.
        EXPECT_EQ(presence.desklet(), nullptr) << "desklet off by default";
        presence.start();
        EXPECT_TRUE(presence.controller().isRunning());
        presence.controller().TrayTick();
        EXPECT_EQ(presence.icons().temperatureText(), "75");
        // The icons' click reaches the action: code 0 brings up the main window.
        Q_EMIT presence.icons().clicked(1);
        EXPECT_EQ(host.calls, QStringList({"bringUp", "reloadPage"}));
        presence.stopTimers();
        // stopTimers halts the controller that start began.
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
    // With EnhTrayToolTip off, the desklet's hint is the plain tray tooltip, carriage returns
    // included; Feels shows F alone because the record has no FeelsLike.
    EXPECT_EQ(presence.desklet()->toolTip(), "Springfield\rConditions: Light Rain\rTemp: 75F\rFeels: F")
        << "the desklet's hint is the tray tooltip";
}

// Why there is no weather, from the program's own state: the network, the status line's
// "Offline" (where the refresh tick reports it), the last update's failure.
TEST(ProgramWeatherSource, ReasonFromTheProgramsState)
{
    using Reason = TrayText::NoWeatherReason;
    const struct
    {
        const char* name;
        int online; // the network state's override
        const char* statusLine;
        bool updateFailed;
        Reason reason;
    } cases[] = {
        {.name = "fresh start",
         .online = 1,
         .statusLine = "",
         .updateFailed = false,
         .reason = Reason::NotYetUpdated},
        {.name = "failed update",
         .online = 1,
         .statusLine = "Error: Not Weather XML data!",
         .updateFailed = true,
         .reason = Reason::UpdateFailed},
        {.name = "network down",
         .online = 0,
         .statusLine = "",
         .updateFailed = true,
         .reason = Reason::Offline},
        {.name = "the refresh tick said offline",
         .online = 1,
         .statusLine = "Offline",
         .updateFailed = false,
         .reason = Reason::Offline},
    };
    // The cases run in order on process-wide singletons (network state, status line, session), so
    // each case sets all three.
    TNOAAWeather record;
    const ProgramWeatherSource source(record);
    for (const auto& c : cases) {
        NetworkState::Instance().setOverride(c.online);
        StatusLine::Show(QString::fromLatin1(c.statusLine));
        WeatherSession::Instance().setLastUpdateFailed(c.updateFailed);
        // Offline comes either from the network override 0 or from the status line text Offline,
        // while a failed update with the network up gives UpdateFailed.
        EXPECT_EQ(source.noWeatherReason(), c.reason) << c.name;
    }
    // The singletons are reset afterwards so that later tests see a normal state.
    NetworkState::Instance().setOverride(-1);
    StatusLine::Show(QString());
    WeatherSession::Instance().setLastUpdateFailed(false);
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
    // The window goes 8 pixels right of the dialog when it fits (100 + 600 + 8 = 708), else 8
    // pixels left of it (700 - 500 - 8 = 192), else centred over the dialog (300 + (700 - 500) / 2
    // = 400). A low dialog's top is pulled up to 1000 - 400 = 600 to keep the window on screen.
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
