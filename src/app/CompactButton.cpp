#include "app/CompactButton.h"

#include <algorithm>
#include <QStyle>
#include <QStyleOptionButton>

CompactButton::CompactButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CompactButton::sizeHint() const
{
    ensurePolished();
    QStyleOptionButton option;
    initStyleOption(&option);
    const QSize sign = fontMetrics().size(Qt::TextShowMnemonic, text());
    // Without a text the style adds its padding and border but not its minimum for words.
    option.text.clear();
    const QSize full = style()->sizeFromContents(QStyle::CT_PushButton, &option, sign, this);
    return {std::max(full.width(), full.height()), full.height()};
}
