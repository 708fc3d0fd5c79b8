/*
 * Paints its text itself so that an overlong text is cut with an ellipsis at the label's current
 * width.
 */
#include "app/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    // Plain text makes the eliding measure exactly the characters shown, with no markup counted.
    setTextFormat(Qt::PlainText);
}

QString ElidedLabel::shownText() const
{
    // contentsRect excludes the frame and margins, so the elided text fits inside them.
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), shownText(),
                          foregroundRole());
}
