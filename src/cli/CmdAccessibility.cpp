// nimbora-cli accessibility: what the desktop's accessibility bus reports and whether Nimbora
// would turn the browser engine's accessibility on, as JSON. Exit code 0 when it would, 1 when
// not (no assistive technology active, or no accessibility bus).
#include "base/WebAccessibilityPolicy.h"
#include "cli/CliCommand.h"
#include "platform/AssistiveTechWatch.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

int runAccessibility(const QStringList& args)
{
    if (!args.isEmpty()) {
        CliError(QStringLiteral("usage: nimbora-cli accessibility"));
        return 2;
    }
    const AssistiveTechWatch watch;
    const WebAccessibilityPolicy::Status status = watch.read();
    const bool on = WebAccessibilityPolicy::AssistiveTechnologyActive(status);
    const QJsonObject report{{QStringLiteral("isEnabled"), status.isEnabled},
                             {QStringLiteral("screenReaderEnabled"), status.screenReaderEnabled},
                             {QStringLiteral("pagesReadable"), on}};
    CliPrint(QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Compact)));
    return on ? 0 : 1;
}

CliCommandRegistration reg(QStringLiteral("accessibility"),
                           {QString(),
                            QStringLiteral("Prints org.a11y.Status of the session and whether the "
                                           "weather pages would be given to screen readers"),
                            runAccessibility});

} // namespace
