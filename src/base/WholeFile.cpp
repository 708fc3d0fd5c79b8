#include "base/WholeFile.h"

#include <QSaveFile>

namespace WholeFile {

bool Write(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    // Flushed before the commit: commit() would rename a file whose last write failed (a full
    // disk), and the old content would be lost for an empty or cut one.
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() && file.commit();
    if (!written && error)
        *error = file.errorString();
    return written;
}

} // namespace WholeFile
