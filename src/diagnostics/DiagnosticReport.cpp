/*
 * Builds the diagnostic report's text from a DiagnosticInputs gathered beforehand: one labelled
 * line per value, in a fixed order, with the program and machine lines first and the weather part
 * after a divider line. Nothing is read here; every value comes from the inputs, so the same
 * inputs always give the same lines.
 */
#include "diagnostics/DiagnosticReport.h"

namespace DiagnosticReport {

namespace {

// Spells a flag as "True" or "False", the form every yes/no line of the report uses.
QString flag(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

QStringList Lines(const DiagnosticInputs& in)
{
    const SystemFacts& f = in.facts;
    // Each label carries its own separator: some end in ": ", others in ":" or "=" with no space,
    // so a writable install folder gives "Install Folder Writable:True". The date is
    // month/day/year with a 24-hour clock, since the format has no AM/PM part. The list holds 34
    // entries, the count kLineCount declares, so adding or removing a line must keep the two in
    // step.
    return {
        QStringLiteral("Date:") + in.now.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss")),
        QStringLiteral("Software:Nimbora ") + in.version,
        QStringLiteral("Compile Date: ") + in.buildDate,
        QStringLiteral("Install Folder: ") + in.installFolder,
        QStringLiteral("Install Folder Writable:") + flag(in.installFolderWritable),
        QStringLiteral("Data Folder: ") + in.dataFolder,
        QStringLiteral("Data Folder Writable:") + flag(in.dataFolderWritable),
        QStringLiteral("Is Internet Avail Win:") + flag(in.internetSystem),
        QStringLiteral("Is Internet Avail Program:") + flag(in.internetProgram),
        QStringLiteral("Is Weather Reachable:") + flag(in.weatherReachable),
        QStringLiteral("Web Browser: ") + f.webBrowser,
        QStringLiteral("System AppData Folder: ") + f.dataFolder,
        QStringLiteral("System Cache Folder: ") + f.cacheFolder,
        QStringLiteral("System Common Folder: ") + f.configFolder,
        QStringLiteral("System Program Files: ") + f.applicationsFolder,
        QStringLiteral("System Folder: ") + f.libraryFolder,
        QStringLiteral("Windows Folder: ") + f.systemConfigFolder,
        QStringLiteral("CPU Vendor: ") + f.cpuVendor,
        QStringLiteral("CPU ID: ") + f.cpuModel,
        QStringLiteral("Screen Saver: ") + f.screenSaver,
        QStringLiteral("Windows Product ID: ") + f.osId,
        QStringLiteral("Windows Product Name: ") + f.osName,
        QStringLiteral("Windows Version: ") + f.kernelRelease,
        QStringLiteral("Windows Version Sub: ") + f.desktopSession,
        QStringLiteral("DirectX version: ") + f.graphics,
        QStringLiteral("--------------- WEATHER DATA ---------------"),
        QStringLiteral("City=") + in.cityName,
        QStringLiteral("CityCode=") + in.cityCode,
        QStringLiteral("Site=") + in.site,
        QStringLiteral("Radar=") + in.radar,
        QStringLiteral("Zone: ") + in.zone,
        QStringLiteral("Latitude: ") + in.latitude,
        QStringLiteral("Longitude: ") + in.longitude,
        QStringLiteral("Observation Time: ") + in.observationTime,
    };
}

} // namespace DiagnosticReport
