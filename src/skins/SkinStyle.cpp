/*
 * Wraps the platform's style in a QProxyStyle whose draw overrides first let the base style paint,
 * then draw a one-pixel outline in Mid and, on focused boxes, a two-pixel focus ring on top.
 * drawPrimitive covers check boxes, radio buttons and line-edit frames, drawControl covers the
 * frames of list and text views, and drawComplexControl covers combo and spin boxes. pixelMetric
 * widens those view frames so the ring fits. Install puts the style on the application once, and
 * FocusRingColour picks the ring colour by contrast through SkinContrast.
 */
#include "skins/SkinStyle.h"

#include "skins/SkinContrast.h"

#include <algorithm>
#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleOption>
#include <QTextEdit>

namespace {

// The 0xFFFFFF mask drops QRgb's alpha byte, so only the RGB values are compared.
double ratio(const QColor& a, const QColor& b)
{
    return SkinContrast::Ratio(a.rgb() & 0xFFFFFFu, b.rgb() & 0xFFFFFFu);
}

// save and restore hand the painter back to the base style unchanged. Antialiasing is on only for
// the round radio outline.
void drawOutline(QPainter* painter, const QRect& rect, const QPalette& palette, bool round)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, round);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(palette.color(QPalette::Mid), 1));
    // The half-pixel inset puts the one-pixel pen on the pixel centres just inside rect rather
    // than straddling its edge.
    const QRectF r = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    if (round)
        painter->drawEllipse(r);
    else
        painter->drawRect(r);
    painter->restore();
}

// A two-pixel pen centred on a rectangle inset by one covers the outer two pixels of rect, over
// the outline. Antialiasing is off so the ring stays sharp.
void drawFocusRing(QPainter* painter, const QRect& rect, const QPalette& palette)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(SkinStyle::FocusRingColour(palette), 2));
    painter->drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
    painter->restore();
}

// Frames of the boxes the user types into or picks from; other frames (labels, panels) keep
// the platform's look.
bool isBoxFrame(const QWidget* widget)
{
    // Line edits are not here: they get their outline through PE_FrameLineEdit in drawPrimitive.
    return qobject_cast<const QAbstractItemView*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget);
}

} // namespace

SkinStyle::SkinStyle(const QString& baseStyleName) : QProxyStyle(baseStyleName) {}

void SkinStyle::Install()
{
    // Does nothing without a QApplication or when a SkinStyle is already installed, so a second
    // call does not stack proxies. The new style is built on the current style's name, and the
    // application takes ownership of it.
    if (!qApp || qobject_cast<SkinStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new SkinStyle(QApplication::style()->name()));
}

QColor SkinStyle::FocusRingColour(const QPalette& palette)
{
    // A white Highlight on a white Base has a ratio of 1, below the minimum, so the ring uses Text
    // instead.
    const QColor highlight = palette.color(QPalette::Highlight);
    if (ratio(highlight, palette.color(QPalette::Window)) >= SkinContrast::OutlineMinimum &&
        ratio(highlight, palette.color(QPalette::Base)) >= SkinContrast::OutlineMinimum)
        return highlight;
    return palette.color(QPalette::Text);
}

void SkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    // Outlines are drawn only on enabled controls; a line edit's focus ring is drawn whether or
    // not it is enabled.
    const bool enabled = option->state & State_Enabled;
    switch (element) {
    case PE_IndicatorCheckBox:
    case PE_IndicatorRadioButton:
        if (enabled)
            drawOutline(painter, option->rect, option->palette, element == PE_IndicatorRadioButton);
        break;
    case PE_FrameLineEdit:
        if (enabled)
            drawOutline(painter, option->rect, option->palette, false);
        if (option->state & State_HasFocus)
            drawFocusRing(painter, option->rect, option->palette);
        break;
    default:
        break;
    }
}

void SkinStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    // qobject_cast of a null widget gives null, so a null widget fails isBoxFrame, and widget is
    // non-null from here on.
    if (element != CE_ShapedFrame || !isBoxFrame(widget))
        return;
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    // Frameless boxes and frames of width zero get neither outline nor ring.
    if (!frame || frame->frameShape == QFrame::NoFrame || frame->lineWidth == 0)
        return;
    drawOutline(painter, option->rect, option->palette, false);
    if (widget->hasFocus())
        drawFocusRing(painter, option->rect, option->palette);
}

void SkinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                   QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control != CC_ComboBox && control != CC_SpinBox)
        return;
    // Only the cast that matches the control succeeds. A combo or spin box drawn without its frame
    // is left as the base style drew it.
    const auto* frame = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
    if ((frame && !frame->frame) || (spin && !spin->frame))
        return;
    if (option->state & State_Enabled)
        drawOutline(painter, option->rect, option->palette, false);
    if (option->state & State_HasFocus)
        drawFocusRing(painter, option->rect, option->palette);
}

int SkinStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    const int value = QProxyStyle::pixelMetric(metric, option, widget);
    // A base width of 1 becomes 2, and 3 stays 3.
    if (metric == PM_DefaultFrameWidth && isBoxFrame(widget))
        return std::max(value, 2);
    return value;
}
