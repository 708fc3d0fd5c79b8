#pragma once

#include <QProxyStyle>

// The platform's style with two additions that every skin needs and no style sheet can give
// without taking the drawing of edit and list boxes away from the palette:
// - an outline in the palette's Mid colour around check boxes, radio buttons and edit, combo,
//   spin and list boxes (the platform's own outline is a shade of the window colour, which
//   vanishes on a dark skin's window);
// - a ring two pixels wide in FocusRingColour around the edit, combo, spin or list box that has
//   the keyboard focus.
// The skins choose Mid so that it stands out at 3:1 from Window, Base and Button
// (`nimbora-cli skins FILE` checks it).
class SkinStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit SkinStyle(const QString& baseStyleName);

    // Makes the application's style a SkinStyle on the current style, once.
    static void Install();
    // Highlight when it stands out at 3:1 from both Window and Base, else Text (which reads on
    // both): a pale or light highlight would make a ring nobody sees.
    static QColor FocusRingColour(const QPalette& palette);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    // List and text boxes get a frame two pixels wide, so the whole ring shows around the
    // viewport, which would cover its inner half.
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};
