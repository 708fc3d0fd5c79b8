/*
 * Doubles each "&" in captions taken from data, and lets Mnemonics::Assign mark the entries of a
 * menu; separators are skipped, and only captions that Assign changed are written back.
 */
#include "app/MenuMnemonics.h"

#include "base/Mnemonics.h"

#include <QAction>
#include <QMenu>

namespace MenuMnemonics {

QString Literal(const QString& text)
{
    return QString(text).replace(u'&', QLatin1String("&&"));
}

void Give(QMenu* menu)
{
    QList<QAction*> entries;
    QStringList captions;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        entries << action;
        captions << action->text();
    }
    const QStringList marked = Mnemonics::Assign(captions);
    // Index i pairs entries with captions, so Assign must return one caption per input, in order.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (marked[i] != captions[i])
            entries[i]->setText(marked[i]);
    }
}

} // namespace MenuMnemonics
