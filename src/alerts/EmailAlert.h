#pragma once

#include "alerts/TMailMessage.h"

#include <QDateTime>
#include <QString>

// The values one alert or test mail is sent with: the stored Email settings, or the settings
// dialog's e-mail page as it stands (test).
struct EmailSettings
{
    QString HostName;
    QString Port = QStringLiteral("587"); // as typed; not a whole number in 1..65535 gives 587
    bool Authenticate = true;
    bool UseHtml = false;
    QString FromName = QStringLiteral("Nimbora Alerts");
    QString FromAddress;
    QString UserId;
    QString Password;
    QString ToAddress; // ";" or "," separated
    bool UseDefSubject = true;
    QString EmailSubject;
    bool EmailSubjectStored = false; // the key exists in settings.ini

    // settings.ini, section Email; the password comes from the keychain (see SecretSetting).
    static EmailSettings FromSettingsFile();
    static QString DefaultHostName();
    static QString DefaultAddress();
};

// What a send gave, to show: the status text always, a message box for a test.
struct MailOutcome
{
    enum Result
    {
        Sent,
        Failed,
        Error
    };
    Result result = Error;
    QString statusText; // "Alert Email: Sent OK!" etc.
    QString errorText;  // the error that stopped the send, if any
    QString boxTitle;   // message box for a test send
    QString boxText;
    bool boxIsError = false;
};

// The alert mail (test = false: the alert text) or the fixed test message as it will be sent,
// not yet sent.
TMailMessage AlertMailMessage(bool test, const EmailSettings& settings, const QString& alertText,
                              const QString& cityName);

// Sends the alert mail (test = false: the alert text) or the fixed test message (test = true,
// logged to Temp/mailit.log). Shows the status text on the status line and returns the outcome;
// a test's window shows the message box.
MailOutcome SendEmailAlert(bool test, const EmailSettings& settings, const QString& alertText,
                           const QString& cityName);

namespace EmailAlertText {

QString StandardSubject(const QString& cityName, const QDateTime& when);
QString Subject(bool test, const EmailSettings& settings, const QString& cityName, const QDateTime& when);
QString Body(bool test, bool html, const QString& alertText, const QString& cityName, const QDateTime& when);
// The recipients with every ";" turned into ",".
QString Recipients(const QString& toAddress);
// The port as typed, or 587 when it is not a whole number.
int PortNumber(const QString& text);
// "yyyy..." local date and time in the system's short date and long time format.
QString DateTimeText(const QDateTime& when);
QString TestMessageText();
QString MailLogPath();

} // namespace EmailAlertText
