#pragma once

#include <QRect>

// Where the system tray's host window is, in the application's (device-independent) coordinates:
// on X11 the window owning the system tray selection of the first screen, or the nearest of its
// ancestors that is on the screen. Null elsewhere (Wayland, StatusNotifierItem hosts) and when no
// tray host runs.
QRect TrayHostPlace();
