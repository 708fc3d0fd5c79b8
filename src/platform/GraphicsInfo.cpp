#include "platform/GraphicsInfo.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace {

QString glText(QOpenGLFunctions* gl, GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(gl->glGetString(name));
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

QString OpenGlVersion()
{
    // A context of our own, made for the question and gone after it: the windows' contexts (the
    // browser engine's) are not to be touched from here.
    const QString platform = QGuiApplication::platformName();
    QOpenGLContext context;
    if (!context.create())
        return QStringLiteral("OpenGL unavailable (no OpenGL context on the %1 display)").arg(platform);
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return QStringLiteral("OpenGL unavailable (no offscreen surface on the %1 display)").arg(platform);
    QOpenGLFunctions* gl = context.functions();
    const QString version = glText(gl, GL_VERSION);
    const QString renderer = glText(gl, GL_RENDERER);
    context.doneCurrent();
    if (version.isEmpty())
        return QStringLiteral("OpenGL unavailable (the driver names no version)");
    return QStringLiteral("OpenGL ") + version +
           (renderer.isEmpty() ? QString() : QStringLiteral(", ") + renderer);
}
