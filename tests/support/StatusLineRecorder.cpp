/*
 * Swaps itself in as the status line sink and restores the previous one on destruction.
 */
#include "support/StatusLineRecorder.h"

StatusLineRecorder::StatusLineRecorder() : m_previous(StatusLine::Installed())
{
    StatusLine::Install(this);
}

StatusLineRecorder::~StatusLineRecorder()
{
    StatusLine::Install(m_previous);
}
