#pragma once

#include <QString>

class QDateTime;

// The error log in the data folder: "[mm/dd/yyyy hh:nn:ss] text" lines, CR LF, appended.
// Any thread may write; writes are serialised. When the file cannot be opened lines are dropped.
// A line that would take the file past MaxBytes first moves it to OldFileName (replacing the
// previous old copy): an always-on program whose service is down logs every few minutes, and
// the log must not fill the disk.
namespace ErrorLog {

inline constexpr qint64 MaxBytes = 1024 * 1024;
// "error.log" -> "error.log.1".
QString OldFileName(const QString& fileName);

// Sets the log file (normally DataFolder() + "error.log") and opens it for appending.
void Open(const QString& fileName);
void Close();
QString FileName();
// The formatted entry for a text at a given time, without writing it.
QString FormatLine(const QString& text, const QDateTime& when);

} // namespace ErrorLog

// Appends one entry to the error log.
void LogLine(const QString& text);
