#pragma once

#include "platform/CommandRunner.h"

// ICommandRunner on QProcess. A run that takes longer than the time-out is killed and counts
// as failed: a hung desktop tool must not freeze the program.
class ProcessCommandRunner : public ICommandRunner
{
public:
    explicit ProcessCommandRunner(int timeoutMs = 10000) : m_timeoutMs(timeoutMs) {}

    bool has(const QString& program) const override;
    CommandResult run(const QString& program, const QStringList& arguments) override;
    qint64 startDetached(const QString& program, const QStringList& arguments) override;
    void stopDetached(qint64 processId) override;

private:
    int m_timeoutMs;
};
