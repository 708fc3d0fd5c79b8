// nimbora-cli test-mail: sends the settings dialog's test message with the stored Email
// settings, then prints the status text and the mail log of the conversation. Like the dialog,
// it names the current city of the city list unless --city names another.
#include "alerts/EmailAlert.h"
#include "base/AppGlobals.h"
#include "cli/CliCommand.h"
#include "config/CityList.h"

#include <QFile>

namespace {

int runTestMail(const QStringList& args)
{
    QString city;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--data") && i + 1 < args.size()) {
            AppGlobals::SetDataFolder(args[++i]);
        } else if (args[i] == QLatin1String("--city") && i + 1 < args.size()) {
            city = args[++i];
        } else {
            CliError(QStringLiteral("test-mail: unknown argument \"%1\"").arg(args[i]));
            return 2;
        }
    }
    if (city.isEmpty())
        city = CityList::CurrentCityName(); // after --data: the list of that folder
    const MailOutcome outcome = SendEmailAlert(true, EmailSettings::FromSettingsFile(), QString(), city);
    CliPrint(outcome.statusText);
    if (!outcome.boxText.isEmpty() && outcome.result != MailOutcome::Sent)
        CliError(outcome.boxTitle + QStringLiteral(": ") + outcome.boxText);
    QFile log(EmailAlertText::MailLogPath());
    if (log.open(QIODevice::ReadOnly)) {
        CliPrint(QStringLiteral("--- ") + log.fileName());
        CliPrint(QString::fromUtf8(log.readAll()).remove(u'\r').trimmed());
    }
    return outcome.result == MailOutcome::Sent ? 0 : 1;
}

CliCommandRegistration
    reg(QStringLiteral("test-mail"),
        {QStringLiteral("[--data DIR] [--city NAME]"),
         QStringLiteral("send the test message with the stored Email settings and print the mail log"),
         runTestMail});

} // namespace
