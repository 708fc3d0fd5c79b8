#pragma once

#include <QWidget>

class QLabel;
class QTreeWidget;

// The variables window: lists the popup template's placeholders and copies one to the clipboard.
class TVarForm : public QWidget
{
    Q_OBJECT

public:
    explicit TVarForm(QWidget* parent = nullptr);

    // The skin's list colours, set by the settings dialog before it shows the window.
    void setTreeColours(const QColor& text, const QColor& background);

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
