#pragma once

#include <QDialog>

class QLabel;

// "Search Parameters": a fixed window with one picture that explains which texts the weather
// service's search accepts. Opened from the example line of the location search window.
class TSearchParamsFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TSearchParamsFrm(QWidget* parent = nullptr);

    // The picture as shown (tests check that it was drawn).
    const QLabel* picture() const { return Image1; }

private:
    QLabel* Image1;
};
