/*
 * Converts colours between their 32-bit stored form and text: fixed-width upper-case hexadecimal,
 * "$"-prefixed hexadecimal, and the symbolic names of a fixed table. ToText and FromText form the
 * plain hexadecimal pair used for colour keys. ToName and FromNameOrHex form the name-first pair
 * used inside font lines, where a value missing from the table is written as "$" and hexadecimal
 * instead. Both lookups scan the table in order, so the first entry whose name or value matches
 * wins.
 */
#include "config/ColorValue.h"

namespace {

// One table entry; the table is constexpr, so lookups need no setup at run time.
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

} // namespace

namespace Colors {

QString ToText(TColor color)
{
    // Field width 8, base 16, padded with '0', then upper-cased: 0x80 gives "00000080" and
    // 0xFF000005 gives "FF000005".
    return QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

TColor FromText(const QString& text, TColor def)
{
    QString t = text.trimmed();
    // Only one leading "$" is removed; "$$1" keeps a "$", and toUInt then fails, giving def.
    if (t.startsWith(u'$'))
        t.remove(0, 1);
    // Empty text, or a lone "$", gives def rather than 0; more than eight digits is refused even
    // when leading zeros would let the value fit.
    if (t.isEmpty() || t.size() > 8)
        return def;
    bool ok = false;
    const uint value = t.toUInt(&ok, 16);
    return ok ? value : def;
}

QString ToName(TColor color)
{
    // Exact match on the value; any value not in the table, such as 0x123456, gives an empty
    // string.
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
    // Here hexadecimal is read only after "$": unlike FromText, plain "FF000005" falls to the name
    // lookup and fails.
    if (t.startsWith(u'$')) {
        const QString digits = t.mid(1);
        if (!digits.isEmpty() && digits.size() <= 8)
            value = digits.toUInt(&good, 16);
    } else {
        for (const NamedColor& c : kNamedColors) {
            // Names match without regard to case, so "CLRED" reads as clRed.
            if (t.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) {
                value = c.value;
                good = true;
                break;
            }
        }
    }
    // ok may be null; the result still depends only on good.
    if (ok)
        *ok = good;
    // A failure returns 0, which is also a stored colour, so a caller that passes no ok cannot
    // tell an unknown item from a stored 0.
    return good ? value : 0;
}

} // namespace Colors
