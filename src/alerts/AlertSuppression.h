#pragma once

#include <QString>
#include <QStringList>

// The user's suppression list NoAlerts.txt (one phrase per line) and the test against it.

// True when alerts are switched off (Alerts / AlertPower) or the current alert file
// (Temp/alert.txt) contains, ignoring case, a phrase of NoAlerts.txt. Empty lines and lines of
// one space match nothing; a list or alert file that cannot be read suppresses nothing.
bool IsAlertSuppressed();

namespace NoAlertsList {

QString FilePath();
// The phrases as stored; empty when the file is missing or unreadable.
QStringList Load();
// Replaces the file with the lines (CR LF endings). False when it cannot be written.
bool Save(const QStringList& lines);
// The matching rule on its own: the first usable phrase found in the text, or empty.
QString FirstMatch(const QStringList& phrases, const QString& alertText);

} // namespace NoAlertsList
