#pragma once

#include "config/ColorValue.h"

#include <QPushButton>

// A colour chooser in one line: a swatch with the colour's name that opens the colour dialog
// (full view) on a click. Holds the stored value, so system colours stay symbolic.
class ColorBox : public QPushButton
{
    Q_OBJECT

public:
    explicit ColorBox(QWidget* parent = nullptr);

    TColor color() const { return m_color; }
    // Shows a value without reporting a change.
    void setColor(TColor color);
    // As if the user picked `color` (tests, and the dialog's own buttons).
    void chooseColor(TColor color);

Q_SIGNALS:
    void colorChosen(TColor color);

private:
    void pick();
    void redraw();

    TColor m_color = Colors::Black;
};
