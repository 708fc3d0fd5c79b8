#pragma once

#include <QPushButton>

// A push button for one sign ("+", "-"): as wide as its sign with the padding and border the
// current style or skin gives buttons, and at least square. A width fixed once would clip the
// sign to a sliver as soon as a skin adds padding; the style's minimum width for worded buttons
// would make it a long bar.
class CompactButton : public QPushButton
{
public:
    explicit CompactButton(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
};
