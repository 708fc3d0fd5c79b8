// The alert balloon the program draws itself (no notification service) beside the tray, as the
// tray host shows it: never at the top-left corner over the menu bar; a click on it is reported.
#include "platform/TrayHostPlace.h"
#include "QtPrinters.h"
#include "support/Wait.h"
#include "tray/TrayIcons.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

namespace {

const QString kTitle = QStringLiteral("*NEW* Severe Weather Alert Active!");
const QString kText =
    QStringLiteral("Weather Alert For: Tulsa, OK\rTornado Warning\rClick HERE to View Alert.") +
    QString(10, u' ');

std::string text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

void click(QWidget* widget)
{
    const QPointF local(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, local, widget->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, widget->mapToGlobal(local), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

TEST(TrayBalloonTest, SitsBesideTheDockedIconAndReportsItsClick)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        GTEST_SKIP() << "no tray host on this display";
    TrayIcons icons;
    icons.setTrayHostPlace(TrayHostPlace);
    icons.show();
    ASSERT_TRUE(WaitUntil([&] { return icons.temperatureIcon().geometry().topLeft() != QPoint(0, 0); }, 5000))
        << "the temperature icon was never docked";
    const QRect icon = icons.temperatureIcon().geometry();
    // trayer owns the tray selection with an unmapped window of its own: no place to tell then;
    // a host whose selection window is its panel gives the panel, which holds the icon.
    const QRect host = TrayHostPlace();
    if (!host.isNull()) {
        EXPECT_TRUE(host.contains(icon.center())) << "the tray host's window is not where its icon is";
    }

    int clicked = 0;
    QObject::connect(&icons, &TrayIcons::balloonClicked, [&] { ++clicked; });
    icons.showBalloon(kTitle, kText, QSystemTrayIcon::Warning, 15000);
    const TrayBalloon* balloon = icons.balloon();
    ASSERT_NE(balloon, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return balloon->isVisible(); }, 2000));
    const QRect place = balloon->geometry();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(screen.contains(place));
    EXPECT_FALSE(place.intersects(icon)) << "the balloon hides the icon it belongs to";
    const bool upper = icon.center().y() < screen.center().y();
    EXPECT_EQ(upper ? place.top() : place.bottom(), upper ? icon.bottom() + 3 : icon.top() - 3);
    EXPECT_EQ(place.right(), std::min(icon.right(), screen.right() - 4)) << "right edges lined up";
    EXPECT_EQ(balloon->titleText(), kTitle);
    EXPECT_EQ(balloon->bodyText(),
              "Weather Alert For: Tulsa, OK\nTornado Warning\nClick HERE to View Alert.");

    click(const_cast<TrayBalloon*>(balloon));
    EXPECT_EQ(clicked, 1);
    EXPECT_FALSE(balloon->isVisible());
}

// A tray host that reports no place for the icon (as StatusNotifierItem hosts): the balloon goes
// beside the host's window, not to the top-left corner.
TEST(TrayBalloonTest, WithoutTheIconsPlaceItGoesBesideTheTrayHost)
{
    TrayIcons icons; // never shown: Qt reports no place for it
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect host(screen.right() - 120, screen.top(), 120, 24);
    icons.setTrayHostPlace([host] { return host; });
    icons.showBalloon(kTitle, kText, QSystemTrayIcon::Warning, 15000);
    ASSERT_NE(icons.balloon(), nullptr);
    const QRect place = icons.balloon()->geometry();
    EXPECT_EQ(place.top(), host.bottom() + 3);
    EXPECT_EQ(place.right(), screen.right() - 4);
    icons.hideBalloon();
    EXPECT_FALSE(icons.balloon()->isVisible());
}

// An alert of the first update comes before the tray host has docked the icon: the balloon
// waits beside the panel (or in the corner) and moves to the icon once the host tells its place.
TEST(TrayBalloonTest, ABalloonShownBeforeTheIconIsDockedMovesToTheIcon)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        GTEST_SKIP() << "no tray host on this display";
    TrayIcons icons;
    icons.setTrayHostPlace([] { return QRect(); }); // as trayer: the host tells no place
    icons.show();
    if (icons.temperatureIcon().geometry().topLeft() != QPoint(0, 0))
        GTEST_SKIP() << "the host docked the icon at once; nothing to wait for";
    icons.showBalloon(kTitle, kText, QSystemTrayIcon::Warning, 15000);
    const TrayBalloon* balloon = icons.balloon();
    ASSERT_NE(balloon, nullptr);
    const QRect before = balloon->geometry();
    ASSERT_TRUE(balloon->isVisible());

    ASSERT_TRUE(WaitUntil([&] { return icons.temperatureIcon().geometry().topLeft() != QPoint(0, 0); }, 5000))
        << "the temperature icon was never docked";
    const QRect icon = icons.temperatureIcon().geometry();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const bool upper = icon.center().y() < screen.center().y();
    const auto besideTheIcon = [&] {
        const QRect place = balloon->geometry();
        return (upper ? place.top() == icon.bottom() + 3 : place.bottom() == icon.top() - 3) &&
               place.right() == std::min(icon.right(), screen.right() - 4);
    };
    EXPECT_TRUE(WaitUntil(besideTheIcon, 3000)) << "still at " << text(balloon->geometry()) << " (shown at "
                                                << text(before) << "), the icon is at " << text(icon);
    EXPECT_TRUE(balloon->isVisible());
    EXPECT_FALSE(balloon->geometry().intersects(icon)) << "the balloon hides the icon it belongs to";
    EXPECT_EQ(balloon->titleText(), kTitle) << "the same balloon moved, not a new one";
}

} // namespace
