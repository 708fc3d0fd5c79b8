#include "platform/SoftwareRendering.h"

#include <QByteArray>
#include <QtGlobal>

namespace {

void SetUnlessSet(const char* name, const QByteArray& value)
{
    if (!qEnvironmentVariableIsSet(name))
        qputenv(name, value);
}

} // namespace

void UseSoftwareRendering()
{
    SetUnlessSet("QT_QUICK_BACKEND", "software");
    // The browser engine makes the application share one OpenGL context between its views; on
    // X11 that context alone loads the driver, even for a program that never shows a page.
    SetUnlessSet("QT_XCB_GL_INTEGRATION", "none");
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-gpu"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --disable-gpu").trimmed());
}
