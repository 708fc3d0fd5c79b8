#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The mail log: one line per event of an SMTP conversation,
// "yy/MM/dd hh:mm:ss <mark> <text>" with CR LF, where the mark is "<<" for data from the server,
// ">>" for data sent and "**" for status. Line breaks inside the text are written as <EOL>
// (CR LF), <CR> and <LF>, so each event stays on one line. The file is readable by its owner only.
class TlogFile
{
public:
    explicit TlogFile(const QString& path);

    // Creates (or empties) the file. False when it cannot be written.
    bool open();
    bool isOpen() const { return m_file.isOpen(); }
    void close() { m_file.close(); }

    void received(const QByteArray& data) { write("<<", data); }
    void sent(const QByteArray& data) { write(">>", data); }
    void status(const QString& text) { write("**", text.toUtf8()); }

    // The line for one event (without writing it).
    static QByteArray FormatLine(const char* mark, const QByteArray& data, const class QDateTime& when);
    static QByteArray EscapeLineBreaks(const QByteArray& data);

private:
    void write(const char* mark, const QByteArray& data);

    QFile m_file;
};
