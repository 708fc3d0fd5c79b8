#pragma once

#include "platform/SystemFacts.h"

#include <QDateTime>
#include <QStringList>

// Everything one diagnostic report lists, gathered before the lines are written.
struct DiagnosticInputs
{
    QDateTime now;
    QString version;
    QString buildDate;
    QString installFolder;
    bool installFolderWritable = false;
    QString dataFolder;
    bool dataFolderWritable = false;
    bool internetSystem = false;  // IsInternetConnected
    bool internetProgram = false; // IsConnectionAvailable
    bool weatherReachable = false;
    SystemFacts facts;
    // The weather part: the record's and the current city's values.
    QString cityName;
    QString cityCode;
    QString site;
    QString radar;
    QString zone;
    QString latitude;
    QString longitude;
    QString observationTime;
};

// The 34 lines of one report, in their fixed order: label and value with nothing between
// beyond what the label holds; flags as "True"/"False".
namespace DiagnosticReport {

inline constexpr int kLineCount = 34;
QStringList Lines(const DiagnosticInputs& in);

} // namespace DiagnosticReport
