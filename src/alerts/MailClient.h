#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Hands a message to the user's own mail program (xdg-email) with its compose window open; the
// user reviews and sends it. The values are name=value pairs: "to" (one recipient, optional),
// "subject", "body", and "attachment0", "attachment1", ... (file paths, numbered from 0; the
// first missing number ends the list).
namespace MailClient {

using Values = QList<QPair<QString, QString>>;

// 0 when the mail program was started; otherwise -1 with *error set (the caller shows
// "Error while trying to send email").
int Send(const Values& values, QString* error = nullptr);
// The xdg-email arguments for the values (every value is one argument, never shell text).
// Empty with *error set when a value could be read as an option.
QStringList Arguments(const Values& values, QString* error = nullptr);

// "Send to &Friend" of the Help menu.
Values SendToFriendValues();

} // namespace MailClient
