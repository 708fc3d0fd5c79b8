#pragma once

#include "app/PickComboBox.h"

// The main window's city box. A city is chosen in its open list: the box reports when the list
// opens and when it closes (PickComboBox; the window compares the texts), and Enter asks for an
// update of the city shown. The mouse wheel does nothing on the closed box, and the keys that would pick
// another city there (arrows, paging, type-ahead) open the list instead, so that no city changes
// by accident and every choice is made the same way.
class CityComboBox : public PickComboBox
{
    Q_OBJECT

public:
    explicit CityComboBox(QWidget* parent = nullptr);

Q_SIGNALS:
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};
