#pragma once

class QWidget;

// Presses a control from code: posts a left-button press and then a release at 0,0 to the
// widget, so its own click handling runs after the current event. Nothing for a null widget.
void ClickWindow(QWidget* widget);
