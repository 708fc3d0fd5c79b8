/*
 * Runs the diagnostic report: a reachability test against the weather site, a pause that keeps the
 * windows responsive, then a snapshot of program, machine and weather state turned into report
 * lines. run drives the view through progress lines, then replaces them with the accumulated
 * report list, so each report is appended below those before it. Gather and ReachabilityAddress
 * read program-wide state (the weather record, the current city, the last forecast address) as it
 * stands at the moment of the call.
 */
#include "diagnostics/DiagnosticSession.h"

#include "base/AppGlobals.h"
#include "base/PumpWait.h"
#include "config/CityList.h"
#include "config/ServiceAddresses.h"
#include "diagnostics/IDiagnosticView.h"
#include "platform/SystemChecks.h"
#include "platform/SystemFacts.h"
#include "update/UpdateCycle.h"
#include "weather/Http.h"
#include "weather/NOAAWeather.h"

DiagnosticSession::DiagnosticSession(IDiagnosticView& view, ISystemFacts& facts)
    : m_view(view), m_facts(facts)
{
}

// Takes the first non-empty of three candidates, so a program that has not fetched a forecast yet
// still has an address to test.
QString DiagnosticSession::ReachabilityAddress()
{
    if (!ForecastUrl.isEmpty())
        return ForecastUrl;
    if (!CurrentCity.CityCode.isEmpty())
        return CurrentCity.CityCode;
    return ServiceAddresses::Root(ServiceAddresses::Forecast());
}

DiagnosticInputs DiagnosticSession::Gather(ISystemFacts& facts, bool weatherReachable)
{
    const TNOAAWeather& weather = WeatherRecord();
    DiagnosticInputs in;
    in.now = QDateTime::currentDateTime();
    in.version = VersionText();
    in.buildDate = BuildDate();
    in.installFolder = InstallFolder();
    in.installFolderWritable = IsFolderWritable(in.installFolder);
    in.dataFolder = DataFolder();
    in.dataFolderWritable = IsFolderWritable(in.dataFolder);
    in.internetSystem = IsInternetConnected();
    in.internetProgram = IsConnectionAvailable();
    in.weatherReachable = weatherReachable;
    in.facts = facts.Collect();
    in.cityName = weather.CityName;
    in.cityCode = CurrentCity.CityCode;
    in.site = CurrentCity.Zone; // the observation station
    in.radar = LocationSearchResult.Radar;
    in.zone = weather.Zone;
    in.latitude = weather.Latitude;
    in.longitude = weather.Longitude;
    in.observationTime = weather.ObservationTime;
    return in;
}

// The wait keeps the windows responsive, so a second request can arrive while the first report is
// still waiting; m_running makes that call return false and change nothing.
bool DiagnosticSession::run()
{
    if (m_running)
        return false;
    m_running = true;
    m_view.showReportWindow();
    m_view.addLine(QStringLiteral("Standbye.."));
    m_view.addLine(QStringLiteral("Checking to see if the weather site can be reached."));
    // The site counts as reached when the reply is non-empty; an empty reply counts as failed.
    const bool reachable = !HttpGet(ReachabilityAddress()).isEmpty();
    m_view.addLine(reachable ? QStringLiteral("CONNECT OK") : QStringLiteral("CONNECT FAILED!"));
    m_view.addLine(QStringLiteral("Getting Installation Information.."));
    PumpWait(m_waitMs);

    // Clears the progress lines first; the list shown next also holds earlier reports, so a second
    // run shows 68 lines with the first report above.
    m_view.setLines({});
    // Gather runs after the wait, so the snapshot reflects the state at that point, not at the
    // start of the test.
    m_reportList.append(DiagnosticReport::Lines(Gather(m_facts, reachable)));
    m_view.setLines(m_reportList);
    m_running = false;
    return true;
}
