#include "locations/PlaceSuggestions.h"

#include "locations/PlacesTable.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStandardItemModel>

namespace {

// The text put into the box when an entry is chosen; the list shows the display text.
constexpr int kInsertedTextRole = Qt::UserRole + 1;

} // namespace

PlaceSuggestions::PlaceSuggestions(QLineEdit* edit, QObject* parent)
    : QObject(parent), m_edit(edit), m_model(new QStandardItemModel(this)), m_completer(new QCompleter(this))
{
    m_completer->setModel(m_model);
    // The table has already chosen and ordered the entries; the completer only shows them.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCompletionRole(kInsertedTextRole);
    m_completer->setMaxVisibleItems(kShown);
    m_completer->setWidget(edit);
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), edit, &QLineEdit::setText);
    // Only what the user types asks the table; a chosen entry put into the box does not.
    connect(edit, &QLineEdit::textEdited, this, &PlaceSuggestions::refill);
}

void PlaceSuggestions::refill(const QString& text)
{
    const PlacesTable& places = m_places ? *m_places : PlacesTable::Installed();
    m_model->clear();
    for (const Place& p : places.suggest(text, kShown)) {
        auto* item = new QStandardItem(
            p.isZipEntry ? p.zip + QStringLiteral("  ") + p.label()
                         : (p.zip.isEmpty() ? p.label() : p.label() + QStringLiteral("  ") + p.zip));
        item->setData(p.isZipEntry ? p.zip : p.label(), kInsertedTextRole);
        item->setEditable(false);
        m_model->appendRow(item);
    }
    if (m_model->rowCount() == 0) {
        m_completer->popup()->hide();
        return;
    }
    m_completer->setCompletionPrefix(QString());
    m_completer->complete();
}

bool PlaceSuggestions::takeHighlighted()
{
    QAbstractItemView* list = m_completer->popup();
    const QModelIndex current = list->currentIndex();
    // Only an entry the user moved to: a row merely under the pointer does not count.
    if (!list->isVisible() || !current.isValid() || !list->selectionModel()->isSelected(current))
        return false;
    m_edit->setText(current.data(kInsertedTextRole).toString());
    list->hide();
    return true;
}

QStringList PlaceSuggestions::shownTexts() const
{
    QStringList texts;
    for (int row = 0; row < m_model->rowCount(); ++row)
        texts << m_model->item(row)->text();
    return texts;
}
