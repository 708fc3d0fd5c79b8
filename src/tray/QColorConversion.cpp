#include "tray/QColorConversion.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

namespace {

QColor systemColor(int index)
{
    const QPalette palette = QGuiApplication::instance() ? QGuiApplication::palette() : QPalette();
    switch (index) {
    case 1:  // desktop
    case 12: // application work space
        return palette.color(QPalette::Dark);
    case 2:  // active caption
    case 13: // highlight
    case 26: // hot light
    case 27:
    case 29:
        return palette.color(QPalette::Active, QPalette::Highlight);
    case 3: // inactive caption
    case 28:
        return palette.color(QPalette::Inactive, QPalette::Highlight).lighter(130);
    case 5: // window background (edit and list boxes)
        return palette.color(QPalette::Base);
    case 8: // window text
    case 7: // menu text
        return palette.color(QPalette::Text);
    case 9:
    case 14: // highlighted text
        return palette.color(QPalette::HighlightedText);
    case 16: // button shadow
    case 21:
        return palette.color(QPalette::Shadow);
    case 17: // grey text
    case 19:
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 18: // button text
        return palette.color(QPalette::ButtonText);
    case 20: // button highlight
    case 22:
        return palette.color(QPalette::Light);
    case 23:
        return palette.color(QPalette::ToolTipText);
    case 24:
        return palette.color(QPalette::ToolTipBase);
    default: // scroll bar, menus, frames, button face
        return palette.color(QPalette::Window);
    }
}

} // namespace

namespace Colors {

QColor ToQColor(TColor color)
{
    if ((color & 0xFF000000u) == SystemFlag)
        return systemColor(static_cast<int>(color & 0xFF));
    if (color == 0x1FFFFFFFu) // "none"
        return QColor(Qt::transparent);
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

TColor FromQColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return static_cast<TColor>(rgb.red()) | (static_cast<TColor>(rgb.green()) << 8) |
           (static_cast<TColor>(rgb.blue()) << 16);
}

void ApplyToBox(QWidget* box, const BoxColours& colours)
{
    QPalette palette; // resolves nothing of its own: every role not set comes from the window
    if (colours.background)
        palette.setColor(QPalette::Base, ToQColor(*colours.background));
    if (colours.text)
        palette.setColor(QPalette::Text, ToQColor(*colours.text));
    box->setPalette(palette);
    // Under a style sheet a view's viewport keeps the palette it had when polished instead of
    // following the box: it gets the same palette.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(box))
        area->viewport()->setPalette(palette);
}

QString DisplayName(TColor color)
{
    const QString name = ToName(color);
    if (name.isEmpty() || !name.startsWith(QLatin1String("cl")))
        return ToQColor(color).name().toUpper();
    // "clMoneyGreen" -> "Money green", "clBtnFace" -> "Button face"; system colours say so.
    QString words;
    const QString bare = name.mid(2).replace(QLatin1String("Btn"), QLatin1String("Button"));
    for (qsizetype i = 0; i < bare.size(); ++i) {
        if (i > 0 && bare[i].isUpper() && !bare[i - 1].isUpper())
            words += u' ';
        words += i == 0 ? bare[i] : bare[i].toLower();
    }
    if ((color & 0xFF000000u) == SystemFlag)
        words += QStringLiteral(" (system)");
    return words;
}

} // namespace Colors
