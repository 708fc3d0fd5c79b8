/*
 * Tests the error log that LogLine appends to between ErrorLog::Open and ErrorLog::Close. The
 * tests cover the line format and appending to an existing file from several threads at once. They
 * also cover losing lines where the file cannot be made, and rotating to one old copy past
 * MaxBytes. The last test checks that the log follows its path when the open file has been
 * renamed. Open and Close are shared state, so each test closes the log before it ends.
 */
#include "base/ErrorLog.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <thread>
#include <vector>

TEST(ErrorLog, LineFormat)
{
    const QDateTime when(QDate(2026, 3, 7), QTime(9, 5, 3));
    // An empty text still gets the stamp, the blank after it, and the CRLF.
    EXPECT_EQ(ErrorLog::FormatLine("DOWNLOAD ERROR", when), "[03/07/2026 09:05:03] DOWNLOAD ERROR\r\n");
    EXPECT_EQ(ErrorLog::FormatLine("", QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))),
              "[12/31/2026 23:59:59] \r\n");
}

TEST(ErrorLog, AppendsAcrossOpensAndThreads)
{
    TestDataFolder data;
    // A line from an earlier run must survive, so Open has to append rather than truncate.
    data.writeFile("error.log", "[01/01/2026 00:00:00] earlier run\r\n");
    ErrorLog::Open(data.path() + "error.log");
    LogLine("DOWNLOAD ERROR");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i)
                LogLine(QStringLiteral("thread %1 line %2").arg(t).arg(i));
        });
    for (auto& thread : threads)
        thread.join();
    ErrorLog::Close();

    const QStringList lines = QString::fromUtf8(data.readFile("error.log")).split("\r\n", Qt::SkipEmptyParts);
    // One line from the earlier run, one DOWNLOAD ERROR, and 4 threads times 50 lines. Interleaved
    // partial lines would break either this count or the shape check below.
    ASSERT_EQ(lines.size(), 1 + 1 + 200);
    EXPECT_EQ(lines.first(), "[01/01/2026 00:00:00] earlier run"); // never truncated
    const QRegularExpression shape(
        R"(^\[\d\d/\d\d/\d{4} \d\d:\d\d:\d\d\] (DOWNLOAD ERROR|thread \d line \d+)$)");
    // The order of lines across threads is not fixed, so only each line's shape is checked.
    for (int i = 1; i < lines.size(); ++i)
        EXPECT_TRUE(shape.match(lines[i]).hasMatch()) << lines[i].toStdString();
}

TEST(ErrorLog, UnwritablePlaceDropsLinesSilently)
{
    TestDataFolder data;
    ErrorLog::Open(data.path() + "no/such/folder/error.log");
    LogLine("lost");
    ErrorLog::Close();
    // After Close no log is open, so this line goes nowhere.
    LogLine("also lost: no log open");
    // Neither the missing folder nor a log somewhere else was made.
    EXPECT_FALSE(QFileInfo::exists(data.path() + "no"));
    EXPECT_EQ(QDir(data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
}

// An always-on program whose service is down logs every few minutes: past 1 MiB the log becomes
// error.log.1 (one old copy, replaced each time) and a new one starts, so the two stay bounded.
TEST(ErrorLog, RotatesAtOneMebibyteKeepingOneOldCopy)
{
    TestDataFolder data;
    const QString log = data.path() + "error.log";
    ErrorLog::Open(log);
    const QString text = QString(200, u'x');
    const qint64 lineSize = ErrorLog::FormatLine(text, QDateTime::currentDateTime()).size();
    // perFile is how many fixed-size lines fit in MaxBytes. The stamp is 22 characters and CRLF
    // adds 2, so a line is 22 + 200 + 2 = 224 bytes. With 1 MiB that gives 1048576 / 224 = 4681
    // lines.
    const int perFile = int(ErrorLog::MaxBytes / lineSize);
    for (int i = 0; i < perFile + 10; ++i)
        LogLine(text);
    EXPECT_TRUE(QFileInfo::exists(ErrorLog::OldFileName(log)));
    // Rotation happens before a line would cross MaxBytes: the old copy holds exactly perFile
    // lines and the new log the remaining 10.
    EXPECT_EQ(QFileInfo(ErrorLog::OldFileName(log)).size(), perFile * lineSize);
    EXPECT_EQ(QFileInfo(log).size(), 10 * lineSize);

    // Later rotations replace the old copy.
    for (int i = 0; i < 3 * perFile; ++i)
        LogLine(QStringLiteral("second %1 ").arg(i, 5, 10, QLatin1Char('0')) + QString(186, u'y'));
    LogLine("last");
    ErrorLog::Close();
    EXPECT_LE(QFileInfo(ErrorLog::OldFileName(log)).size(), ErrorLog::MaxBytes);
    EXPECT_TRUE(data.readFile("error.log.1").contains("] second "));
    // After about three more files' worth of lines, no x line may remain in the old copy, which
    // shows each rotation replaces it.
    EXPECT_FALSE(data.readFile("error.log.1").contains("xxxx"));
    EXPECT_TRUE(data.readFile("error.log").endsWith("] last\r\n"));
    // Only these two files exist, so rotation never keeps a second old copy.
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files), QStringList({"error.log", "error.log.1"}));
}

// Another copy of the program moved the log meanwhile: lines go to the new file, not the old copy.
TEST(ErrorLog, FollowsALogAnotherCopyMoved)
{
    TestDataFolder data;
    const QString log = data.path() + "error.log";
    ErrorLog::Open(log);
    LogLine("before");
    // The rename acts as another process's rotation: the file the log had open now sits under the
    // old name.
    ASSERT_TRUE(QFile::rename(log, ErrorLog::OldFileName(log)));
    LogLine("after");
    ErrorLog::Close();
    EXPECT_TRUE(data.readFile("error.log.1").endsWith("] before\r\n"));
    EXPECT_TRUE(data.readFile("error.log").endsWith("] after\r\n"));
    EXPECT_FALSE(data.readFile("error.log").contains("before"));
}
