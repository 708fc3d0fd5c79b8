/*
 * Tries the program's folder and then the home folder, and keeps the first that passes
 * TrustedFile's check and yields a valid temporary folder. The reasons each candidate failed
 * collect in m_problem.
 */
#include "support/TrustedTempDir.h"

#include "platform/TrustedFile.h"

#include <QCoreApplication>
#include <QDir>

TrustedTempDir::TrustedTempDir()
{
    for (const QString& base : {QCoreApplication::applicationDirPath(), QDir::homePath()}) {
        const QString problem = TrustedFile::FolderProblem(base);
        if (!problem.isEmpty()) {
            m_problem += (m_problem.isEmpty() ? QString() : QStringLiteral("; ")) + problem;
            continue;
        }
        // QTemporaryDir makes the folder with mode 0700.
        m_dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/trusted-tmp-XXXXXX"));
        if (m_dir->isValid())
            return;
        // A failed creation replaces the reasons collected so far with this error.
        m_problem = m_dir->errorString();
    }
}

QString TrustedTempDir::path() const
{
    return m_dir ? m_dir->path() : QString();
}

QString TrustedTempDir::filePath(const QString& name) const
{
    return m_dir ? m_dir->filePath(name) : QString();
}
