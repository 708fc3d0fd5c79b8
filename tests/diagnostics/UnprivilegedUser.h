#pragma once

#include <QString>
#include <QTemporaryDir>

// Two folders for writability tests, reachable by every user: one anybody may write to, one
// nobody may (mode 0555).
class ReadOnlyFolders
{
public:
    ReadOnlyFolders();
    ~ReadOnlyFolders();
    QString writable() const;
    QString readOnly() const;

private:
    QTemporaryDir m_dir;
};

// While it lives, this process acts as the user "nobody" when it runs as root, so that the
// permission bits of a read-only folder really stop writes (root passes them). The effective ids
// change only; the real ones stay root, so the destructor can switch back. For a normal user it
// does nothing.
class UnprivilegedUser
{
public:
    UnprivilegedUser();
    ~UnprivilegedUser();
    UnprivilegedUser(const UnprivilegedUser&) = delete;
    UnprivilegedUser& operator=(const UnprivilegedUser&) = delete;

private:
    bool m_switched = false;
};
