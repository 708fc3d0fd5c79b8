#pragma once

// The program's pages are static: they need no GPU. Before the application object exists, this
// asks Qt Quick (which draws the web views) for its software renderer, the browser engine for
// software compositing, and the X11 window system for no OpenGL at all, so that no GL driver
// (Mesa's software rasteriser and LLVM, tens of megabytes) is loaded into the program.
// A QT_QUICK_BACKEND the user has set (e.g. "rhi") leaves all three as Qt would have them, for a
// user who wants WebGL on the Browser page.
void UseSoftwareRendering();
