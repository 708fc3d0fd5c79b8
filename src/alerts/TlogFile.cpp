/*
 * Writes the mail log for TlogFile. open empties the file and limits it to its owner, and each
 * received, sent or status event becomes one timestamped line that is flushed at once.
 */
#include "alerts/TlogFile.h"

#include <QDateTime>

TlogFile::TlogFile(const QString& path) : m_file(path) {}

bool TlogFile::open()
{
    // Truncating means each opening starts a fresh log holding a single conversation.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The conversation names the account and the server.
    m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

QByteArray TlogFile::EscapeLineBreaks(const QByteArray& data)
{
    QByteArray out;
    out.reserve(data.size() + 16);
    for (qsizetype i = 0; i < data.size(); ++i) {
        const char c = data[i];
        // For example, "250 OK\r\n" gives "250 OK<EOL>"; a lone CR or LF is marked on its own.
        if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') {
            out += "<EOL>";
            ++i;
        } else if (c == '\r') {
            out += "<CR>";
        } else if (c == '\n') {
            out += "<LF>";
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray TlogFile::FormatLine(const char* mark, const QByteArray& data, const QDateTime& when)
{
    return when.toString(QStringLiteral("yy/MM/dd HH:mm:ss")).toLatin1() + ' ' + mark + ' ' +
           EscapeLineBreaks(data) + "\r\n";
}

void TlogFile::write(const char* mark, const QByteArray& data)
{
    // Events written before open, or after a failed open, are dropped without an error.
    if (!m_file.isOpen())
        return;
    m_file.write(FormatLine(mark, data, QDateTime::currentDateTime()));
    m_file.flush();
}
