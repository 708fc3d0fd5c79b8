#include "config/ColorValue.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

struct NamedColor
{
    const char* name;
    TColor value;
};

// The names the font encoding may carry, with their stored values.
constexpr NamedColor kNamedColors[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clScrollBar", 0xFF000000},
    {"clBackground", 0xFF000001},
    {"clActiveCaption", 0xFF000002},
    {"clInactiveCaption", 0xFF000003},
    {"clMenu", 0xFF000004},
    {"clWindow", 0xFF000005},
    {"clWindowFrame", 0xFF000006},
    {"clMenuText", 0xFF000007},
    {"clWindowText", 0xFF000008},
    {"clCaptionText", 0xFF000009},
    {"clActiveBorder", 0xFF00000A},
    {"clInactiveBorder", 0xFF00000B},
    {"clAppWorkSpace", 0xFF00000C},
    {"clHighlight", 0xFF00000D},
    {"clHighlightText", 0xFF00000E},
    {"clBtnFace", 0xFF00000F},
    {"clBtnShadow", 0xFF000010},
    {"clGrayText", 0xFF000011},
    {"clBtnText", 0xFF000012},
    {"clInactiveCaptionText", 0xFF000013},
    {"clBtnHighlight", 0xFF000014},
    {"cl3DDkShadow", 0xFF000015},
    {"cl3DLight", 0xFF000016},
    {"clInfoText", 0xFF000017},
    {"clInfoBk", 0xFF000018},
    {"clHotLight", 0xFF00001A},
    {"clGradientActiveCaption", 0xFF00001B},
    {"clGradientInactiveCaption", 0xFF00001C},
    {"clMenuHighlight", 0xFF00001D},
    {"clMenuBar", 0xFF00001E},
};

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

QString ToText(TColor color)
{
    return QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

TColor FromText(const QString& text, TColor def)
{
    QString t = text.trimmed();
    if (t.startsWith(u'$'))
        t.remove(0, 1);
    if (t.isEmpty() || t.size() > 8)
        return def;
    bool ok = false;
    const uint value = t.toUInt(&ok, 16);
    return ok ? value : def;
}

QString ToName(TColor color)
{
    for (const NamedColor& c : kNamedColors) {
        if (c.value == color)
            return QLatin1String(c.name);
    }
    return QString();
}

TColor FromNameOrHex(const QString& text, bool* ok)
{
    const QString t = text.trimmed();
    bool good = false;
    TColor value = 0;
    if (t.startsWith(u'$')) {
        const QString digits = t.mid(1);
        if (!digits.isEmpty() && digits.size() <= 8)
            value = digits.toUInt(&good, 16);
    } else {
        for (const NamedColor& c : kNamedColors) {
            if (t.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) {
                value = c.value;
                good = true;
                break;
            }
        }
    }
    if (ok)
        *ok = good;
    return good ? value : 0;
}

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

} // namespace Colors
