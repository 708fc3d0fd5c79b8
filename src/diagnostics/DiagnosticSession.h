#pragma once

#include "diagnostics/DiagnosticReport.h"

#include <QStringList>

class IDiagnosticView;
class ISystemFacts;

// The diagnostic report's steps: show the window, try the weather site, wait (the windows stay
// responsive), then add the report's lines to the report list, which is kept for the run, and
// show the whole list (a second report shows the first one above it).
class DiagnosticSession
{
public:
    static constexpr int kDefaultWaitMs = 10000;

    DiagnosticSession(IDiagnosticView& view, ISystemFacts& facts);

    // The pause before the lines are gathered; the command-line report has none.
    void setWaitMs(int ms) { m_waitMs = ms; }
    // Runs one report. False (and nothing happens) while another report is still running.
    bool run();
    bool running() const { return m_running; }
    const QStringList& reportList() const { return m_reportList; }

    // The address the reachability test asks: the last forecast request, else the current
    // city's forecast page, else the forecast service's home page.
    static QString ReachabilityAddress();
    // The report's inputs as they are now, with the outcome of the reachability test.
    static DiagnosticInputs Gather(ISystemFacts& facts, bool weatherReachable);

private:
    IDiagnosticView& m_view;
    ISystemFacts& m_facts;
    QStringList m_reportList;
    int m_waitMs = kDefaultWaitMs;
    bool m_running = false;
};
