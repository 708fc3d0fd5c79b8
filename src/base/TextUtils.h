#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Small text, path and time helpers shared across the program. Positions follow the
// 1-based convention of the callers (0 = not found); every search is case-sensitive. The edge
// behaviour is relied on by callers (for example IsDigitsOnly accepting the empty text), so
// change nothing here without checking them.

// Replaces every occurrence of `needle` in `text`, scanning left to right and continuing after
// each inserted replacement (so "a" -> "aa" in "aa" gives "aaaa"). An empty needle changes nothing.
QString ReplaceAll(const QString& needle, const QString& replacement, const QString& text);

// With p = 1-based position of the first `startMarker`, L = its length and q = 1-based position of
// the first `endMarker` (both searched from the beginning): the q - p - L characters from position
// p + L. A count of 0 or less (end marker missing or before the start) gives the empty text.
QString TextBetween(const QString& startMarker, const QString& endMarker, const QString& text);

// The text between the first `startMarker` and the first `endMarker` after it; empty when either
// is missing or nothing lies between them.
QString TextAfterMarker(const QString& text, const QString& startMarker, const QString& endMarker);

// Everything after the last "/" (the whole text when there is none).
QString LastUrlSegment(const QString& text);

// Replaces `marker` in every line, in place, in one pass per line (text inserted by the
// replacement is not searched again). Returns the same list.
QStringList& ReplaceInLines(QStringList& lines, const QString& marker, const QString& replacement);

// Removes every repeat of `c` from the end of the text.
QString TrimCharRight(const QString& text, QChar c);

// True for the empty text; otherwise true exactly when every character is a decimal digit and
// the text fits a 32-bit integer. A sign or a blank makes it false.
bool IsDigitsOnly(const QString& text);

// CR LF pairs, then lone CRs, then lone LFs become "<br>".
QString LineBreaksToBr(const QString& text);

// Days since the 31st of December of the year before `today`'s year (1 on the 1st of January).
// A date of another year gives a number outside 1..366, as callers expect.
int DayOfYear(const QDate& date, const QDate& today = QDate::currentDate());

// Parses a date-time written in the user's format and writes it as "yyyy-MM-dd  HH:mm" (two
// blanks); the empty text when it cannot be parsed.
QString ReformatDateTime(const QString& text);
