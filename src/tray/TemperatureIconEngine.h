#pragma once

#include "tray/TrayIconRenderer.h"

#include <QIconEngine>

// The temperature icon for whatever size and pixel density the tray host asks: every request is
// drawn anew from the text (TrayIconRenderer::RenderSized), so a 22 px panel on a 2x screen gets a
// 44 x 44 picture with glyphs rasterised at that size, not a 16 x 16 picture scaled up.
class TemperatureIconEngine : public QIconEngine
{
public:
    // The sizes offered to hosts that pick from a list (the StatusNotifierItem protocol).
    static const QList<QSize>& OfferedSizes();

    TemperatureIconEngine(const QString& text, const TrayIconStyle& style, const QImage& base);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;

private:
    QString m_text;
    TrayIconStyle m_style;
    QImage m_base;
};
