/*
 * Restores and saves the main window's geometry and state through AppSettings. Restore reads the
 * stored place and moves it onto a screen if needed. It then fits the size to the work area and
 * applies the stored state last, after the size and position.
 */
#include "app/WindowPlace.h"

#include "config/AppSettings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void WindowPlace::Restore(QWidget& window)
{
    const AppSettings::WindowPlace place =
        AppSettings::ReadWindowPlace(QRect(window.x(), window.y(), window.width(), window.height()));
    QRect rect = place.rect;
    // Keep the window reachable when the stored place is off every screen.
    if (!QGuiApplication::screenAt(rect.topLeft() + QPoint(40, 20))) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // An 800x600 rectangle on a 1920x1040 work area at 0,0 moves to 560,220; one wider than
        // the screen takes the screen's left edge.
        rect.moveTo(screen.x() + qMax(0, (screen.width() - rect.width()) / 2),
                    screen.y() + qMax(0, (screen.height() - rect.height()) / 2));
    }
    window.resize(FitToWorkArea(window, rect.size()));
    window.move(rect.topLeft());
    if (place.state == AppSettings::WindowPlace::Minimized)
        window.setWindowState(Qt::WindowMinimized);
    else if (place.state == AppSettings::WindowPlace::Maximized)
        window.setWindowState(Qt::WindowMaximized);
}

void WindowPlace::Save(const QWidget& window, bool inTray)
{
    const bool hiddenInTray = inTray && !window.isVisible();
    AppSettings::WindowPlace place;
    place.rect = QRect(window.x(), window.y(), window.width(), window.height());
    if (window.windowState() & Qt::WindowMaximized)
        place.state = AppSettings::WindowPlace::Maximized;
    else if (window.isMinimized() && !hiddenInTray)
        place.state = AppSettings::WindowPlace::Minimized;
    AppSettings::WriteWindowPlace(place);
}

QSize WindowPlace::FitToWorkArea(const QWidget& window, const QSize& wanted)
{
    const QScreen* place = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!place)
        return wanted.expandedTo(window.minimumSize());
    // Room for the window manager's frame and title bar around the client area.
    const QSize room = place->availableGeometry().size() - QSize(16, 48);
    return wanted.boundedTo(room).expandedTo(window.minimumSize());
}
