#include "platform/GraphicsInfo.h"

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
    QOpenGLContext context;
    if (!context.create())
        return QString();
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return QString();
    QOpenGLFunctions* gl = context.functions();
    const QString version = glText(gl, GL_VERSION);
    const QString renderer = glText(gl, GL_RENDERER);
    context.doneCurrent();
    if (version.isEmpty())
        return QString();
    return QStringLiteral("OpenGL ") + version +
           (renderer.isEmpty() ? QString() : QStringLiteral(", ") + renderer);
}
