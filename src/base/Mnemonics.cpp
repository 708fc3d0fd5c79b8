#include "base/Mnemonics.h"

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

// The first free character of `caption` at a word's start (or anywhere, when `anywhere`).
qsizetype freePosition(const QString& caption, const QSet<QChar>& taken, bool anywhere)
{
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            ++i; // skip the literal "&&"
            continue;
        }
        const bool wordStart = i == 0 || !caption[i - 1].isLetterOrNumber();
        if (usable(caption[i]) && (anywhere || wordStart) && !taken.contains(caption[i].toLower()))
            return i;
    }
    return -1;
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
    QStringList result = captions;
    for (QString& caption : result) {
        if (!Of(caption).isNull())
            continue;
        qsizetype at = freePosition(caption, taken, false);
        if (at < 0)
            at = freePosition(caption, taken, true);
        if (at < 0)
            continue;
        taken.insert(caption[at].toLower());
        caption.insert(at, u'&');
    }
    return result;
}

} // namespace Mnemonics
