#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

// Replaces the whole content of path with bytes through a temporary file in the
// same folder and a rename (creating the folder when missing): on any failure
// the earlier file stays as it was and platform::Error is thrown whose
// description names the file and the reason.
void WriteFileWhole(const QString& path, const QByteArray& bytes);

// The same for a path the user chose (a save box): its folder must exist
// already; a missing one is reported, not made.
void WriteChosenFile(const QString& path, const QByteArray& bytes);

// Writes a new file at path through a temporary file in the same folder and a
// rename that never replaces: false, with nothing written, when the folder
// already holds a file of that name (another copy of the program made it
// meanwhile). Throws platform::Error as WriteFileWhole on any other failure.
bool CreateFileWhole(const QString& path, const QByteArray& bytes);

// Test seam: called with the path once the new content is complete in its
// temporary file (stage 0) and once it has replaced the file (stage 1).
using FileWriteHook = void (*)(const QString& path, int stage);
void SetFileWriteHook(FileWriteHook hook);

}  // namespace platform
