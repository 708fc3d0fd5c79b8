#pragma once

#include <memory>
#include <QString>
#include <QTemporaryDir>

// A temporary folder that plug-ins may be loaded from: every folder above it belongs to the user
// or root and nobody else may write to it (see platform/TrustedFile). The system's temporary
// folder (/tmp, writable by everyone) is no such place, so it is made below the test program's
// own folder in the build tree, or below the home folder when the build tree is not trusted.
class TrustedTempDir
{
public:
    TrustedTempDir();
    // False with problem() when neither place may be trusted.
    bool isValid() const { return m_dir && m_dir->isValid(); }
    QString problem() const { return m_problem; }
    QString path() const;
    QString filePath(const QString& name) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_problem;
};
