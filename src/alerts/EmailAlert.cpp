#include "alerts/EmailAlert.h"

#include "alerts/AlertText.h"
#include "app/AppGlobals.h"
#include "app/StatusLine.h"
#include "config/IniFile.h"

#include <QLocale>

EmailSettings EmailSettings::FromSettingsFile()
{
    const IniFile ini(DataFolder() + QStringLiteral("settings.ini"));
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
        lines << QStringLiteral("<html><b>") + header + QStringLiteral("</b><br><br>")
              << AlertText::LineBreaksToBr(content) << QStringLiteral("-- <br>")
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
    return DataFolder() + QStringLiteral("Temp/mailit.log");
}

} // namespace EmailAlertText

MailOutcome SendEmailAlert(bool test, const EmailSettings& settings, const QString& alertText,
                           const QString& cityName)
{
    Q_UNUSED(test);
    Q_UNUSED(settings);
    Q_UNUSED(alertText);
    Q_UNUSED(cityName);
    MailOutcome outcome;
    outcome.errorText = QStringLiteral("mail delivery is not available yet");
    outcome.statusText = QStringLiteral("Alert Email Error: ") + outcome.errorText;
    StatusLine::Show(outcome.statusText);
    return outcome;
}
