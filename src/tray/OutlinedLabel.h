#pragma once

#include <QColor>
#include <QLabel>

// A plain-text label drawn with a one-pixel outline in a second colour, so that its text stays
// readable over a picture that runs from light to dark (the desklet's gradient).
class OutlinedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit OutlinedLabel(QWidget* parent = nullptr);

    void setOutlineColour(const QColor& colour);
    QColor outlineColour() const { return m_outline; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_outline;
};
