#pragma once

#include <QString>

// A file that may run as code of this program, opened once and judged the way ssh judges its
// keys: every folder on the way to it, from "/" down, belongs to the user running the program
// (or to root) and neither group nor others may write to it, so nobody else can change what the
// name leads to; the file itself is a regular file of the user or root that nobody else may
// write to. A folder on the way may be a link (only a trusted folder can hold it, and where it
// leads is judged the same way); the file itself may not. What was judged is the open
// descriptor, and it is what gets loaded (libraryPath()), never the name again.
class TrustedFile
{
public:
    // Walks `path` (relative to the working folder when not absolute) and opens the file.
    static TrustedFile Open(const QString& path);
    // Empty when `folder` and every folder above it may be trusted, else why not.
    static QString FolderProblem(const QString& folder);

    TrustedFile(TrustedFile&& other) noexcept;
    TrustedFile& operator=(TrustedFile&& other) noexcept;
    TrustedFile(const TrustedFile&) = delete;
    TrustedFile& operator=(const TrustedFile&) = delete;
    ~TrustedFile();

    bool isTrusted() const { return m_fd >= 0; }
    // Why the file may not be trusted ("group or others may write to /tmp"); empty when it may.
    QString problem() const { return m_problem; }
    // The file's real path as found on the walk (for messages).
    QString realPath() const { return m_realPath; }
    // A name under which the dynamic loader opens this very descriptor ("/proc/self/fd/N"),
    // never given out before in this process: under a name it knows, the loader would hand back
    // the library loaded earlier instead of opening the file. Empty when none is left.
    QString libraryPath();

private:
    TrustedFile() = default;

    int m_fd = -1;
    QString m_problem;
    QString m_realPath;
};
