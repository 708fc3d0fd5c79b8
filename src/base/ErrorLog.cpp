#include "base/ErrorLog.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex g_lock;
QFile g_file;

} // namespace

namespace ErrorLog {

void Open(const QString& fileName)
{
    QMutexLocker locker(&g_lock);
    if (g_file.isOpen())
        g_file.close();
    g_file.setFileName(fileName);
    // Failure is silent: LogLine then drops its lines.
    (void)g_file.open(QIODevice::WriteOnly | QIODevice::Append);
}

void Close()
{
    QMutexLocker locker(&g_lock);
    g_file.close();
}

QString FileName()
{
    QMutexLocker locker(&g_lock);
    return g_file.fileName();
}

QString FormatLine(const QString& text, const QDateTime& when)
{
    return u'[' + when.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")) + QLatin1String("] ") + text +
           QLatin1String("\r\n");
}

} // namespace ErrorLog

void LogLine(const QString& text)
{
    const QByteArray line = ErrorLog::FormatLine(text, QDateTime::currentDateTime()).toUtf8();
    QMutexLocker locker(&g_lock);
    if (!g_file.isOpen())
        return;
    if (g_file.write(line) == line.size())
        g_file.flush();
}
