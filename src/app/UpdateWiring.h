#pragma once

#include <functional>
#include <QString>

class TForm1;

// Connects the update cycle to the main window: the window's update button, refresh timer and
// city box start updates through the cycle, and the cycle reaches the window's controls,
// browsers and loading window through IUpdateWindow. Call once after the window is made and
// before its start-up runs the first update.
namespace UpdateWiring {

void Install(TForm1& window);
// Who shows a city's linked picture (the image page); nullptr forgets it.
void SetShowImage(std::function<void(const QString&)> show);
// Disconnects the cycle from the window (before the window is destroyed).
void Uninstall();

} // namespace UpdateWiring
