/*
 * Draws the temperature icon with TrayIconRenderer::RenderSized on every request rather than
 * keeping pictures. Every size is made square, using the smaller side asked for. clone copies the
 * text, style and base image, so each copy of the QIcon renders the same picture.
 */
#include "tray/TemperatureIconEngine.h"

#include <QPainter>
#include <QPixmap>

namespace {

// A square icon: the smaller side of what is asked.
int SquareSide(const QSize& size)
{
    // Clamped to 1, so an empty or negative size still yields a 1 px picture.
    return std::max(1, std::min(size.width(), size.height()));
}

} // namespace

const QList<QSize>& TemperatureIconEngine::OfferedSizes()
{
    static const QList<QSize> sizes{QSize(16, 16), QSize(22, 22), QSize(24, 24),
                                    QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    return sizes;
}

TemperatureIconEngine::TemperatureIconEngine(const QString& text, const TrayIconStyle& style,
                                             const QImage& base)
    : m_text(text), m_style(style), m_base(base)
{
}

void TemperatureIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State)
{
    const int side = SquareSide(rect.size());
    // The paint device's pixel ratio sets the rendering density; 1 when the painter has no device.
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QImage image = TrayIconRenderer::RenderSized(m_text, m_style, side, dpr, m_base);
    // The square is centred in the rect: a 40 x 24 rect gets a 24 px square at x offset (40 - 24)
    // / 2 = 8.
    painter->drawImage(
        QRect(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side, side),
        image);
}

QSize TemperatureIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
    const int side = SquareSide(size);
    return QSize(side, side);
}

QPixmap TemperatureIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap TemperatureIconEngine::scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale)
{
    // `size` is in device pixels here when the caller already multiplied by `scale` (QIcon does);
    // the picture is that many device pixels, labelled with the ratio.
    const qreal dpr = scale > 0 ? scale : 1.0;
    // With size 44 x 44 and scale 2, the logical side is 22, rendered at ratio 2 as 44 device
    // pixels. A scale of zero or less counts as 1.
    const int logical = std::max(1, qRound(SquareSide(size) / dpr));
    return QPixmap::fromImage(TrayIconRenderer::RenderSized(m_text, m_style, logical, dpr, m_base));
}

QList<QSize> TemperatureIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    return OfferedSizes();
}

QIconEngine* TemperatureIconEngine::clone() const
{
    return new TemperatureIconEngine(*this);
}

QString TemperatureIconEngine::key() const
{
    return QStringLiteral("NimboraTemperature");
}
