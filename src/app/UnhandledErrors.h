#pragma once

#include <functional>
#include <QApplication>
#include <QString>

// The application-wide handler for errors that escape an event handler: instead of ending the
// program it shows "ERROR: " + the message in a box with Abort, Retry and Ignore (whichever is
// pressed, the program goes on). Nothing goes to the error log.
namespace UnhandledErrors {

// Shows (or hands to the installed presenter) "ERROR: " + message.
void Report(const QString& message);
// Replaces the box (tests record the texts instead); an empty function restores the box.
void SetPresenter(std::function<void(const QString& text)> presenter);
// Runs `deliver`, turning any exception it throws into a report; false after an exception.
bool Guard(const std::function<bool()>& deliver);

} // namespace UnhandledErrors

// The application object of the GUI: every event is delivered through UnhandledErrors::Guard.
class NimboraApplication : public QApplication
{
public:
    NimboraApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
