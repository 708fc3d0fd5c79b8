#pragma once

#include "updatecheck/UpdateInfo.h"

#include <QString>

// What one update check found.
struct UpdateCheckResult
{
    enum class Outcome
    {
        UpToDate,       // the file names this version or an older one
        NewerAvailable, // `latest` names a newer version
        Failed,         // no answer, or no usable update information; `error` says why
    };
    Outcome outcome = Outcome::Failed;
    ProgramVersion installed;
    std::optional<UpdateInfo> latest;
    QString error;
};

// Downloads the update information file and compares its version with the installed one.
// Blocking like every GET of the program (the event loop keeps running); failures are logged as
// "UPDATE CHECK: " + the reason and never shown on the status line here.
class UpdateChecker
{
public:
    // [Services] Updates + "/autoupdator/nimbora_update.inf".
    static QString InformationAddress();

    static UpdateCheckResult Check(const ProgramVersion& installed = ProgramVersion::Installed());
};
