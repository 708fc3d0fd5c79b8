/*
 * Loads the address list once at construction and rewrites the whole file through QSaveFile after
 * each accepted add, so the file follows the in-memory list.
 */
#include "browser/AddressHistory.h"

#include "base/AppGlobals.h"

#include <QFile>
#include <QSaveFile>
#include <QUrl>

namespace {

QString historyPath()
{
    return DataFolder() + QStringLiteral("browserhistory.txt");
}

} // namespace

AddressHistory::AddressHistory()
{
    QFile file(historyPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QString address = line.trimmed();
        // Duplicates and lines after the first MaxEntries distinct addresses are skipped, so a
        // hand-edited file still yields a list within the limit.
        if (!address.isEmpty() && !m_entries.contains(address) && m_entries.size() < MaxEntries)
            m_entries.append(address);
    }
}

void AddressHistory::add(const QString& address)
{
    const QUrl url(address);
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return;
    // Removing before prepending keeps each address once, at the front.
    m_entries.removeAll(address);
    m_entries.prepend(address);
    while (m_entries.size() > MaxEntries)
        m_entries.removeLast();
    save();
}

void AddressHistory::save() const
{
    QSaveFile file(historyPath());
    if (file.open(QIODevice::WriteOnly)) {
        // Flushed first: commit() would rename a file whose last write failed (a full disk).
        if (file.write((m_entries.join(u'\n') + u'\n').toUtf8()) >= 0 && file.flush())
            file.commit();
    }
}
