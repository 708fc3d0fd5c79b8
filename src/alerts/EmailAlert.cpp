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

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

EmailSettings EmailSettings::FromSettingsFile()
{
    const IniFile ini(Settings::FilePath());
    const QString s = QStringLiteral("Email");
    EmailSettings e;
    e.HostName = ini.readString(s, QStringLiteral("HostName"), DefaultHostName());
    e.Port = QString::number(ini.readInteger(s, QStringLiteral("Port"), 587));
    e.Authenticate = ini.readBool(s, QStringLiteral("Authenticate"), true);
    e.UseHtml = ini.readBool(s, QStringLiteral("UseHtml"), false);
    e.FromName = ini.readString(s, QStringLiteral("FromName"), QStringLiteral("Nimbora Alerts"));
    e.FromAddress = ini.readString(s, QStringLiteral("FromAddress"), DefaultAddress());
    e.UserId = ini.readString(s, QStringLiteral("UserId"), DefaultAddress());
    e.ToAddress = ini.readString(s, QStringLiteral("ToAddress"), QString());
    e.Password = SecretSetting::Read(s, QStringLiteral("Password"));
    e.UseDefSubject = ini.readBool(s, QStringLiteral("UseDefSubject"), true);
    e.EmailSubjectStored = ini.valueExists(s, QStringLiteral("EmailSubject"));
    e.EmailSubject = ini.readString(s, QStringLiteral("EmailSubject"), QString());
    return e;
}

QString EmailSettings::DefaultHostName()
{
    return QStringLiteral("smtp.gmail.com");
}

QString EmailSettings::DefaultAddress()
{
    return QStringLiteral("yourname@gmail.com");
}

namespace EmailAlertText {

QString DateTimeText(const QDateTime& when)
{
    const QLocale locale;
    return locale.toString(when.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(when.time(), QLocale::LongFormat);
}

QString StandardSubject(const QString& cityName, const QDateTime& when)
{
    return QStringLiteral("Weather Alert - ") + cityName + QStringLiteral(" - ") + DateTimeText(when);
}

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
    const QString header =
        QStringLiteral("Weather Alert - ") + cityName + QStringLiteral(" - ") + DateTimeText(when);
    const QString site = AlertText::ProductWebSite();
    const QString version = AppGlobals::VersionText();
    QStringList lines;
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
        lines << header << QString() << content << QString(50, u'_') << header
              << QStringLiteral("Powered by: Nimbora v") + version + QStringLiteral(" by Corvane") << site;
    }
    return lines.join(QStringLiteral("\r\n"));
}

QString Recipients(const QString& toAddress)
{
    QString to = toAddress;
    to.replace(u';', u',');
    return to;
}

int PortNumber(const QString& text)
{
    bool ok = false;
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
    origin.from = u'"' + settings.FromName + QStringLiteral("\" ") + settings.FromAddress;
    origin.userId = settings.UserId;
    origin.password = settings.Password;
    origin.host = settings.HostName;
    origin.port = PortNumber(settings.Port);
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
    if (test) {
        // The log holds the last test only.
        QFile::remove(logPath);
        QDir().mkpath(QFileInfo(logPath).absolutePath());
    }

    TMailMessage message = AlertMailMessage(test, settings, alertText, cityName);
    const TMailMessage::Result result = message.send();

    MailOutcome outcome;
    outcome.errorText = message.errorText;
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
    StatusLine::Show(outcome.statusText);
    return outcome;
}
