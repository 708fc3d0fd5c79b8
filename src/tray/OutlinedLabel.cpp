/*
 * Paints a label's text eight times, offset by one pixel in each direction in the outline colour,
 * then once on top in the palette's text colour.
 */
#include "tray/OutlinedLabel.h"

#include <QPainter>
#include <QStyle>

OutlinedLabel::OutlinedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void OutlinedLabel::setOutlineColour(const QColor& colour)
{
    m_outline = colour;
    update();
}

void OutlinedLabel::paintEvent(QPaintEvent* event)
{
    // Without text or a valid outline colour, QLabel paints as usual.
    if (text().isEmpty() || !m_outline.isValid()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setFont(font());
    const QRect box = contentsRect();
    const int flags = int(alignment());
    // The text stamped around its place in the outline colour, then drawn on top.
    p.setPen(m_outline);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0)
                p.drawText(box.translated(dx, dy), flags, text());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(box, flags, text());
}
