// The main window's size and keyboard focus as a user meets them: the smallest window keeps its
// controls whole, the first size fits a 2x screen, and every control shows when it has the focus.
#include "app/ElidedLabel.h"
#include "app/ImagesPageWidget.h"
#include "app/TForm1.h"

#include "GuiWait.h"
#include "support/CliRunner.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// A widget's rectangle in window coordinates, from its top-left corner mapped into the window and
// its own size, so that widgets with different parents can be checked for containment and overlap.
QRect inWindow(const QWidget* w, const QWidget* window)
{
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// At the smallest size, every page button, the Update button and both status labels must be whole,
// inside the visible area and free of overlaps.
TEST(WindowLayoutTest, SmallestWindowKeepsButtonsAndStatusWhole)
{
    TestDataFolder data;
    TForm1 window;
    window.setStatusText(QStringLiteral("Weather update successful.."));
    window.setConnectionPanel(true);
    window.show();
    // Qt clamps the request to minimumSize; the wait covers the resize arriving asynchronously
    // from the window system.
    window.resize(1, 1); // clamped to the minimum size
    ASSERT_TRUE(WaitUntil([&] { return window.size() == window.minimumSize(); }));
    Pump(200);
    // 640 is half of a 1280-pixel screen at scale 2.
    EXPECT_LT(window.minimumWidth(), 640) << "does not fit a 1280-pixel screen at 2x";

    // The page buttons sit in this scroll area; a visible horizontal scroll bar would mean the row
    // is wider than the window.
    const auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("ScrollBox1"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << "the content is wider than the window";

    // The viewport's rectangle in the window is the area every button must lie in fully.
    const QRect visible = inWindow(scroll->viewport(), &window);
    QList<QRect> placed;
    // For each page tag below MainPageCount, the button must be at least as large as its size hint
    // in both directions and lie inside the visible area, and it is checked against every button
    // placed before it, so all pairs get compared once.
    for (int tag = 0; tag < MainPageCount; ++tag) {
        const auto* button = window.findChild<QPushButton*>(QStringLiteral("PageButton%1").arg(tag));
        ASSERT_NE(button, nullptr);
        SCOPED_TRACE(button->text().toStdString());
        const QRect r = inWindow(button, &window);
        EXPECT_GE(r.width(), button->sizeHint().width()) << "label cut";
        EXPECT_GE(r.height(), button->sizeHint().height()) << "label cut";
        EXPECT_TRUE(visible.contains(r)) << "outside the visible area";
        for (const QRect& other : placed)
            EXPECT_FALSE(other.intersects(r)) << "buttons overlap";
        placed << r;
    }
    const auto* update = window.findChild<QPushButton*>(QStringLiteral("UpdateBtn"));
    ASSERT_NE(update, nullptr);
    EXPECT_GE(update->width(), update->sizeHint().width());
    EXPECT_TRUE(visible.contains(inWindow(update, &window)));
    const auto* city = window.findChild<QComboBox*>(QStringLiteral("CityCombobox"));
    // The city box and the Update button must not overlap.
    EXPECT_FALSE(inWindow(city, &window).intersects(inWindow(update, &window)));

    const auto* status = window.findChild<QLabel*>(QStringLiteral("Status1"));
    const auto* connection = window.findChild<QLabel*>(QStringLiteral("ConnectionPanel"));
    ASSERT_TRUE(status && connection);
    // Each label must be at least as wide as its full text in its own font, which is the text set
    // before show(); the connection panel must also end inside the window.
    EXPECT_GE(status->width(), status->fontMetrics().horizontalAdvance(status->text()));
    EXPECT_GE(connection->width(), connection->fontMetrics().horizontalAdvance(connection->text()));
    EXPECT_FALSE(inWindow(status, &window).intersects(inWindow(connection, &window)));
    EXPECT_LE(inWindow(connection, &window).right(), window.width());
}

// The status panel shows the image refresh's "Last Update: " with its date whole, and ends a
// longer text with "…" instead of cutting a glyph in half; the tool tip keeps the whole text.
TEST(WindowLayoutTest, StatusPanelShowsItsTextWholeOrElided)
{
    TestDataFolder data;
    TForm1 window;
    window.show();
    Pump(100);
    auto* status = window.findChild<ElidedLabel*>(QStringLiteral("Status1"));
    ASSERT_NE(status, nullptr);
    // One status text to set and whether it must appear unelided.
    struct Row
    {
        QString text;
        bool whole;
    };
    // Three short texts must show whole, and the last, long one must be elided; the date text is
    // built with the locale's short format, so its length follows the locale the test runs in.
    const Row rows[] = {
        {.text = QStringLiteral("Last Update: ") +
                 QLocale().toString(QDateTime(QDate(2026, 12, 13), QTime(18, 38)), QLocale::ShortFormat),
         .whole = true},
        {.text = QStringLiteral("Offline"), .whole = true},
        {.text = QStringLiteral("Weather update successful.."), .whole = true},
        {.text = QStringLiteral("Weather Downloading (weather service API).. and a good deal more text"),
         .whole = false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        window.setStatusText(row.text);
        // The tool tip carries the full text in both cases.
        EXPECT_EQ(status->toolTip(), row.text);
        if (row.whole) {
            EXPECT_EQ(status->shownText(), row.text);
            // A text shown whole must also fit the contents rectangle at its full advance width.
            EXPECT_GE(status->contentsRect().width(), status->fontMetrics().horizontalAdvance(row.text));
        } else {
            // An elided text must end with U+2026 and, with that character, still fit the contents
            // rectangle.
            EXPECT_TRUE(status->shownText().endsWith(QChar(0x2026))) << status->shownText().toStdString();
            EXPECT_LE(status->fontMetrics().horizontalAdvance(status->shownText()),
                      status->contentsRect().width());
        }
    }
}

// A 1280-pixel screen at twice the scale leaves 640 pixels: the Weather Images page fits such a
// window with every control of its bottom bar and control column whole.
TEST(WindowLayoutTest, ImagesPageFitsAWindowOfAScreenAtTwiceTheScale)
{
    TestDataFolder data;
    TForm1 window;
    // The images page's parent is the page stack, cast below to make the page current.
    auto* stack = window.imagesPage()->parentWidget();
    ASSERT_NE(stack, nullptr);
    window.show();
    // 640 pixels wide: the window of a 1280-pixel screen at scale 2.
    window.resize(640, 480);
    static_cast<QStackedWidget*>(stack)->setCurrentWidget(window.imagesPage());
    // Waits for the width and the page's visibility together, since both the resize and the page
    // switch can arrive later.
    ASSERT_TRUE(WaitUntil([&] { return window.width() == 640 && window.imagesPage()->isVisible(); }));
    Pump(200);

    ImagesPageWidget* page = window.imagesPage();
    EXPECT_LE(page->minimumSizeHint().width(), page->width()) << "the page is squeezed below its minimum";
    // Every visible button on the page must lie within the page's rectangle, and each whose
    // minimum and maximum widths differ must be at least as wide as its size hint; fixed-width
    // buttons skip only the width check.
    for (QAbstractButton* control : page->findChildren<QAbstractButton*>()) {
        if (!control->isVisible())
            continue;
        SCOPED_TRACE(control->text().isEmpty() ? control->objectName().toStdString()
                                               : control->text().toStdString());
        if (control->minimumWidth() != control->maximumWidth()) { // "+" and "-" are narrow on purpose
            EXPECT_GE(control->width(), control->sizeHint().width()) << "cut";
        }
        EXPECT_TRUE(page->rect().contains(QRect(control->mapTo(page, QPoint(0, 0)), control->size())))
            << "outside the page";
    }
}

// For each control the focus is first put on PageButton7 and the control grabbed unfocused, then
// the focus moves to it with the tab reason and it is grabbed again; identical images mean no
// focus indicator is drawn.
TEST(WindowLayoutTest, FocusedControlsShowIt)
{
    TestDataFolder data;
    TForm1 window;
    // Two entries give the city box text to draw.
    window.setCityItems({"Dallas,TX", "Denver,CO"});
    window.show();
    QApplication::setActiveWindow(&window); // no window manager hands out the focus under Xvfb
    Pump(200);
    for (const char* name : {"CityCombobox", "UpdateBtn", "PageButton1"}) {
        SCOPED_TRACE(name);
        auto* control = window.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr);
        // Moving the focus elsewhere first makes sure the "before" image shows the control without
        // focus.
        window.findChild<QWidget*>(QStringLiteral("PageButton7"))->setFocus(Qt::TabFocusReason);
        Pump(50);
        const QImage before = control->grab().toImage();
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(WaitUntil([&] { return control->hasFocus(); }));
        Pump(50);
        EXPECT_NE(control->grab().toImage(), before) << "no focus ring";
    }
}

// The real program on a 2x screen of 1280 x 1024: its first window fits the screen.
TEST(WindowLayoutTest, FirstWindowFitsAScreenAtTwiceTheScale)
{
    // The window size is read from the X server's window tree, so the test is skipped on any other
    // platform or without xwininfo.
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
        GTEST_SKIP() << "needs an X display and xwininfo";
    // The program's data folder goes under a temporary APPDATA, so its settings and city list are
    // the two files written below.
    QTemporaryDir appData;
    const QString data = appData.path() + QStringLiteral("/Nimbora/");
    QDir().mkpath(data);
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // Every service URL points at an address that refuses connections, so the program starts
    // without reaching any network.
    const QString dead = LoopbackHttpServer::refusedBaseUrl();
    write(data + "settings.ini", QStringLiteral("[Services]\r\nForecast=%1\r\nSunMoon=%1\r\nWebSite=%1\r\n"
                                                "[General]\r\nDisableLoadScreen=1\r\n")
                                     .arg(dead)
                                     .toUtf8());
    write(data + "weatherdata.ini",
          QStringLiteral("[Forecasts]\r\nTotal=1\r\nLastIdx=0\r\nCIdx=0\r\n[Forecast0]\r\nCity=Tulsa, OK\r\n"
                         "CityCode=%1/MapClick.php?lat=36.19&lon=-95.94\r\n")
              .arg(dead)
              .toUtf8());
    const QString dir = ProgramFolder();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("APPDATA"), appData.path());
    // QT_SCALE_FACTOR=2 makes the program lay out at twice the scale, as on the 2x screen under
    // test.
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    QProcess program;
    program.setProcessEnvironment(env);
    // The program is started from the program folder with no arguments, as a user would start it.
    program.start(dir + QStringLiteral("/nimbora"), {});
    ASSERT_TRUE(program.waitForStarted(10000));

    // The window's size in screen pixels, as the X server has it.
    QSize size;
    // Polls xwininfo for up to 20 s: each tree line with the quoted window title yields the width
    // and height before the "+" offset, so a line ending in "1280x960+0+0" gives 1280 by 960; the
    // widest match is kept, and polling stops once one is wider than 200 pixels.
    WaitUntil(
        [&] {
            QProcess info;
            info.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
            info.waitForFinished(5000);
            static const QRegularExpression line(QStringLiteral("\"Nimbora\"[^\\n]*\\s(\\d+)x(\\d+)\\+"));
            const QString tree = QString::fromUtf8(info.readAllStandardOutput());
            for (auto it = line.globalMatch(tree); it.hasNext();) {
                const auto m = it.next();
                const QSize found(m.captured(1).toInt(), m.captured(2).toInt());
                if (found.width() > size.width())
                    size = found;
            }
            return size.width() > 200;
        },
        20000);
    // A second instance started with /exit asks the running one to quit; if it has not ended
    // within 15 s it is killed.
    QProcess exit;
    exit.setProcessEnvironment(env);
    exit.start(dir + QStringLiteral("/nimbora"), {QStringLiteral("/exit")});
    exit.waitForFinished(20000);
    if (!program.waitForFinished(15000))
        program.kill();

    // QSize starts invalid (-1 by -1) and stays so when no matching line was ever seen.
    ASSERT_TRUE(size.isValid()) << "no main window seen";
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_LE(size.width(), screen.width()) << size.width() << "x" << size.height();
    EXPECT_LE(size.height(), screen.height()) << size.width() << "x" << size.height();
}

} // namespace
