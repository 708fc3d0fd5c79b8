#pragma once

#include <functional>
#include <QString>
#include <QStringList>

// The command-line switches, handled the same way for a fresh start (the program's own
// arguments) and for a running copy (arguments handed over by a refused second copy).
// Each argument is compared as a whole, ignoring case; anything else is ignored:
//   /deletefile   removes DataFolder() + "Temp/updating.txt" (silently when it cannot)
//   /afterupdate  sets AfterUpdate
//   /exit         sets ExitRequested and ends the program through the exit handler
namespace CommandSwitches {

// Handles one argument; returns whether it was a switch.
bool Handle(const QString& argument);
// Handles each argument in order.
void HandleAll(const QStringList& arguments);
// A hand-over from a second copy: with one argument the text is that argument as it is;
// otherwise every argument followed by CR LF. Each is handled in order. Returns the arguments.
QStringList HandleReceived(int argumentCount, const QString& text);
// Splits a hand-over text into its arguments (see HandleReceived).
QStringList SplitReceived(int argumentCount, const QString& text);
// The text a second copy sends for its arguments.
QString JoinForSending(const QStringList& arguments);

// What "/exit" runs in a running copy; by default QCoreApplication::quit(). The main window
// installs its own exit command (which saves the session first).
void SetExitHandler(std::function<void()> handler);

} // namespace CommandSwitches
