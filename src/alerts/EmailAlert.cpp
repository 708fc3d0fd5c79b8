/*
 * Reads the Email section of settings.ini into EmailSettings, builds the subject and body of an
 * alert or test mail, and sends them with the server settings as a TMailMessage. SendEmailAlert
 * calls AlertMailMessage, which takes its texts from the EmailAlertText helpers. The send's result
 * becomes a MailOutcome: its status text is shown on the status line here, and the message box
 * fields are left for the caller. Only a test send removes the old mail log first and turns
 * logging on.
 */
#include "alerts/EmailAlert.h"

#include "alerts/AlertText.h"
#include "alerts/SecretSetting.h"
#include "alerts/TMailMessage.h"
#include "base/AppGlobals.h"
#include "base/DataPaths.h"
#include "base/StatusLine.h"
#include "base/TextUtils.h"
#include "config/IniFile.h"
#include "config/Settings.h"
#include "config/SettingsTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

EmailSettings EmailSettings::FromSettingsFile()
{
    const IniFile ini(Settings::FilePath());
    using S = Setting;
    using T = SettingsTable;
    EmailSettings e;
    e.HostName = T::Text(ini, S::EmailHostName);
    // The dialog stores the port as typed; the mailer takes a number, else the default port.
    const int defaultPort = T::Default(S::EmailPort).toString().toInt();
    // The port is kept as text, so PortNumber parses it again when the mail is built.
    e.Port = QString::number(IniFile::parseInteger(T::Text(ini, S::EmailPort), defaultPort));
    e.Authenticate = T::Flag(ini, S::EmailAuthenticate);
    e.UseHtml = T::Flag(ini, S::EmailUseHtml);
    e.FromName = T::Text(ini, S::EmailFromName);
    e.FromAddress = T::Text(ini, S::EmailFromAddress);
    e.UserId = T::Text(ini, S::EmailUserId);
    e.ToAddress = T::Text(ini, S::EmailToAddress);
    // The password comes from the keychain under the host name's section and the key "Password".
    // SecretSetting::Read may move a plain-text copy out of settings.ini while reading it.
    e.Password = SecretSetting::Read(T::Section(S::EmailHostName), QStringLiteral("Password"));
    e.UseDefSubject = T::Flag(ini, S::EmailUseDefSubject);
    // This tells a missing key apart from a key stored empty. For an alert, a missing key gives
    // the standard subject, while a key stored empty gives an empty subject.
    e.EmailSubjectStored = ini.valueExists(T::Section(S::EmailSubject), T::Name(S::EmailSubject));
    e.EmailSubject = T::Text(ini, S::EmailSubject);
    return e;
}

QString EmailSettings::DefaultHostName()
{
    return SettingsTable::Default(Setting::EmailHostName).toString();
}

QString EmailSettings::DefaultAddress()
{
    return SettingsTable::Default(Setting::EmailFromAddress).toString();
}

