#pragma once

#include "base/StatusLine.h"
#include "cli/CliCommand.h"

// For the life of a command, status line texts go to stderr as "status: <text>", and the error
// log of the data folder is open, so a command leaves the same traces the application does.
class CliStatusLine : public IStatusLine
{
public:
    CliStatusLine();
    ~CliStatusLine() override;
    void setStatusText(const QString& text) override;

private:
    IStatusLine* m_previous;
};
