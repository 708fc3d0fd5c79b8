#include "tray/TVarForm.h"

#include "tray/PopupVariables.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

TVarForm::TVarForm(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("VarForm"));
    setWindowTitle(QStringLiteral("    Enhanced Task-tray variables"));
    setFixedSize(523, 321);

    m_tree = new QTreeWidget(this);
    m_tree->setGeometry(8, 12, 377, 297);
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    QFont mono = m_tree->font();
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFamily(QStringLiteral("monospace"));
    m_tree->setFont(mono); // blanks align the descriptions only in a fixed-pitch font
    for (const PopupVariables::Group& group : PopupVariables::Groups()) {
        auto* groupItem = new QTreeWidgetItem(m_tree, {group.title});
        for (const PopupVariables::Variable& v : group.variables)
            new QTreeWidgetItem(groupItem, {v.placeholder.leftJustified(16) + v.description});
    }
    m_tree->expandAll();

    m_label = new QLabel(this);
    m_label->setGeometry(395, 20, 120, 24);
    QFont bold = m_label->font();
    bold.setBold(true);
    m_label->setFont(bold);

    auto* copy = new QPushButton(QStringLiteral("Clipboard Copy"), this);
    copy->setGeometry(395, 240, 120, 28);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setGeometry(395, 278, 120, 28);

    connect(m_tree, &QTreeWidget::currentItemChanged, this, &TVarForm::onSelection);
    connect(copy, &QPushButton::clicked, this, &TVarForm::ClipboardCopyClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

void TVarForm::setTreeColours(const QColor& text, const QColor& background)
{
    QPalette pal = m_tree->palette();
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Base, background);
    m_tree->setPalette(pal);
}

QString TVarForm::labelText() const
{
    return m_label->text();
}

void TVarForm::onSelection()
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    m_word = item ? PopupVariables::FirstWord(item->text(0)) : QString();
    m_label->setText(PopupVariables::IsGroupWord(m_word) ? QString() : m_word);
}

void TVarForm::ClipboardCopyClick()
{
    QGuiApplication::clipboard()->setText(m_word);
}
