#include "base/Mnemonics.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace {

// The position of the marker's character, or -1.
qsizetype markerPosition(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return i + 1;
        ++i; // "&&": a literal ampersand
    }
    return -1;
}

bool usable(QChar c)
{
    return c.isLetterOrNumber();
}

// The characters a caption could open with, in order of preference: those that start a word,
// then the others; lower case, each once, none of `taken`.
QList<QChar> candidates(const QString& caption, const QSet<QChar>& taken)
{
    QList<QChar> starts, others;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            ++i; // the literal "&&"
            continue;
        }
        const QChar c = caption[i].toLower();
        if (!usable(c) || taken.contains(c) || starts.contains(c))
            continue;
        if (i == 0 || !caption[i - 1].isLetterOrNumber())
            starts << c;
    }
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption[i].toLower();
        if (caption[i] == u'&')
            ++i;
        else if (usable(c) && !taken.contains(c) && !starts.contains(c) && !others.contains(c))
            others << c;
    }
    return starts + others;
}

// One step of a bipartite matching: entry `entry` takes a character, moving an earlier entry
// to another of its characters when that frees one.
bool match(qsizetype entry, const QList<QList<QChar>>& choices, QHash<QChar, qsizetype>& owner,
           QSet<QChar>& seen)
{
    for (const QChar c : choices[entry]) {
        if (seen.contains(c))
            continue;
        seen.insert(c);
        if (!owner.contains(c) || match(owner[c], choices, owner, seen)) {
            owner[c] = entry;
            return true;
        }
    }
    return false;
}

// Where `c` stands in `caption` as a marker may go: at a word's start when it is one there.
qsizetype positionOf(const QString& caption, QChar c)
{
    qsizetype any = -1;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            ++i;
            continue;
        }
        if (caption[i].toLower() != c)
            continue;
        if (i == 0 || !caption[i - 1].isLetterOrNumber())
            return i;
        if (any < 0)
            any = i;
    }
    return any;
}

} // namespace

namespace Mnemonics {

QChar Of(const QString& caption)
{
    const qsizetype at = markerPosition(caption);
    return at < 0 ? QChar() : caption[at].toLower();
}

QString Plain(const QString& caption)
{
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        plain += caption[i];
    }
    return plain;
}

QStringList Assign(const QStringList& captions)
{
    QSet<QChar> taken;
    for (const QString& caption : captions) {
        if (const QChar c = Of(caption); !c.isNull())
            taken.insert(c);
    }
    // Each entry takes its first free character in menu order; an entry left without one then
    // moves earlier entries to other characters of theirs where that frees one (a maximum
    // matching): greedy alone runs out in a long menu such as the 25 stored skins.
    QList<QList<QChar>> choices;
    for (const QString& caption : captions)
        choices << (Of(caption).isNull() ? candidates(caption, taken) : QList<QChar>());
    QHash<QChar, qsizetype> owner;
    QSet<qsizetype> placed;
    for (qsizetype entry = 0; entry < captions.size(); ++entry) {
        for (const QChar c : choices[entry]) {
            if (!owner.contains(c)) {
                owner[c] = entry;
                placed.insert(entry);
                break;
            }
        }
    }
    for (qsizetype entry = 0; entry < captions.size(); ++entry) {
        QSet<QChar> seen;
        if (!placed.contains(entry) && !choices[entry].isEmpty())
            match(entry, choices, owner, seen);
    }
    QStringList result = captions;
    for (auto it = owner.cbegin(); it != owner.cend(); ++it)
        result[it.value()].insert(positionOf(result[it.value()], it.key()), u'&');
    return result;
}

} // namespace Mnemonics
