#pragma once

#include <QByteArray>
#include <QString>

// Files the program replaces in one piece: readers see the old content or the new one, never a
// mix or an empty file, also when the disk fills up or the process is killed half-way.
namespace WholeFile {

// Writes `bytes` to a temporary file beside `path` and renames it over `path`. False (with the
// reason in `error`) when any step failed; `path` then keeps what it held.
bool Write(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace WholeFile
