/*
 * A push button that shows its stored colour as a framed swatch beside the colour's display name,
 * and opens the colour dialog when clicked. setColor changes the value and redraws without a
 * signal. A valid pick goes through chooseColor, which also emits colorChosen.
 */
#include "settings_dialog/ColorBox.h"

#include "tray/QColorConversion.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

ColorBox::ColorBox(QWidget* parent) : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &ColorBox::pick);
    redraw();
}

void ColorBox::setColor(TColor color)
{
    m_color = color;
    redraw();
}

void ColorBox::chooseColor(TColor color)
{
    setColor(color);
    Q_EMIT colorChosen(color);
}

void ColorBox::pick()
{
    const QColor chosen = QColorDialog::getColor(Colors::ToQColor(m_color), this, QString());
    if (chosen.isValid())
        chooseColor(Colors::FromQColor(chosen));
}

void ColorBox::redraw()
{
    const QColor shown = Colors::ToQColor(m_color);
    const int side = fontMetrics().height();
    // The swatch is twice as wide as it is tall, using the font's line height: a 16-pixel line
    // gives a 32×16 swatch.
    QPixmap swatch(side * 2, side);
    swatch.fill(shown);
    QPainter painter(&swatch);
    painter.setPen(palette().color(QPalette::WindowText));
    // Shrinking the rect by one pixel keeps the right and bottom edges of the outline inside the
    // pixmap.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    painter.end();
    setIcon(QIcon(swatch));
    setIconSize(swatch.size());
    // A word for a person ("White", "Window (system)"); the code stays in the tool tip.
    setText(Colors::DisplayName(m_color));
    setToolTip(shown.name().toUpper());
}
