#pragma once
#include <QString>

namespace platform {

// Turns a path written with "\" (as the system composes them: DataPath +
// "\Reports\" + ...) into a native path. Existing components are matched
// without regard to case, as Windows does; the rest is kept as written.
QString NativePath(const QString& path);

// Joins pieces with "\" the way the system writes paths, then makes it native.
QString JoinPath(std::initializer_list<QString> pieces);

// The last component, the folder part, the base name and the extension of a
// path written with either separator.
QString FileNameOf(const QString& path);
QString ParentFolderOf(const QString& path);
QString BaseNameOf(const QString& path);
QString ExtensionOf(const QString& path);

bool FileExists(const QString& path);
bool FolderExists(const QString& path);

// A name that may become one file or folder name inside the data tree: not
// empty, not "." or "..", no separator, no NUL.
bool IsSafeName(const QString& name);

}  // namespace platform
