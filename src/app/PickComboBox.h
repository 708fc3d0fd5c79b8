#pragma once

#include <QComboBox>

// A box whose choice is made in its open list. It reports when the list opens and, once the list
// has closed, with the picked entry (if any) already current: Qt closes the list before it makes
// the clicked or entered row current, so a report from hidePopup itself would see the entry that
// was current before the pick.
class PickComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit PickComboBox(QWidget* parent = nullptr);

    void showPopup() override;
    void hidePopup() override;

Q_SIGNALS:
    void listOpened();
    // After the list has closed and its choice (if any) is the current item.
    void listClosed();
};
