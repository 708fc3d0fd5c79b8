// The quick viewer and the viewer pages as real windows and a real browser engine (run under Xvfb).
#include "base/PageAddress.h"
#include "browser/WebBrowser.h"
#include "images/TQVForm.h"
#include "images/ViewerPage.h"
#include "support/TestDataFolder.h"

#include "../mainwin/GuiWait.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// Copies an image fixture into the data folder's Temp and returns writeFile's result, which the
// tests pass to ViewerPage::Fill as the picture's path.
QString copyFixture(const TestDataFolder& data, const QString& name)
{
    QFile source(FixturePath(QStringLiteral("images/") + name));
    source.open(QIODevice::ReadOnly);
    return data.writeFile(QStringLiteral("Temp/") + name, source.readAll());
}

void pressSpace(QWidget* target)
{
    // Only a press is sent, with no release, and it goes through sendEvent, so it is handled
    // before the call returns without running the event loop.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(target, &press);
}

} // namespace

TEST(QuickViewerTest, FitsItsPictureAreaToThePictureAndKeepsTheAspect)
{
    struct Case
    {
        const char* name;
        QSize picture;
        QSize client;
    };
    // Pictures that fit keep their exact size. The 4000x2000 picture has ratio 2:1, so a width of
    // 1152 gives a height of 1152 / 2 = 576. An empty picture gives an empty QSize rather than a
    // minimum window.
    const Case cases[] = {
        {.name = "4:3", .picture = {400, 300}, .client = {400, 300}},
        {.name = "wide", .picture = {1000, 250}, .client = {1000, 250}},
        {.name = "larger than the screen", .picture = {4000, 2000}, .client = {1152, 576}}, // 90 % of 1280
        {.name = "no picture", .picture = {0, 0}, .client = {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TQVForm::FitSize(c.picture), c.client) << c.name;

    TestDataFolder data;
    const QString still = copyFixture(data, QStringLiteral("still.gif"));
    // The quick viewer page is written before showPicture, because showPicture receives only the
    // page's address and the picture's size.
    ViewerPage::Write(ViewerPage::QuickViewerPagePath(),
                      ViewerPage::Fill(ViewerPage::Stretched, still, false, {400, 300}));
    TQVForm viewer;
    // With the space message hidden, the window holds nothing but the view, so the view's size can
    // be compared with the picture's 400x300 directly.
    viewer.setSpaceMessageVisible(false);
    viewer.show();
    ASSERT_TRUE(viewer.view());
    viewer.showPicture(PageAddress::ForFile(ViewerPage::QuickViewerPagePath()), {400, 300});
    // WaitUntil re-checks the condition, because the view need not have its new size yet when
    // showPicture returns.
    ASSERT_TRUE(WaitUntil([&] { return viewer.view()->size() == QSize(400, 300); }))
        << viewer.view()->width() << "x" << viewer.view()->height();

    // The user widens the window: the height follows in the picture's ratio.
    viewer.resize(600, viewer.height());
    // The ratio is 4:3, so a width of 600 gives 600 * 300 / 400 = 450. The tolerance of 1 allows
    // for rounding.
    ASSERT_TRUE(WaitUntil([&] { return viewer.view()->width() == 600; }));
    EXPECT_NEAR(viewer.view()->height(), 450, 1);

    // A web page: the notice instead of the picture.
    viewer.setWebNoticeVisible(true);
    // Once the notice is shown, pictureSize is empty, so no picture ratio drives the window's size
    // any more.
    EXPECT_TRUE(viewer.webNotice()->isVisible());
    EXPECT_TRUE(viewer.pictureSize().isEmpty());

    // Progress shows in the caption and the bar, and goes away.
    viewer.setCaptionFrom(QStringLiteral("Alpha Image"));
    viewer.setProgress(40, QStringLiteral("Downloading a.gif: 4 KB of 10 KB"));
    // While progress is shown, the title is "<percent>% Complete : <text>". hideProgress then
    // restores the title built from the caption set with setCaptionFrom.
    EXPECT_EQ(viewer.windowTitle(), "40% Complete : Downloading a.gif: 4 KB of 10 KB");
    EXPECT_TRUE(viewer.progressBar()->isVisible());
    viewer.hideProgress();
    EXPECT_EQ(viewer.windowTitle(), "Nimbora : Quick Image Viewer : Alpha Image");

    viewer.hide();
    // The view exists only while the window is shown, so a hidden viewer holds no browser engine
    // page.
    EXPECT_FALSE(viewer.view()); // no renderer while hidden
}

// The space message's text wraps at the picture's width instead of widening the window, and a
// click on the text ticks the box.
TEST(QuickViewerTest, SpaceMessageWrapsToTheWidthOfASmallPicture)
{
    TestDataFolder data;
    const QString still = copyFixture(data, QStringLiteral("still.gif"));
    ViewerPage::Write(ViewerPage::QuickViewerPagePath(),
                      ViewerPage::Fill(ViewerPage::Stretched, still, false, {200, 150}));
    TQVForm viewer;
    viewer.setSpaceMessageVisible(true);
    viewer.show();
    ASSERT_TRUE(viewer.view());
    viewer.showPicture(PageAddress::ForFile(ViewerPage::QuickViewerPagePath()), {200, 150});
    ASSERT_TRUE(WaitUntil([&] { return viewer.view()->size() == QSize(200, 150); }))
        << viewer.view()->width() << "x" << viewer.view()->height();
    // The window takes the picture's 200 width. Its height is exactly the picture plus the message
    // row, which shows that the text wrapped instead of widening the window.
    EXPECT_EQ(viewer.width(), 200);
    EXPECT_TRUE(viewer.spaceMessageRow()->isVisible());
    EXPECT_EQ(viewer.height(), 150 + viewer.spaceMessageRow()->height());

    QLabel* text = viewer.spaceMessageRow()->findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().startsWith("Press your keyboard"));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // A press with the left button held, then a release with no buttons held, makes one
        // complete click on the label at point (5, 5).
        QMouseEvent click(type, QPointF(5, 5), text->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(text, &click);
    }
    EXPECT_TRUE(viewer.spaceMessage()->isChecked());
}

TEST(QuickViewerTest, SpaceAnywhereInTheProgramStepsWhileTheViewerIsVisible)
{
    TQVForm viewer;
    int next = 0;
    QObject::connect(&viewer, &TQVForm::nextRequested, [&] { ++next; });
    QLineEdit otherWindow;
    otherWindow.show();

    // While the viewer is hidden, the key is not taken, so the edit box receives the character as
    // usual.
    pressSpace(&otherWindow); // viewer hidden: an ordinary space
    EXPECT_EQ(next, 0);
    EXPECT_EQ(otherWindow.text(), " ");

    viewer.show();
    // Once the viewer is visible, a space counts as a request for the next picture even when it is
    // sent straight to an unrelated widget.
    pressSpace(&otherWindow);
    pressSpace(viewer.view());
    EXPECT_EQ(next, 2);
    EXPECT_EQ(otherWindow.text(), " "); // the key did not reach the edit box

    // The menu gets one checkable action per name, with the action at the given index (1, "Bravo")
    // checked.
    viewer.setUserImages({"Alpha", "Bravo", "Charlie"}, 1);
    const QList<QAction*> items = viewer.userImagesMenu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_FALSE(items[0]->isChecked());
    QList<int> picked;
    QObject::connect(&viewer, &TQVForm::userImagePicked, [&](int position) { picked << position; });
    // Triggering the third action emits userImagePicked with its position, 2.
    items[2]->trigger();
    EXPECT_EQ(picked, QList<int>{2});
}

// Asking for another picture empties the viewer at once: small and blank until the picture
// arrives, instead of the old picture at its size under the new caption. Esc closes it.
TEST(QuickViewerTest, AnotherPictureEmptiesTheViewerAndEscClosesIt)
{
    TestDataFolder data;
    const QString still = copyFixture(data, QStringLiteral("still.gif"));
    ViewerPage::Write(ViewerPage::QuickViewerPagePath(),
                      ViewerPage::Fill(ViewerPage::Stretched, still, false, {400, 300}));
    TQVForm viewer;
    viewer.setSpaceMessageVisible(false);
    viewer.setUserImages({"Alpha", "Bravo", "Charlie"}, 0);
    int asked = 0;
    QObject::connect(&viewer, &TQVForm::nextRequested, [&] { ++asked; });
    QObject::connect(&viewer, &TQVForm::userImagePicked, [&] { ++asked; });
    // std::function lets both ways share one table while capturing the viewer by reference.
    const struct
    {
        const char* name;
        std::function<void()> ask;
    } ways[] = {
        {.name = "My Image Pictures", .ask = [&] { viewer.userImagesMenu()->actions().at(2)->trigger(); }},
        {.name = "space bar", .ask = [&] { pressSpace(viewer.view()); }},
    };
    viewer.show();
    for (const auto& way : ways) {
        // The picture is shown again on each pass, so each way starts from a full 400x300 viewer.
        viewer.showPicture(PageAddress::ForFile(ViewerPage::QuickViewerPagePath()), {400, 300});
        ASSERT_TRUE(WaitUntil([&] { return viewer.view()->size() == QSize(400, 300); })) << way.name;
        const int before = asked;
        way.ask();
        EXPECT_EQ(asked, before + 1) << way.name;
        // Right after the request, before any new picture arrives, the viewer is emptied: no
        // picture size, 300 wide, under 100 high, and a blank page.
        EXPECT_TRUE(viewer.pictureSize().isEmpty()) << way.name;
        EXPECT_EQ(viewer.width(), 300) << way.name;
        EXPECT_LT(viewer.height(), 100) << way.name;
        EXPECT_EQ(viewer.view()->url(), QUrl("about:blank")) << way.name;
    }
    // The menu pick moved the check to item 2, and the space press that followed did not move it.
    EXPECT_TRUE(viewer.userImagesMenu()->actions().at(2)->isChecked());

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // A web engine view hands keyboard input to its focus proxy when it has one, so Esc goes
    // there, as a real key press would.
    QApplication::sendEvent(viewer.view()->focusProxy() ? viewer.view()->focusProxy() : viewer.view(),
                            &escape);
    EXPECT_FALSE(viewer.isVisible());
}

TEST(QuickViewerTest, EveryLayoutShowsTheDownloadedPictureInTheEngine)
{
    TestDataFolder data;
    const QString loop = copyFixture(data, QStringLiteral("loop.gif"));
    // Each layout is written to the main page with the animated fixture for a 640x480 view.
    for (ViewerPage::Layout layout :
         {ViewerPage::Centred, ViewerPage::Stretched, ViewerPage::ProportionalStretch}) {
        ASSERT_TRUE(ViewerPage::Write(ViewerPage::MainPagePath(),
                                      ViewerPage::Fill(layout, loop, true, {640, 480}, 7)));
        // The viewer's own kind of view, loading the page the way the program does.
        std::unique_ptr<QWebEngineView> view(WebBrowser::Create(WebBrowser::Kind::Page, nullptr));
        view->resize(640, 480);
        view->show();
        WebBrowser::Load(view.get(), PageAddress::ForFile(ViewerPage::MainPagePath()));
        // The script returns 0 until an image element exists, and the wait ends only once the
        // engine has decoded the fixture's natural width of 60.
        ASSERT_TRUE(WaitUntil([&] {
            return Evaluate(view.get(),
                            QStringLiteral("document.images.length ? document.images[0].naturalWidth : 0"))
                       .toInt() == 60;
        })) << "layout "
            << layout;
        const int shownWidth = Evaluate(view.get(), QStringLiteral("document.images[0].width")).toInt();
        // Centred shows the picture at its own 60 pixels, while both stretching layouts fill the
        // view's 640 width.
        EXPECT_EQ(shownWidth, layout == ViewerPage::Centred ? 60 : 640) << "layout " << layout;
    }
}
