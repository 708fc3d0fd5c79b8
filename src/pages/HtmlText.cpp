/*
 * Prepares text for the generated pages and writes them out. Escape and LinkUrl prepare values for
 * markup, DeclaredCharset and IsLatin1Charset pick the encoding that EncodePage applies,
 * ReplaceFile swaps a file through a temporary copy, and SplitLines breaks text into lines.
 */
#include "pages/HtmlText.h"

#include <cstdio>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QUrl>

namespace HtmlText {

QString Escape(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString LinkUrl(const QString& url)
{
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty())
        return QString();
    // The scheme is compared in lower case, so "HTTP:" passes too; a relative address has no
    // scheme and gives "#".
    const QString scheme = QUrl(trimmed).scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QStringLiteral("#");
    return Escape(trimmed);
}

QString DeclaredCharset(const QByteArray& page)
{
    static const QRegularExpression re(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_:.-]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    // Only the first 4096 bytes are searched, read as Latin-1 so every byte maps to one character
    // whatever the page's real encoding.
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(page.left(4096)));
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

bool IsLatin1Charset(const QString& charset)
{
    return charset == QLatin1String("iso-8859-1") || charset == QLatin1String("latin1") ||
           charset == QLatin1String("windows-1252") || charset == QLatin1String("latin-1");
}

QByteArray EncodePage(const QString& text, const QString& charset)
{
    if (!IsLatin1Charset(charset))
        return text.toUtf8();
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A character below 256 is written as that single byte, e.g. é (U+00E9) becomes the byte
        // 0xE9.
        if (c.unicode() < 256) {
            out += static_cast<char>(c.unicode());
            continue;
        }
        char32_t code = c.unicode();
        // A surrogate pair is combined into one code point, so U+1F600 gives the single reference
        // "&#128512;" rather than two.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text.at(++i));
        out += "&#" + QByteArray::number(static_cast<quint32>(code)) + ';';
    }
    return out;
}

bool ReplaceFile(const QString& path, const QByteArray& bytes)
{
    QTemporaryFile temp(path + QStringLiteral(".XXXXXX"));
    temp.setAutoRemove(true);
    // On any failure before the rename, auto-remove deletes the temporary file and the target is
    // left untouched.
    if (!temp.open() || temp.write(bytes) != bytes.size() || !temp.flush())
        return false;
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    // rename() replaces the target in one step, which QFile::rename does not.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    // After the rename the temporary name no longer exists, so auto-remove is turned off and the
    // destructor attempts no removal.
    temp.setAutoRemove(false);
    return true;
}

QStringList SplitLines(const QString& text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    // E.g. "a\r\nb\n" splits into "a", "b" and "", and the trailing empty entry is dropped.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace HtmlText
