#include "app/PageButtonBar.h"

#include <algorithm>
#include <QGridLayout>
#include <QPushButton>
#include <QResizeEvent>

PageButtonBar::PageButtonBar(QWidget* parent) : QWidget(parent), m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(6, 4, 6, 4);
    m_grid->setHorizontalSpacing(3);
    m_grid->setVerticalSpacing(3);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void PageButtonBar::addButton(QPushButton* button)
{
    m_buttons << button;
    arrange(m_rows);
}

int PageButtonBar::rowCount() const
{
    return m_rows;
}

int PageButtonBar::widthFor(int columns) const
{
    // Columns share the widest button of each column; the grid adds its spacing and margins.
    const QMargins m = m_grid->contentsMargins();
    int width = m.left() + m.right() + m_grid->horizontalSpacing() * (columns - 1);
    for (int c = 0; c < columns; ++c) {
        int widest = 0;
        for (qsizetype i = c; i < m_buttons.size(); i += columns)
            widest = std::max(widest, m_buttons[i]->sizeHint().width());
        width += widest;
    }
    return width;
}

int PageButtonBar::rowHeight() const
{
    int height = 0;
    for (const QPushButton* b : m_buttons)
        height = std::max(height, b->sizeHint().height());
    return height;
}

int PageButtonBar::rowsFor(int width) const
{
    return m_buttons.isEmpty() || width >= widthFor(int(m_buttons.size())) ? 1 : 2;
}

int PageButtonBar::heightFor(int rows) const
{
    const QMargins m = m_grid->contentsMargins();
    return m.top() + m.bottom() + rows * rowHeight() + (rows - 1) * m_grid->verticalSpacing();
}

QSize PageButtonBar::minimumSizeHint() const
{
    const int columns = int((m_buttons.size() + 1) / 2);
    return {widthFor(std::max(columns, 1)), heightFor(m_rows)};
}

QSize PageButtonBar::sizeHint() const
{
    return {widthFor(std::max(int(m_buttons.size()), 1)), heightFor(m_rows)};
}

void PageButtonBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int rows = rowsFor(event->size().width());
    if (rows != m_rows || height() != heightFor(rows))
        arrange(rows); // also once the style sheet has given the buttons their real height
}

void PageButtonBar::arrange(int rows)
{
    m_rows = rows;
    const int columns = int((m_buttons.size() + rows - 1) / rows);
    for (QPushButton* b : m_buttons)
        m_grid->removeWidget(b);
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        m_grid->addWidget(m_buttons[i], int(i / columns), int(i % columns));
    // The stretch column keeps one row of buttons at the left, as before.
    for (int c = 0; c <= m_buttons.size(); ++c)
        m_grid->setColumnStretch(c, 0);
    m_grid->setColumnStretch(columns, 1);
    // A grid has no height-for-width of its own: the bar takes the height of its rows.
    setFixedHeight(heightFor(rows));
}
