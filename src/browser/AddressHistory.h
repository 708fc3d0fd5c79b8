#pragma once

#include <QStringList>

// Addresses typed into or visited by the browser page, newest first, kept in
// DataFolder() + "browserhistory.txt" (one address a line, at most MaxEntries).
class AddressHistory
{
public:
    static constexpr int MaxEntries = 100;

    AddressHistory();
    const QStringList& entries() const { return m_entries; }
    // Moves the address to the front; web addresses only. Saved at once.
    void add(const QString& address);

private:
    void save() const;
    QStringList m_entries;
};
