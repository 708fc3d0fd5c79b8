#include "base/DownloadedText.h"

#include <algorithm>

namespace {

bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

bool isLineSpace(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == 0x85;
}

bool keptInLines(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\r';
}

// Where the first character that must go is; the text's size when it is clean.
qsizetype firstToClean(const QString& text, bool keepLines)
{
    const auto at = std::find_if(text.cbegin(), text.cend(), [keepLines](QChar c) {
        return isControl(c.unicode()) && !(keepLines && keptInLines(c.unicode()));
    });
    return at - text.cbegin();
}

} // namespace

namespace DownloadedText {

QString SingleLine(QString text)
{
    // Nearly every value is clean: it is handed back as it came.
    const qsizetype first = firstToClean(text, false);
    if (first == text.size())
        return text;
    // Cleaned in place through a pointer from the first control character on (the write never
    // passes the read): pretty-printed forecasts send thousands of such values, and a copy or a
    // character-wise append for each doubled the cost of reading a forecast.
    QChar* to = text.data() + first;
    const QChar* from = to;
    const QChar* const end = text.constData() + text.size();
    bool inBreak = false;
    for (; from != end; ++from) {
        const QChar c = *from;
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7f) { // printable ASCII, nearly every character
            inBreak = false;
            *to++ = c;
            continue;
        }
        if (isLineSpace(u)) {
            if (!inBreak)
                *to++ = QChar(u' ');
            inBreak = true;
            continue;
        }
        if (isControl(u))
            continue;
        inBreak = false;
        *to++ = c;
    }
    text.truncate(to - text.constData());
    return text;
}

QString KeepLines(QString text)
{
    const qsizetype first = firstToClean(text, true);
    if (first == text.size())
        return text;
    QChar* to = text.data() + first;
    const QChar* from = to;
    const QChar* const end = text.constData() + text.size();
    for (; from != end; ++from) {
        if (!isControl(from->unicode()) || keptInLines(from->unicode()))
            *to++ = *from;
    }
    text.truncate(to - text.constData());
    return text;
}

} // namespace DownloadedText
