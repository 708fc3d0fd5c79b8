// The processes a previous image of the program left: found with their start times, ended
// and waited for when they still are the recorded ones, left alone when the pid is another's.
#include "platform/ProcessImage.h"

#include "support/Wait.h"

#include <csignal>
#include <gtest/gtest.h>
#include <QFile>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A child that sleeps until signalled (fork + exec, as the browser engine starts its helpers).
qint64 startSleeper()
{
    const pid_t pid = fork();
    if (pid == 0) {
        execlp("sleep", "sleep", "300", static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

ProcessImage::Child find(qint64 pid)
{
    for (const ProcessImage::Child& c : ProcessImage::Descendants())
        if (c.pid == pid)
            return c;
    return {};
}

bool gone(qint64 pid)
{
    return !QFile::exists(QStringLiteral("/proc/%1").arg(pid)); // not even a zombie
}

TEST(ProcessImageTest, LeftoversAreEndedAndWaitedForOnlyWhileTheyAreTheRecordedProcesses)
{
    const qint64 recorded = startSleeper();
    const qint64 other = startSleeper();
    ASSERT_TRUE(WaitUntil([&] { return find(recorded).program == QLatin1String("sleep"); }, 5000));
    ASSERT_TRUE(WaitUntil([&] { return find(other).program == QLatin1String("sleep"); }, 5000));
    const ProcessImage::Child sleeper = find(recorded);
    EXPECT_GT(sleeper.started, 0);
    EXPECT_EQ(ProcessImage::EngineProcessCount(ProcessImage::Children()), 0);

    // The second pid as if it had been taken by a process started later.
    ProcessImage::Child reused = find(other);
    reused.started += 1;
    ProcessImage::EndLeftovers({sleeper, reused});
    EXPECT_TRUE(WaitUntil([&] { return gone(recorded); }, 5000)) << "ended and waited for";
    Pump(300);
    EXPECT_FALSE(gone(other)) << "a process that is not the recorded one was signalled";

    kill(static_cast<pid_t>(other), SIGKILL);
    waitpid(static_cast<pid_t>(other), nullptr, 0);
}

} // namespace
