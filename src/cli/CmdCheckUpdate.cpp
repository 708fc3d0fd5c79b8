// nimbora-cli check-update: the program's update check, printed as one JSON object.
// Exit 0 when this version is the latest, 10 when a newer one exists, 1 when the check failed.
#include "base/AppGlobals.h"
#include "base/DataPaths.h"
#include "base/ErrorLog.h"
#include "cli/CliCommand.h"
#include "updatecheck/UpdateChecker.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Usage errors get 64, the sysexits EX_USAGE value, apart from 1, so a script can tell a bad call
// from a failed check.
constexpr int ExitLatest = 0;
constexpr int ExitFailed = 1;
constexpr int ExitNewer = 10;
constexpr int ExitUsage = 64;

int runCheckUpdate(const QStringList& args)
{
    QString installed;
    // Every argument must be a known option followed by its value. A stray word, or a "--data"
    // with nothing after it, stops the command with 64.
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--data") && i + 1 < args.size()) {
            AppGlobals::SetDataFolder(args.at(++i));
        } else if (args.at(i) == QLatin1String("--installed") && i + 1 < args.size()) {
            installed = args.at(++i);
        } else {
            CliError(QStringLiteral("nimbora-cli check-update: unknown argument \"%1\"").arg(args.at(i)));
            return ExitUsage;
        }
    }
    // By default the check uses this program's own version; --installed lets another version be
    // tried, as long as Parse accepts the text.
    ProgramVersion version = ProgramVersion::Installed();
    if (!installed.isEmpty()) {
        const std::optional<ProgramVersion> given = ProgramVersion::Parse(installed);
        if (!given) {
            CliError(
                QStringLiteral("nimbora-cli check-update: \"%1\" is not major.minor.build").arg(installed));
            return ExitUsage;
        }
        version = *given;
    }
    // The log is opened only after the arguments are accepted and any --data folder is set, so the
    // check's traces land in the chosen folder.
    ErrorLog::Open(DataPaths::ErrorLog());
    const UpdateCheckResult result = UpdateChecker::Check(version);
    ErrorLog::Close();

    const bool newer = result.outcome == UpdateCheckResult::Outcome::NewerAvailable;
    // When the result has no latest version (a failed check, for one), latest, downloadPage and
    // note are JSON null, and the error field is added only for Failed.
    QJsonObject out{
        {QStringLiteral("installed"), result.installed.toString()},
        {QStringLiteral("latest"),
         result.latest ? QJsonValue(result.latest->version.toString()) : QJsonValue()},
        {QStringLiteral("newer"), newer},
        {QStringLiteral("downloadPage"),
         result.latest ? QJsonValue(result.latest->downloadPage.toString()) : QJsonValue()},
        {QStringLiteral("note"), result.latest ? QJsonValue(result.latest->note) : QJsonValue()},
    };
    if (result.outcome == UpdateCheckResult::Outcome::Failed)
        out.insert(QStringLiteral("error"), result.error);
    CliPrint(QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact)));
    // There is no default case: Failed, and any outcome not listed, reach the return of 1 below.
    switch (result.outcome) {
    case UpdateCheckResult::Outcome::UpToDate:
        return ExitLatest;
    case UpdateCheckResult::Outcome::NewerAvailable:
        return ExitNewer;
    case UpdateCheckResult::Outcome::Failed:
        break;
    }
    return ExitFailed;
}

// Registered during static initialisation, under the name "check-update".
CliCommandRegistration
    reg(QStringLiteral("check-update"),
        {QStringLiteral("[--data DIR] [--installed X.Y.Z]"),
         QStringLiteral("Asks the update server ([Services] Updates) for the latest version and "
                        "prints JSON; exit 0 up to date, 10 newer version, 1 check failed."),
         runCheckUpdate});

} // namespace
