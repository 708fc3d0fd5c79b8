/*
 * Reads and writes colour and font values of an IniFile by converting them to and from the text
 * that a key holds. Colours use the plain hexadecimal form of ColorValue. Fonts use a nine-item
 * comma-separated line; its splitter also reads doubled quotes, and FontFromText lays whatever it
 * can read over a target supplied by the caller.
 */
#include "config/IniValues.h"

#include "config/IniFile.h"

TColor ReadColor(const IniFile& ini, const QString& section, const QString& key, TColor def)
{
    // A missing key reads as empty text, which FromText turns into def.
    return Colors::FromText(ini.readString(section, key, QString()), def);
}

void WriteColor(IniFile& ini, const QString& section, const QString& key, TColor value)
{
    ini.writeString(section, key, Colors::ToText(value));
}

namespace {

// Splits at commas outside double quotes; quotes are removed ("" inside quotes is one quote).
QStringList splitItems(const QString& text)
{
    QStringList items;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"') {
            // Inside quotes a doubled quote adds one quote and skips the second: "a""b" reads as
            // a"b.
            if (quoted && i + 1 < text.size() && text.at(i + 1) == u'"') {
                current += u'"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == u',' && !quoted) {
            items << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    items << current.trimmed();
    return items;
}

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QString FontToText(const TFontValue& font)
{
    QString name = font.Name;
    // Quoted when the name holds a blank, comma or quote, with inner quotes doubled, so splitItems
    // reads the same name back.
    if (name.contains(u' ') || name.contains(u',') || name.contains(u'"'))
        name = u'"' + QString(name).replace(QLatin1String("\""), QLatin1String("\"\"")) + u'"';
    QString colour = Colors::ToName(font.Color);
    if (colour.isEmpty())
        colour = u'$' + Colors::ToText(font.Color);
    return QStringList{name,
                       QString::number(font.Size),
                       flag(font.Bold),
                       flag(font.Italic),
                       flag(font.Underline),
                       flag(font.StrikeOut),
                       colour,
                       QString::number(font.Charset),
                       QString::number(font.Pitch)}
        .join(u',');
}

TFontValue FontFromText(const QString& text, const TFontValue& target)
{
    const QStringList items = splitItems(text);
    // Fewer than nine items returns the target whole, its colour included.
    if (items.size() < 9)
        return target;
    TFontValue font = target;
    if (!items[0].isEmpty())
        font.Name = items[0];
    bool ok = false;
    // "10.5" fails toInt, so a fractional size keeps the target's size.
    const int size = items[1].toInt(&ok);
    if (ok && size > 0)
        font.Size = size;
    // Only an exact "1" is true; "2" or "true" reads false.
    font.Bold = items[2] == QLatin1String("1");
    font.Italic = items[3] == QLatin1String("1");
    font.Underline = items[4] == QLatin1String("1");
    font.StrikeOut = items[5] == QLatin1String("1");
    // Unlike the size and the numbers below, the colour is not checked: an unknown item sets 0.
    font.Color = Colors::FromNameOrHex(items[6]);
    const int charset = items[7].toInt(&ok);
    if (ok)
        font.Charset = charset;
    const int pitch = items[8].toInt(&ok);
    if (ok)
        font.Pitch = pitch;
    return font;
}

TFontValue ReadFont(const IniFile& ini, const QString& section, const QString& key, const TFontValue& target)
{
    return FontFromText(ini.readString(section, key, QString()), target);
}

void WriteFont(IniFile& ini, const QString& section, const QString& key, const TFontValue& font)
{
    ini.writeString(section, key, FontToText(font));
}
