/*
 * Installs itself as the status line for its lifetime and puts back the previous one when
 * destroyed, so nested instances must end in reverse order.
 */
#include "cli/CliStatusLine.h"

#include "base/AppGlobals.h"
#include "base/DataPaths.h"
#include "base/ErrorLog.h"

CliStatusLine::CliStatusLine() : m_previous(StatusLine::Installed())
{
    StatusLine::Install(this);
    ErrorLog::Open(DataPaths::ErrorLog());
}

CliStatusLine::~CliStatusLine()
{
    StatusLine::Install(m_previous);
}

void CliStatusLine::setStatusText(const QString& text)
{
    CliError(QStringLiteral("status: ") + text);
}
