/*
 * Builds a tool window that lists the popup template's placeholders from PopupVariables as a
 * two-column tree of groups and their variables, with a bold label and Copy and Close buttons at
 * the side. Each change of the current tree item goes through onSelection, which stores the first
 * word of the item's first column in m_word and shows it in the label. ClipboardCopyClick copies
 * that stored word. showBeside positions the window with PlaceBeside on the anchor's screen, then
 * shows and activates it.
 */
#include "tray/TVarForm.h"

#include "tray/PopupVariables.h"
#include "tray/QColorConversion.h"

#include <algorithm>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

TVarForm::TVarForm(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("VarForm"));
    setWindowTitle(QStringLiteral("    Enhanced Task-tray variables"));

    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(2); // the placeholder, and what it stands for
    m_tree->setAllColumnsShowFocus(true);
    for (const PopupVariables::Group& group : PopupVariables::Groups()) {
        auto* groupItem = new QTreeWidgetItem(m_tree, {group.title});
        // Group rows span both columns, so a long title is not cut off at the width of the
        // placeholder column.
        groupItem->setFirstColumnSpanned(true);
        for (const PopupVariables::Variable& v : group.variables)
            new QTreeWidgetItem(groupItem, {v.placeholder, v.description});
    }
    m_tree->expandAll();
    // Columns fit their contents and the last one does not stretch, so header()->length() below is
    // the widest placeholder plus the widest description.
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(false);

    m_label = new QLabel(this);
    QFont bold = m_label->font();
    bold.setBold(true);
    m_label->setFont(bold);

    auto* copy = new QPushButton(QStringLiteral("Clipboard &Copy"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    auto* side = new QVBoxLayout;
    side->addWidget(m_label);
    side->addStretch(1);
    side->addWidget(copy);
    side->addWidget(close);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(side);

    // Wide enough for every description, as high as the screen allows.
    const int treeWidth = m_tree->header()->length() + m_tree->indentation() +
                          m_tree->verticalScrollBar()->sizeHint().width() + 2 * m_tree->frameWidth() + 8;
    m_tree->setMinimumWidth(treeWidth);
    // The height is at least 24 lines of the form's font: with a 16 px font height the window is
    // at least 384 px tall, even if sizeHint asks for less.
    resize(sizeHint().width(), std::max(sizeHint().height(), 24 * fontMetrics().height()));
    // The first group is selected before currentItemChanged is connected, so onSelection does not
    // run for it: the label and m_word stay empty until the user moves the selection.
    m_tree->setCurrentItem(m_tree->topLevelItem(0));

    connect(m_tree, &QTreeWidget::currentItemChanged, this, &TVarForm::onSelection);
    connect(copy, &QPushButton::clicked, this, &TVarForm::ClipboardCopyClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // A tool window has no dialog's Esc: give it the same.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    m_tree->setAccessibleName(QStringLiteral("Popup template variables"));
}

void TVarForm::setTreeColours(const BoxColours& colours)
{
    Colors::ApplyToBox(m_tree, colours);
    // The expanders are drawn in the window-text colour: on the user's own background they take
    // the text colour, which was chosen to read on it.
    if (colours.text) {
        QPalette pal = m_tree->palette();
        pal.setColor(QPalette::WindowText, Colors::ToQColor(*colours.text));
        m_tree->setPalette(pal);
    }
}

// For example, take an anchor spanning x 1300..1799, a width of 300 and an available area of
// 0..1919. The right side would give x = 1808, but its last pixel 2107 passes 1919, so x becomes
// 1300 - 8 - 300 = 992. The final clamp puts a window wider than the area at its left edge.
QPoint TVarForm::PlaceBeside(const QRect& anchor, const QSize& size, const QRect& available)
{
    int x = anchor.right() + 1 + 8;
    if (x + size.width() - 1 > available.right())
        x = anchor.left() - 8 - size.width();
    if (x < available.left())
        x = anchor.left() + (anchor.width() - size.width()) / 2;
    x = std::clamp(x, available.left(), std::max(available.left(), available.right() + 1 - size.width()));
    const int y = std::clamp(anchor.top(), available.top(),
                             std::max(available.top(), available.bottom() + 1 - size.height()));
    return {x, y};
}

void TVarForm::showBeside(const QWidget* anchor)
{
    if (anchor) {
        const QScreen* screen = anchor->screen();
        // Without a screen, the anchor's own frame serves as the area to stay inside.
        const QRect available = screen ? screen->availableGeometry() : anchor->frameGeometry();
        // Takes the larger of the frame and the client size, so a window whose frame is not yet
        // known still counts at least its own size.
        const QSize size = frameGeometry().size().expandedTo(this->size());
        move(PlaceBeside(anchor->frameGeometry(), size, available));
    }
    show();
    // Raising and activating also brings an already open window back to the front, with the focus.
    raise();
    activateWindow();
}

QString TVarForm::labelText() const
{
    return m_label->text();
}

void TVarForm::onSelection()
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    m_word = item ? PopupVariables::FirstWord(item->text(0)) : QString();
    // A group row's first word is not a placeholder, so the label goes blank; m_word still keeps
    // that word.
    m_label->setText(PopupVariables::IsGroupWord(m_word) ? QString() : m_word);
}

void TVarForm::ClipboardCopyClick()
{
    // Copies whatever onSelection last stored, which is empty before the first selection change.
    QGuiApplication::clipboard()->setText(m_word);
}
