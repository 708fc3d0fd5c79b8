#include "skins/SkinSheetUrls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

namespace {

struct Url
{
    qsizetype end = -1; // just after the ')'; -1 when the url(...) is not closed
    QString value;
    QString problem; // a form this reader does not accept
};

// Reads url( ... ) from `open` (just after "url(") on: a quoted or a bare address.
Url readUrl(const QString& sheet, qsizetype open)
{
    Url url;
    const qsizetype close = sheet.indexOf(u')', open);
    if (close < 0)
        return url;
    url.end = close + 1;
    QString inside = sheet.mid(open, close - open).trimmed();
    if (inside.size() >= 2 && (inside.front() == u'"' || inside.front() == u'\'') &&
        inside.back() == inside.front())
        inside = inside.mid(1, inside.size() - 2);
    url.value = inside;
    // Escapes, quotes and control characters could make Qt read another name than this one.
    static const QRegularExpression unclear(QStringLiteral(R"([\\"'\x00-\x1f\x7f])"));
    if (inside.contains(unclear))
        url.problem = QStringLiteral("escapes, quotes and control characters are not accepted");
    else if (inside.isEmpty())
        url.problem = QStringLiteral("no file named");
    return url;
}

QString shown(const QString& value)
{
    return QStringLiteral("url(%1)").arg(value);
}

// The real path of `value` when it is a regular file below `folder` under the size cap.
QString confinedFile(const QString& value, const QString& folder, QString& problem)
{
    if (folder.isEmpty()) {
        problem = QStringLiteral("the skin's folder cannot be found");
        return {};
    }
    const QString named = QDir::isAbsolutePath(value) ? value : folder + u'/' + value;
    const QString real = QFileInfo(named).canonicalFilePath();
    if (real.isEmpty()) {
        problem = QStringLiteral("no such file");
        return {};
    }
    if (!real.startsWith(folder + u'/')) {
        problem = QStringLiteral("only files in the skin's own folder (%1) are accepted").arg(folder);
        return {};
    }
    // The real path holds no link any more: lstat sees the file itself, without opening it.
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(real).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = QStringLiteral("not a regular file");
        return {};
    }
    if (st.st_size > SkinSheetUrls::MaxFileSize) {
        problem = QStringLiteral("larger than %1 MiB").arg(SkinSheetUrls::MaxFileSize / (1024 * 1024));
        return {};
    }
    return real;
}

} // namespace

namespace SkinSheetUrls {

QString Confine(const QString& sheet, const QString& skinFolder, QStringList& errors)
{
    const QString folder = QFileInfo(skinFolder).canonicalFilePath();
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = sheet.indexOf(QLatin1String("url("), from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        result += sheet.mid(from, at - from);
        const Url url = readUrl(sheet, at + 4);
        if (url.end < 0) {
            errors << QStringLiteral("[StyleSheet] url( is not closed");
            return {};
        }
        from = url.end;
        QString problem = url.problem;
        QString file;
        if (problem.isEmpty() && url.value.startsWith(QLatin1String(":/")))
            file = url.value; // built into the program
        else if (problem.isEmpty())
            file = confinedFile(url.value, folder, problem);
        if (!problem.isEmpty()) {
            errors << QStringLiteral("[StyleSheet] %1: %2").arg(shown(url.value), problem);
            continue;
        }
        result += QStringLiteral("url(\"%1\")").arg(file);
    }
    return result + sheet.mid(from);
}

} // namespace SkinSheetUrls
