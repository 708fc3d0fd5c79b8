/*
 * Shows the message boxes of mail sending: a test's outcome with a critical or information icon
 * chosen by boxIsError, or a fixed error box when the mail program cannot start.
 */
#include "alerts/MailOutcomeBox.h"

#include "alerts/EmailAlert.h"
#include "base/PlainMessageBox.h"

#include <QMessageBox>

void ShowMailOutcomeBox(QWidget* parent, const MailOutcome& outcome)
{
    // The text carries the mail server's own reply.
    PlainMessageBox::Show(parent, outcome.boxIsError ? QMessageBox::Critical : QMessageBox::Information,
                          outcome.boxTitle, outcome.boxText);
}

void ShowMailClientError(QWidget* parent)
{
    PlainMessageBox::Show(parent, QMessageBox::Critical, QStringLiteral("Error"),
                          QStringLiteral("Error while trying to send email"));
}
