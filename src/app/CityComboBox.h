#pragma once

#include <QComboBox>

// The main window's city box. A city is chosen in its open list: the box reports when the list
// opens and when it closes (the window compares the texts), and Enter asks for an update of the
// city shown. The mouse wheel does nothing on the closed box, and the keys that would pick
// another city there (arrows, paging, type-ahead) open the list instead, so that no city changes
// by accident and every choice is made the same way.
class CityComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit CityComboBox(QWidget* parent = nullptr);

    void showPopup() override;
    void hidePopup() override;

Q_SIGNALS:
    void listOpened();
    // After the list has closed and its choice (if any) is the current item.
    void listClosed();
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};
