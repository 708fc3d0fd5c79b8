#pragma once

#include "config/BoxColours.h"

#include <QWidget>

class QLabel;
class QTreeWidget;

// The variables window: lists the popup template's placeholders and copies one to the clipboard.
class TVarForm : public QWidget
{
    Q_OBJECT

public:
    explicit TVarForm(QWidget* parent = nullptr);

    // The box colours of the skin settings, set by the settings dialog before it shows the window.
    void setTreeColours(const BoxColours& colours);
    // Shows the window beside `anchor` (the settings dialog) on the screen it is on.
    void showBeside(const QWidget* anchor);
    // Where a window of `size` goes beside `anchor`: to its right when that fits in `available`,
    // else to its left, else over it; always inside `available`, top edges aligned.
    static QPoint PlaceBeside(const QRect& anchor, const QSize& size, const QRect& available);

    QTreeWidget* tree() const { return m_tree; }
    QString selectedWord() const { return m_word; }
    QString labelText() const;

    void ClipboardCopyClick();

private:
    void onSelection();

    QTreeWidget* m_tree;
    QLabel* m_label;
    QString m_word;
};
