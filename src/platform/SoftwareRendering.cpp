#include "platform/SoftwareRendering.h"

#include <QByteArray>
#include <QtGlobal>

void UseSoftwareRendering()
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        return; // the user's choice
    qputenv("QT_QUICK_BACKEND", "software");
    // The browser engine makes the application share one OpenGL context between its views; on
    // X11 that context alone loads the driver, even for a program that never shows a page.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-gpu"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --disable-gpu").trimmed());
}
