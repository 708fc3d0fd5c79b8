#include "alerts/MailOutcomeBox.h"

#include "alerts/EmailAlert.h"

#include <QMessageBox>

void ShowMailOutcomeBox(QWidget* parent, const MailOutcome& outcome)
{
    if (outcome.boxIsError)
        QMessageBox::critical(parent, outcome.boxTitle, outcome.boxText, QMessageBox::Ok);
    else
        QMessageBox::information(parent, outcome.boxTitle, outcome.boxText, QMessageBox::Ok);
}

void ShowMailClientError(QWidget* parent)
{
    QMessageBox::critical(parent, QStringLiteral("Error"),
                          QStringLiteral("Error while trying to send email"));
}
