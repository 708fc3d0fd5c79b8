#pragma once

#include <QString>

// Starting Nimbora when the user logs in: an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/nimbora.desktop (~/.config when the variable is unset), that runs
// the executable given. Writing replaces the entry whole; removing a missing entry succeeds.
namespace Autostart {

QString EntryPath();
// The desktop entry that starts `executable`.
QString EntryText(const QString& executable);
// The executable as one argument of an Exec line: always quoted, with the characters the
// desktop-entry rules reserve escaped, so a path with blanks, quotes, "$" or "%" stays one
// argument and runs nothing else.
QString QuotedExecArgument(const QString& executable);

// Writes (enabled) or removes the entry. False with `error` set when that failed.
bool Apply(bool enabled, const QString& executable, QString* error);
bool IsEnabled();

} // namespace Autostart
