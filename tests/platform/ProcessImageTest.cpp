// The processes a previous image of the program left: found with their start times, ended
// and waited for when they still are the recorded browser engine helpers below this process,
// left alone when the pid is another's, another program's or a process this one did not start.
#include "platform/ProcessImage.h"

#include "support/Wait.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// `sleep` under the name of the browser engine's helper, which is all that names a helper.
class FakeHelper
{
public:
    FakeHelper()
    {
        m_path = m_dir.filePath(QStringLiteral("QtWebEngineProcess"));
        const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
        if (!sleep.isEmpty() && QFile::copy(sleep, m_path))
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

void execSleeper(const QString& program)
{
    const QByteArray path = QFile::encodeName(program);
    execl(path.constData(), path.constData(), "300", static_cast<char*>(nullptr));
    _exit(127);
}

// A child that sleeps until signalled (fork + exec, as the browser engine starts its helpers).
qint64 startSleeper(const QString& program)
{
    const pid_t pid = fork();
    if (pid == 0)
        execSleeper(program);
    return pid;
}

// A child `sleep` whose own child runs `program`: a grandchild of this process.
qint64 startGrandchild(const QString& program, qint64* parent)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return 0;
    *parent = fork();
    if (*parent == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0)
            execSleeper(program);
        const qint64 id = grandchild;
        (void)!write(pipeFds[1], &id, sizeof id);
        execlp("sleep", "sleep", "300", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    qint64 id = 0;
    (void)!read(pipeFds[0], &id, sizeof id);
    close(pipeFds[0]);
    return id;
}

bool gone(qint64 pid)
{
    return !QFile::exists(QStringLiteral("/proc/%1").arg(pid)); // not even a zombie
}

bool endedOrZombie(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1) == "Z";
}

void endChild(qint64 pid)
{
    kill(static_cast<pid_t>(pid), SIGKILL);
    waitpid(static_cast<pid_t>(pid), nullptr, 0);
}

TEST(ProcessImageTest, LeftoversAreEndedAndWaitedForOnlyWhileTheyAreTheRecordedProcesses)
{
    const FakeHelper helper;
    const qint64 recorded = startSleeper(helper.path());
    const qint64 other = startSleeper(helper.path());
    auto described = [](qint64 pid) { return ProcessImage::Describe(pid); };
    ASSERT_TRUE(
        WaitUntil([&] { return described(recorded).program == QLatin1String("QtWebEngineProcess"); }, 5000));
    ASSERT_TRUE(
        WaitUntil([&] { return described(other).program == QLatin1String("QtWebEngineProcess"); }, 5000));
    const ProcessImage::Child sleeper = described(recorded);
    EXPECT_GT(sleeper.started, 0);
    EXPECT_GE(ProcessImage::EngineProcessCount(ProcessImage::Children()), 2);
    const QList<ProcessImage::Child> below = ProcessImage::Descendants();
    EXPECT_TRUE(std::any_of(below.begin(), below.end(), [&](const ProcessImage::Child& c) {
        return c.pid == sleeper.pid && c.started == sleeper.started;
    }));

    // The second pid as if it had been taken by a process started later.
    ProcessImage::Child reused = described(other);
    reused.started += 1;
    ProcessImage::EndLeftovers({sleeper, reused});
    EXPECT_TRUE(WaitUntil([&] { return gone(recorded); }, 5000)) << "ended and waited for";
    Pump(300);
    EXPECT_FALSE(gone(other)) << "a process that is not the recorded one was signalled";

    endChild(other);
}

// The list of leftovers comes from a file in the data folder: whatever it names, only the
// engine's helpers that this process started (or their helpers started) are ended.
TEST(ProcessImageTest, OnlyTheEnginesHelpersBelowThisProcessAreEnded)
{
    const FakeHelper helper;
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    qint64 grandchildParent = 0;
    qint64 detached = 0;
    ASSERT_TRUE(QProcess::startDetached(helper.path(), {QStringLiteral("300")}, QString(), &detached));

    struct Case
    {
        const char* name;
        qint64 pid;
        bool ended;
    };
    const Case cases[] = {
        {.name = "the engine's helper, a child", .pid = startSleeper(helper.path()), .ended = true},
        {.name = "the engine's helper, a grandchild",
         .pid = startGrandchild(helper.path(), &grandchildParent),
         .ended = true},
        {.name = "an unrelated child", .pid = startSleeper(sleep), .ended = false},
        {.name = "a helper this process did not start", .pid = detached, .ended = false},
    };
    QList<ProcessImage::Child> leftovers;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.pid, 0);
        // Until the exec: the child runs this test program for a moment.
        ASSERT_TRUE(WaitUntil(
            [&] {
                const QString program = ProcessImage::Describe(c.pid).program;
                return program == QLatin1String("QtWebEngineProcess") || program == QLatin1String("sleep");
            },
            5000));
        leftovers.append(ProcessImage::Describe(c.pid));
    }

    ProcessImage::EndLeftovers(leftovers);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ended) {
            EXPECT_TRUE(WaitUntil([&] { return endedOrZombie(c.pid); }, 5000));
        }
    }
    Pump(300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.ended) {
            EXPECT_FALSE(endedOrZombie(c.pid)) << "signalled";
        }
    }

    for (const Case& c : cases) {
        if (!c.ended) // the others are reaped already: their pids may be another's now
            endChild(c.pid);
    }
    endChild(grandchildParent);
}

} // namespace
