#pragma once

// Waits `milliseconds` while the event loop keeps running (windows stay responsive, timers and
// downloads go on). Returns at once for 0 or less, after handling pending events.
void PumpWait(int milliseconds);