namespace EmailAlertText {

QString DateTimeText(const QDateTime& when)
{
    // A default-constructed QLocale, so the date and time follow the program's default locale (the
    // system's unless it was changed), joined by one space.
    const QLocale locale;
    return locale.toString(when.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(when.time(), QLocale::LongFormat);
}

QString StandardSubject(const QString& cityName, const QDateTime& when)
{
    return QStringLiteral("Weather Alert - ") + cityName + QStringLiteral(" - ") + DateTimeText(when);
}

// Takes the first matching case. UseDefSubject gives the standard subject. Otherwise a test
// appends the city and time, so EmailSubject "Storm: " with city "Tulsa" gives "Storm: Tulsa -
// <date time>". Otherwise an alert uses the stored subject exactly as it is, with no city or time.
QString Subject(bool test, const EmailSettings& settings, const QString& cityName, const QDateTime& when)
{
    if (settings.UseDefSubject)
        return StandardSubject(cityName, when);
    if (test)
        return settings.EmailSubject + cityName + QStringLiteral(" - ") + DateTimeText(when);
    return settings.EmailSubjectStored ? settings.EmailSubject : StandardSubject(cityName, when);
}

QString TestMessageText()
{
    return QStringLiteral("This is a Test Message sent from Nimbora Alerts, it worked!");
}

QString Body(bool test, bool html, const QString& alertText, const QString& cityName, const QDateTime& when)
{
    const QString content = test ? TestMessageText() : alertText;
    // The header always has the standard subject's form, even when the mail's subject is a custom
    // one.
    const QString header =
        QStringLiteral("Weather Alert - ") + cityName + QStringLiteral(" - ") + DateTimeText(when);
    const QString site = AlertText::ProductWebSite();
    const QString version = AppGlobals::VersionText();
    QStringList lines;
    // The HTML-escaping comes before LineBreaksToBr, so the <br> tags it adds survive as markup.
    if (html) {
        // The alert comes from a downloaded page: its text is shown, never taken as markup.
        lines << QStringLiteral("<html><b>") + header.toHtmlEscaped() + QStringLiteral("</b><br><br>")
              << LineBreaksToBr(content.toHtmlEscaped()) << QStringLiteral("-- <br>")
              << QString(50, u'_') + QStringLiteral(" <br>")
              << QStringLiteral("Powered by: Nimbora v") + version + QStringLiteral(" by Corvane <br>")
              << QStringLiteral("<a href=\"") + site + QStringLiteral("\">") + site +
                     QStringLiteral("</a><br>")
              << QStringLiteral("</html>");
    } else {
        // The plain body repeats the header under the row of 50 underscores.
        lines << header << QString() << content << QString(50, u'_') << header
              << QStringLiteral("Powered by: Nimbora v") + version + QStringLiteral(" by Corvane") << site;
    }
    // Lines are joined with CR LF and no break follows the last line.
    return lines.join(QStringLiteral("\r\n"));
}

QString Recipients(const QString& toAddress)
{
    // Only ";" is replaced: "a;b,c" gives "a,b,c". Spaces are left as typed.
    QString to = toAddress;
    to.replace(u';', u',');
    return to;
}

int PortNumber(const QString& text)
{
    bool ok = false;
    // Whatever toInt reads from the trimmed text is used as it is: " 25 " gives 25, while "" or
    // "abc" gives 587.
    const int port = text.trimmed().toInt(&ok);
    return ok ? port : 587;
}

QString MailLogPath()
{
    return DataPaths::MailLog();
}

} // namespace EmailAlertText

TMailMessage AlertMailMessage(bool test, const EmailSettings& settings, const QString& alertText,
                              const QString& cityName)
{
    using namespace EmailAlertText;
    TOriginPart origin;
    origin.authenticate = settings.Authenticate;
    // The display name is quoted and followed by the bare address, so FromName "Nimbora Alerts"
    // gives "\"Nimbora Alerts\" " plus the address.
    origin.from = u'"' + settings.FromName + QStringLiteral("\" ") + settings.FromAddress;
    origin.userId = settings.UserId;
    origin.password = settings.Password;
    origin.host = settings.HostName;
    origin.port = PortNumber(settings.Port);
    // Only a test send writes the log, even though logPath is set for every message.
    origin.log = test;

    TDestinationPart destination;
    destination.to = Recipients(settings.ToAddress);
    destination.subject = Subject(test, settings, cityName, QDateTime::currentDateTime());
    destination.body = Body(test, settings.UseHtml, alertText, cityName, QDateTime::currentDateTime());
    destination.html = settings.UseHtml;

    TMailMessage message(destination, origin);
    message.logPath = MailLogPath();
    return message;
}

MailOutcome SendEmailAlert(bool test, const EmailSettings& settings, const QString& alertText,
                           const QString& cityName)
{
    const QString logPath = EmailAlertText::MailLogPath();
    // The folder is created after the old log is removed, so the test's log has somewhere to go.
    if (test) {
        // The log holds the last test only.
        QFile::remove(logPath);
        QDir().mkpath(QFileInfo(logPath).absolutePath());
    }

    TMailMessage message = AlertMailMessage(test, settings, alertText, cityName);
    const TMailMessage::Result result = message.send();

    MailOutcome outcome;
    outcome.errorText = message.errorText;
    // NotSent shows the server's error text alone in the box, while Error puts a sentence in front
    // of it. The Sent texts only matter for a test, whose window shows the box.
    switch (result) {
    case TMailMessage::Result::Sent:
        outcome.result = MailOutcome::Sent;
        outcome.statusText = QStringLiteral("Alert Email: Sent OK!");
        outcome.boxTitle = QStringLiteral("Test Message OK!");
        outcome.boxText = QStringLiteral("Message Sent OK!");
        break;
    case TMailMessage::Result::NotSent:
        outcome.result = MailOutcome::Failed;
        outcome.statusText = QStringLiteral("Alert Email: Failed to Send!");
        outcome.boxTitle = QStringLiteral("Message Failed!");
        outcome.boxText = message.errorText;
        outcome.boxIsError = true;
        break;
    case TMailMessage::Result::Error:
        outcome.result = MailOutcome::Error;
        outcome.statusText = QStringLiteral("Alert Email Error: ") + message.errorText;
        outcome.boxTitle = QStringLiteral("Nimbora");
        outcome.boxText =
            QStringLiteral("An error occurred attempting to send your e-mail. The error was : ") +
            message.errorText;
        outcome.boxIsError = true;
        break;
    }
    // The status line is updated for every send, test or not.
    StatusLine::Show(outcome.statusText);
    return outcome;
}
