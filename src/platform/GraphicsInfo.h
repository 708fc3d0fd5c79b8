#pragma once

#include <QString>

// The OpenGL version and renderer the window system gives this program ("4.5 (Core Profile)
// Mesa 22.3.6, llvmpipe"), from a small offscreen context; empty when no context can be made.
QString OpenGlVersion();
