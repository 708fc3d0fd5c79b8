#pragma once

#include <QList>
#include <QWidget>

class QGridLayout;
class QPushButton;

// The row of page buttons. When the window is too narrow for one row (a small or 2x screen) the
// buttons go into two rows of equal count instead of being cut, so the window can be narrower
// than one row of them.
class PageButtonBar : public QWidget
{
    Q_OBJECT

public:
    explicit PageButtonBar(QWidget* parent = nullptr);

    void addButton(QPushButton* button);
    // 1 or 2.
    int rowCount() const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int rowsFor(int width) const;
    int widthFor(int columns) const;
    int rowHeight() const;
    int heightFor(int rows) const;
    void arrange(int rows);

    QGridLayout* m_grid;
    QList<QPushButton*> m_buttons;
    int m_rows = 1;
};
