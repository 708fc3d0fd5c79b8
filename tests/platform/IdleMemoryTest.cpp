// Memory an idle program gives back: pages of a file mapping that were read once leave the
// process, and the mapping still reads the same bytes afterwards.
#include "platform/IdleMemory.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryFile>

namespace {

// Resident kB of the mapping that starts at `address`, from /proc/self/smaps.
qint64 residentKb(const uchar* address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray start = QByteArray::number(reinterpret_cast<quintptr>(address), 16) + '-';
    bool inside = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        if (line.startsWith(start))
            inside = true;
        else if (inside && line.startsWith("Rss:"))
            return line.mid(4).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

TEST(IdleMemoryTest, PagesReadOnceLeaveTheProcessAndComeBackOnUse)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    QByteArray bytes(16 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i / 4096 % 250 + 1);
    ASSERT_EQ(file.write(bytes), bytes.size());
    ASSERT_TRUE(file.flush());
    uchar* map = file.map(0, bytes.size(), QFileDevice::MapPrivateOption);
    ASSERT_NE(map, nullptr);
    long sum = 0;
    for (qsizetype i = 0; i < bytes.size(); i += 4096)
        sum += *static_cast<volatile uchar*>(map + i); // each read must happen
    const qint64 before = residentKb(map);
    ASSERT_GT(before, 12 * 1024) << "the pages were read";

    if (IdleMemory::GiveBack() == 0)
        GTEST_SKIP() << "this kernel pages nothing out";
    const qint64 after = residentKb(map);
    EXPECT_LT(after, before / 4) << "before " << before << " kB, after " << after << " kB";
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(map), bytes.size()), bytes);
    EXPECT_GT(sum, 0);
}

} // namespace
