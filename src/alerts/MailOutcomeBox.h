#pragma once

class QWidget;
struct MailOutcome;

// The message box of a test send ("Test Message OK!", "Message Failed!" or the error dialog).
void ShowMailOutcomeBox(QWidget* parent, const MailOutcome& outcome);
// The box shown when the mail program cannot be started.
void ShowMailClientError(QWidget* parent);
