/*
 * Routes every beep through one process-wide replaceable function, and falls back to
 * QApplication::beep() while none is set.
 */
#include "platform/SystemBeep.h"

#include <QApplication>

namespace {

std::function<void()>& replacement()
{
    static std::function<void()> sound;
    return sound;
}

} // namespace

namespace SystemBeep {

void Sound()
{
    if (replacement())
        replacement()();
    else
        QApplication::beep();
}

void SetSound(std::function<void()> sound)
{
    replacement() = std::move(sound);
}

} // namespace SystemBeep
