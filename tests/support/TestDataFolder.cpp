/*
 * Points the application's data folder at a fresh temporary folder for this object's lifetime and
 * puts the previous value back afterwards. The file helpers resolve paths against the current
 * DataFolder(). The free functions build paths under the build-time data and fixture folders.
 */
#include "support/TestDataFolder.h"

#include "base/AppGlobals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TestDataFolder::TestDataFolder() : m_previous(AppGlobals::DataFolder())
{
    // The trailing slash lets callers append relative paths directly, as writeFile() and
    // readFile() do.
    AppGlobals::SetDataFolder(m_dir.path() + QStringLiteral("/Nimbora/"));
}

TestDataFolder::~TestDataFolder()
{
    AppGlobals::SetDataFolder(m_previous);
}

QString TestDataFolder::path() const
{
    return AppGlobals::DataFolder();
}

QString TestDataFolder::writeFile(const QString& relativePath, const QByteArray& content) const
{
    const QString full = path() + relativePath;
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return full;
}

QByteArray TestDataFolder::readFile(const QString& relativePath) const
{
    QFile f(path() + relativePath);
    // A missing or unreadable file yields an empty array rather than an error.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString TestDataPath(const QString& relativePath)
{
    return QStringLiteral(NIMBORA_TEST_DATA_DIR "/") + relativePath;
}

QString FixturePath(const QString& relativePath)
{
    return QStringLiteral(NIMBORA_FIXTURES_DIR "/") + relativePath;
}

QByteArray ReadFixture(const QString& relativePath)
{
    QFile f(FixturePath(relativePath));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
