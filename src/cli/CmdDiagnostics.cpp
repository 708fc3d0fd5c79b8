// nimbora-cli diagnostics: the diagnostic report's lines for scripts and bug reports, without
// the window's pause.
#include "base/AppGlobals.h"
#include "base/DataPaths.h"
#include "base/ErrorLog.h"
#include "cli/CliCommand.h"
#include "config/CityList.h"
#include "diagnostics/DiagnosticSession.h"
#include "diagnostics/IDiagnosticView.h"
#include "platform/GraphicsInfo.h"
#include "platform/LinuxSystemFacts.h"

namespace {

// The progress lines go to stderr, so stdout holds the report alone.
class ProgressOnStderr : public IDiagnosticView
{
public:
    void showReportWindow() override {}
    void addLine(const QString& line) override { CliError(line); }
    void setLines(const QStringList&) override {}
};

int runDiagnostics(const QStringList& args)
{
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--data") && i + 1 < args.size()) {
            AppGlobals::SetDataFolder(args.at(++i));
        } else {
            CliError(QStringLiteral("nimbora-cli diagnostics: unknown argument \"%1\"").arg(args.at(i)));
            return 64;
        }
    }
    ErrorLog::Open(DataPaths::ErrorLog());
    // The current city as the program would have it after its start.
    CityList::LoadCityList();

    LinuxSystemFacts facts;
    facts.setGraphicsQuery(&OpenGlVersion);
    ProgressOnStderr progress;
    DiagnosticSession session(progress, facts);
    session.setWaitMs(0);
    session.run();
    for (const QString& line : session.reportList())
        CliPrint(line);
    ErrorLog::Close();
    return 0;
}

CliCommandRegistration reg(QStringLiteral("diagnostics"),
                           {QStringLiteral("[--data DIR]"),
                            QStringLiteral("Prints the diagnostic report (Ctrl+Shift+F10 in the program): "
                                           "installation, folders, connection, system and the current city."),
                            runDiagnostics});

} // namespace
