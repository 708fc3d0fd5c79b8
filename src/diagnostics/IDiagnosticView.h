#pragma once

#include <QStringList>

// The diagnostic window as the report sees it; tests record the calls.
class IDiagnosticView
{
public:
    virtual ~IDiagnosticView() = default;
    // Shows the window (on top, centred on the main window).
    virtual void showReportWindow() = 0;
    virtual void addLine(const QString& line) = 0;
    // Replaces the whole text with these lines (empty: clears it).
    virtual void setLines(const QStringList& lines) = 0;
};
