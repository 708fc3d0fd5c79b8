#pragma once

#include <QSize>

class QWidget;

// The main window's place on screen between runs, kept in [Window] of settings.ini.
class WindowPlace
{
public:
    // Moves and sizes the window to its stored place, fitted to the work area; a place off every
    // screen is centred on the primary screen so the window stays reachable.
    static void Restore(QWidget& window);
    // Stores the place. The tray is no window state: a window hidden there is saved as it was
    // shown (normal or maximised); only a window minimised in the taskbar is saved minimised. A
    // maximised window keeps the rectangle stored before.
    static void Save(const QWidget& window, bool inTray);
    // `wanted` made to fit the work area of the window's screen, never below its minimum size.
    static QSize FitToWorkArea(const QWidget& window, const QSize& wanted);
};
