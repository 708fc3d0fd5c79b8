#pragma once

#include <QString>

class QDateTime;

// The error log in the data folder: "[mm/dd/yyyy hh:nn:ss] text" lines, CR LF, appended.
// Any thread may write; writes are serialised. When the file cannot be opened lines are dropped.
namespace ErrorLog {

// Sets the log file (normally DataFolder() + "error.log") and opens it for appending.
void Open(const QString& fileName);
void Close();
QString FileName();
// The formatted entry for a text at a given time, without writing it.
QString FormatLine(const QString& text, const QDateTime& when);

} // namespace ErrorLog

// Appends one entry to the error log.
void LogLine(const QString& text);
