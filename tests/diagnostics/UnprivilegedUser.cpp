/*
 * Sets up the two folders of ReadOnlyFolders with their modes, and for UnprivilegedUser switches
 * the effective group and user ids to nobody when the process runs as root, then back again.
 */
#include "UnprivilegedUser.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

const QFile::Permissions kEveryoneReads = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

} // namespace

ReadOnlyFolders::ReadOnlyFolders()
{
    QDir(m_dir.path()).mkdir(QStringLiteral("open"));
    QDir(m_dir.path()).mkdir(QStringLiteral("locked"));
    // The parent is writable only by its owner; everyone can enter it.
    QFile::setPermissions(m_dir.path(), kEveryoneReads | QFile::WriteOwner);
    QFile::setPermissions(writable(),
                          kEveryoneReads | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
    QFile::setPermissions(readOnly(), kEveryoneReads);
}

ReadOnlyFolders::~ReadOnlyFolders()
{
    // Owner write is given back so QTemporaryDir can remove the folder.
    QFile::setPermissions(readOnly(), kEveryoneReads | QFile::WriteOwner);
}

QString ReadOnlyFolders::writable() const
{
    return m_dir.path() + QStringLiteral("/open");
}

QString ReadOnlyFolders::readOnly() const
{
    return m_dir.path() + QStringLiteral("/locked");
}

UnprivilegedUser::UnprivilegedUser()
{
    if (geteuid() != 0)
        return;
    // The group first: without root the group can no longer be changed.
    m_switched = setegid(kNoGroup) == 0 && seteuid(kNobody) == 0;
    EXPECT_TRUE(m_switched) << "could not act as nobody";
}

UnprivilegedUser::~UnprivilegedUser()
{
    if (!m_switched)
        return;
    // The user goes back to root first, because only root may then change the group back.
    EXPECT_EQ(seteuid(0), 0);
    EXPECT_EQ(setegid(0), 0);
}
