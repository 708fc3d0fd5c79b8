#pragma once

#include <functional>

// Handles events until the condition holds or timeoutMs pass; returns the condition.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 8000);
// Handles events for ms milliseconds.
void Pump(int ms);
