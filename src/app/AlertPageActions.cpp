/*
 * Runs the alert page's Print, Email, Save and Copy commands. Run picks one helper per command,
 * and each helper gets its input through AlertPageCommands, asks the user where needed and reports
 * failures in a message box. A cancelled dialog leaves nothing done.
 */
#include "app/AlertPageActions.h"

#include "alerts/AlertPageCommands.h"
#include "alerts/MailClient.h"
#include "alerts/MailOutcomeBox.h"
#include "base/PlainMessageBox.h"
#include "config/CityList.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace {

void print(QWidget* parent, const QString& shownFile)
{
    // With nothing shown there is nothing to print, and no dialog.
    if (!AlertPageCommands::HasPrintableDocument(shownFile))
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    // Prints only when the dialog is accepted, using the printer settings chosen in it.
    if (dialog.exec() == QDialog::Accepted)
        AlertPageCommands::PrintShownDocument(shownFile, &printer);
}

void email(QWidget* parent, const QString& dateLabel, const QString& alertText)
{
    const MailClient::Values values =
        AlertPageCommands::EmailAlertValues(CurrentCity.City, dateLabel, alertText);
    // Empty values mean there is nothing to send and no error to show; a non-zero result from
    // MailClient::Send shows the mail client error.
    if (!values.isEmpty() && MailClient::Send(values) != 0)
        ShowMailClientError(parent);
}

void save(QWidget* parent, const QString& shownFile)
{
    const QString target =
        QFileDialog::getSaveFileName(parent, QStringLiteral("Save to File"),
                                     AlertPageCommands::SaveDefaultFile(), AlertPageCommands::SaveFilter());
    QString error;
    // A cancelled save dialog returns an empty name, so nothing is saved; a failed save shows its
    // error text as a warning.
    if (!target.isEmpty() && !AlertPageCommands::SaveShownDocument(shownFile, target, &error))
        PlainMessageBox::Show(parent, QMessageBox::Warning, QApplication::applicationName(), error);
}

void copy(QWidget* parent, const QString& alertText)
{
    const QString text = AlertPageCommands::CopyToClipboard(alertText);
    // Shows whatever text CopyToClipboard returns, in a box kept on top.
    PlainMessageBox::Show(parent, QMessageBox::Information, QApplication::applicationName(), text,
                          {.onTop = true});
}

} // namespace

void AlertPageActions::Run(Command command, QWidget* parent, const QString& shownFile,
                           const QString& dateLabel, const QString& alertText)
{
    switch (command) {
    case Print:
        print(parent, shownFile);
        break;
    case Email:
        email(parent, dateLabel, alertText);
        break;
    case Save:
        save(parent, shownFile);
        break;
    case Copy:
        copy(parent, alertText);
        break;
    }
}
