#include "base/ErrorLog.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <sys/stat.h>

namespace {

QMutex g_lock;
QFile g_file;

// Whether the open file is still the one the name shows: another copy of the program (the GUI
// beside a nimbora-cli run) may have moved it to the old copy meanwhile.
bool openFileIsCurrent()
{
    struct stat open = {};
    struct stat named = {};
    return fstat(g_file.handle(), &open) == 0 &&
           stat(QFile::encodeName(g_file.fileName()).constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// Makes room for `bytes` more: a file that would grow past MaxBytes becomes the old copy and a
// new one is started. Called with the lock held and the file open.
void rotateFor(qint64 bytes)
{
    if (!openFileIsCurrent()) {
        g_file.close();
        (void)g_file.open(QIODevice::WriteOnly | QIODevice::Append);
    }
    if (!g_file.isOpen() || g_file.size() == 0 || g_file.size() + bytes <= ErrorLog::MaxBytes)
        return;
    const QString name = g_file.fileName();
    const QString old = ErrorLog::OldFileName(name);
    g_file.close();
    QFile::remove(old);
    if (!QFile::rename(name, old))
        QFile::resize(name, 0); // the old copy cannot be made: start over rather than grow
    (void)g_file.open(QIODevice::WriteOnly | QIODevice::Append);
}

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

QString OldFileName(const QString& fileName)
{
    return fileName + QStringLiteral(".1");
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
    rotateFor(line.size());
    if (g_file.isOpen() && g_file.write(line) == line.size())
        g_file.flush();
}
