/*
 * Converts between a QFont with a colour and the one-line font text of the settings files. Parse
 * splits the line with a quote-aware splitter, rejects lines without a face or a usable size, and
 * lays the items over a base font. ToText writes nine items back, naming the colour when the
 * colour table has a name for it and otherwise writing "$" and hexadecimal.
 */
#include "config/FontValue.h"

#include <QStringList>

namespace FontValue {

namespace {

// Splits at commas outside double quotes; quotes are removed.
QStringList SplitItems(const QString& text)
{
    QStringList items;
    QString current;
    bool quoted = false;
    // Each quote flips the state and is dropped, so "Courier New" comes back without its quotes; a
    // doubled quote just flips twice.
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (c == u',' && !quoted) {
            items << current.trimmed();
            current.clear();
        } else
            current += c;
    }
    // The last item is always added, so "" yields one empty item and "a," yields two.
    items << current.trimmed();
    return items;
}

bool Flag(const QString& item)
{
    // Non-numeric text reads as 0, so "yes" is false while "2" is true.
    return item.toInt() != 0;
}

} // namespace

std::optional<Value> Parse(const QString& text, const QFont& base)
{
    const QStringList items = SplitItems(text);
    if (items.size() < 6 || items[0].isEmpty())
        return std::nullopt;
    bool sizeOk = false;
    const double points = items[1].toDouble(&sizeOk);
    // Accepts 0 < points <= 400, fractions included.
    if (!sizeOk || points <= 0 || points > 400)
        return std::nullopt;
    Value v;
    v.font = base;
    v.font.setFamily(items[0]);
    v.font.setPointSizeF(points);
    v.font.setBold(Flag(items[2]));
    v.font.setItalic(Flag(items[3]));
    v.font.setUnderline(Flag(items[4]));
    v.font.setStrikeOut(Flag(items[5]));
    // A six-item line gets WindowText; a colour item that is present but unreadable gives 0.
    v.color = items.size() > 6 ? Colors::FromNameOrHex(items[6]) : Colors::WindowText;
    if (items.size() > 8) {
        const int pitch = items[8].toInt();
        // Read only when a ninth item exists; any pitch other than 2 clears fixed pitch, even when
        // the base font had it.
        v.font.setFixedPitch(pitch == 2);
        if (pitch == 2)
            v.font.setStyleHint(QFont::TypeWriter);
    }
    return v;
}

QString ToText(const QFont& font, TColor color)
{
    QString face = font.family();
    if (face.contains(u' '))
        face = u'"' + face + u'"';
    double points = font.pointSizeF();
    if (points <= 0) // a pixel-sized font: points at 96 dots per inch
        points = font.pixelSize() * 72.0 / 96.0;
    QString colour = Colors::ToName(color);
    if (colour.isEmpty())
        colour = u'$' + Colors::ToText(color);
    // The size is rounded (10.4 writes "10"), and the character set is always written as "1".
    return QStringList{face,
                       QString::number(qRound(points)),
                       font.bold() ? "1" : "0",
                       font.italic() ? "1" : "0",
                       font.underline() ? "1" : "0",
                       font.strikeOut() ? "1" : "0",
                       colour,
                       "1",
                       font.fixedPitch() ? "2" : "0"}
        .join(u',');
}

} // namespace FontValue
