#pragma once

#include <functional>

// The system's default beep (the window coming back from the tray or from minimised sounds it).
// Tests put a counter in its place: the beep itself leaves no trace to look at.
namespace SystemBeep {

void Sound();
// Replaces the beep; an empty function brings the system's beep back.
void SetSound(std::function<void()> sound);

} // namespace SystemBeep
