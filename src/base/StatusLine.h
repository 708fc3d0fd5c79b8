#pragma once

#include <QString>

// The main window's status line, as seen by logic that reports progress or failures
// ("Weather Downloading..", "Error: downloading!"). The main window installs itself; without
// a window (CLI, tests) texts go to the installed sink or nowhere.
class IStatusLine
{
public:
    virtual ~IStatusLine() = default;
    virtual void setStatusText(const QString& text) = 0;
};

namespace StatusLine {

// Installs the sink (nullptr removes it). Not owned.
void Install(IStatusLine* sink);
IStatusLine* Installed();
// Shows a text on the status line; also remembered for Last().
void Show(const QString& text);
// The last text shown, whether or not a sink was installed.
QString Last();

} // namespace StatusLine
