#pragma once

#include <QString>

class QWidget;

// The Alerts page's four buttons with their dialogs and boxes; what each one does with the alert
// is decided by AlertPageCommands.
class AlertPageActions
{
public:
    // In the order of the buttons on the page.
    enum Command
    {
        Print,
        Email,
        Save,
        Copy
    };

    // Runs one command on the document the alert browser shows (a local file) and the text of the
    // alert in force; boxes and dialogs open over `parent`.
    static void Run(Command command, QWidget* parent, const QString& shownFile, const QString& dateLabel,
                    const QString& alertText);
};
