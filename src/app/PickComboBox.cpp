#include "app/PickComboBox.h"

#include <QTimer>

PickComboBox::PickComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
}

void PickComboBox::showPopup()
{
    Q_EMIT listOpened();
    QComboBox::showPopup();
}

void PickComboBox::hidePopup()
{
    QComboBox::hidePopup();
    // The pick becomes current when hidePopup has returned; report after that.
    QTimer::singleShot(0, this, &PickComboBox::listClosed);
}
