#pragma once

#include <QString>

// The OpenGL version and renderer the window system gives this program ("OpenGL 4.5 (Core
// Profile) Mesa 22.3.6, llvmpipe"), from a small offscreen context made for the question; when
// none can be made, "OpenGL unavailable (" + why + ")".
QString OpenGlVersion();
