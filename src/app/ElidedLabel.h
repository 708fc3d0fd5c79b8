#pragma once

#include <QLabel>

// A one-line label that ends a text too long for its width with "…" instead of cutting a glyph
// in half; the tool tip keeps the whole text.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);

    // The text as painted at the label's current width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
