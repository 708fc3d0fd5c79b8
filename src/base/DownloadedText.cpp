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

bool needsWork(const QString& text, bool keepLines)
{
    return std::any_of(text.cbegin(), text.cend(), [keepLines](QChar c) {
        return isControl(c.unicode()) && !(keepLines && keptInLines(c.unicode()));
    });
}

} // namespace

namespace DownloadedText {

QString SingleLine(const QString& text)
{
    // Nearly every value is clean: it is handed back without a copy.
    if (!needsWork(text, false))
        return text;
    QString out;
    out.reserve(text.size());
    bool inBreak = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (isLineSpace(u)) {
            if (!inBreak)
                out.append(u' ');
            inBreak = true;
            continue;
        }
        if (isControl(u))
            continue;
        inBreak = false;
        out.append(c);
    }
    return out;
}

QString KeepLines(const QString& text)
{
    if (!needsWork(text, true))
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!isControl(c.unicode()) || keptInLines(c.unicode()))
            out.append(c);
    }
    return out;
}

} // namespace DownloadedText
