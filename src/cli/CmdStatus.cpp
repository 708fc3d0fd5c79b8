// nimbora-cli status [--data DIR] [--format json|waybar|text]: the current city's last weather
// from the data folder, for status bars and scripts. Never touches the network.
#include "base/AppGlobals.h"
#include "base/DownloadedText.h"
#include "cli/CliCommand.h"
#include "config/AppSettings.h"
#include "config/CityList.h"
#include "config/Options.h"
#include "update/StatusReport.h"
#include "update/WeatherSnapshot.h"

namespace {

// Shared by the usage error and the registered help text, so both show the same options.
const QString kUsage = QStringLiteral("[--data DIR] [--format json|waybar|text]");

int runStatus(const QStringList& args)
{
    StatusReport::Format format = StatusReport::Format::Text;
    // Options are read in order, so a repeated --data or --format takes the last value; anything
    // else, including an option with no value after it, ends with exit code 2.
    for (int i = 0; i < args.size(); ++i) {
        // The data folder is switched at once, before the snapshot and the city below are read
        // from it.
        if (args.at(i) == QLatin1String("--data") && i + 1 < args.size()) {
            AppGlobals::SetDataFolder(args.at(++i));
        } else if (args.at(i) == QLatin1String("--format") && i + 1 < args.size()) {
            const auto parsed = StatusReport::ParseFormat(args.at(++i));
            if (!parsed) {
                CliError(QStringLiteral("nimbora-cli status: unknown format \"%1\"").arg(args.at(i)));
                return 2;
            }
            format = *parsed;
        } else {
            CliError(QStringLiteral("usage: nimbora-cli status ") + kUsage);
            return 2;
        }
    }
    StatusReport::Input input;
    // The snapshot and the address of input.readError go to Load together, so Build receives both
    // in one Input.
    input.snapshot = WeatherSnapshot::Load(&input.readError);
    // Compared with the snapshot's city, which is read the same way.
    input.currentCity = DownloadedText::SingleLine(CityList::CurrentCityName());
    input.now = QDateTime::currentDateTimeUtc();
    // The refresh setting is converted to minutes for the report, which uses it to judge the
    // snapshot's age.
    input.refreshMinutes = RefreshMinutes(AppSettings::RefreshFrequency());
    const StatusReport::Output output = StatusReport::Build(input, format);
    // The printed text and the exit code both come from the report, not from this function.
    CliPrint(output.text);
    return output.exitCode;
}

CliCommandRegistration
    reg(QStringLiteral("status"),
        {kUsage,
         QStringLiteral("Prints the current city's last weather from the data folder (no "
                        "network) for status bars; exit code 3 when it is older than twice "
                        "the refresh interval, 1 when there is none"),
         runStatus});

} // namespace
