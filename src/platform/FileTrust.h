#pragma once

#include <QString>

// Whether a file may be trusted to run as code of this program, judged the way ssh judges its
// keys: the file and the folder that holds it belong to the user running the program (or to
// root) and neither group nor others may write to them. Links are followed to the real file.
namespace FileTrust {

// Empty when the file may be trusted, else why not ("group or others may write to ...").
QString UntrustedReason(const QString& path);

} // namespace FileTrust
