#pragma once
#include <QString>

namespace platform {

// The file version of a Windows program file, read from its version resource
// as "major.minor.build.revision"; an empty text when the file has none.
QString FileVersion(const QString& path);

}  // namespace platform
