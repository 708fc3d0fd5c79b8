#pragma once

#include <functional>
#include <QProcess>
#include <QString>
#include <QStringList>

// Handles events until the condition holds or timeoutMs pass; returns the condition.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 8000);
// Handles events for ms milliseconds.
void Pump(int ms);
// Runs `process` (its environment set by the caller) to its end while handling events, so that
// servers of the test go on answering; killed after timeoutMs. Its standard output, trimmed.
QString RunPumping(QProcess& process, const QString& program, const QStringList& arguments, int timeoutMs);
