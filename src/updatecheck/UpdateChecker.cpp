/*
 * Performs one update check: fetches the information file with a size cap and cache bypass, reads
 * it through UpdateInfo, and sets the outcome by comparing versions, logging the reason whenever
 * no information results.
 */
#include "updatecheck/UpdateChecker.h"

#include "base/ErrorLog.h"
#include "config/ServiceAddresses.h"
#include "weather/HttpGetClient.h"

QString UpdateChecker::InformationAddress()
{
    return ServiceAddresses::Updates() + QStringLiteral("/autoupdator/nimbora_update.inf");
}

UpdateCheckResult UpdateChecker::Check(const ProgramVersion& installed)
{
    UpdateCheckResult result;
    result.installed = installed;

    HttpGetClient client;
    client.setMaxBytes(UpdateInfo::kMaxBytes);
    client.setCacheBypass(true);
    // The controller decides what the user sees, so failures stay off the status line here.
    client.setStatusOnFailure(false);
    const QByteArray bytes = client.getBytes(InformationAddress());
    // An empty body is a failure; a busy refusal, a download error and an empty file get different
    // messages.
    if (bytes.isEmpty()) {
        result.error = client.refusedBusy() ? QStringLiteral("another download is running")
                       : client.errorString().isEmpty()
                           ? QStringLiteral("the update information file is empty")
                           : QStringLiteral("the update information could not be downloaded (%1)")
                                 .arg(client.errorString());
    } else {
        const UpdateInfo::Reading reading = UpdateInfo::Read(bytes);
        result.latest = reading.info;
        result.error = reading.error;
    }
    if (!result.latest) {
        LogLine(QStringLiteral("UPDATE CHECK: ") + result.error);
        return result;
    }
    // An equal or older version counts as up to date; the outcome stays Failed on the early return
    // above.
    result.outcome = result.latest->version > installed ? UpdateCheckResult::Outcome::NewerAvailable
                                                        : UpdateCheckResult::Outcome::UpToDate;
    return result;
}
