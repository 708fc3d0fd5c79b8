#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh, empty data folder for one test; the previous one is restored afterwards.
class TestDataFolder
{
public:
    TestDataFolder();
    ~TestDataFolder();
    // DataFolder() while this object lives, ending with "/".
    QString path() const;
    // Writes a file below the data folder (folders are created); returns its full path.
    QString writeFile(const QString& relativePath, const QByteArray& content) const;
    QByteArray readFile(const QString& relativePath) const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// Path of a file in tests/data (expected outputs and test-only helpers).
QString TestDataPath(const QString& relativePath);
// Path of a file in tests/fixtures.
QString FixturePath(const QString& relativePath);
QByteArray ReadFixture(const QString& relativePath);
