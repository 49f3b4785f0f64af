#pragma once
#include <QByteArray>
#include <QString>

namespace circulars {

// The character set an index file is written in, by the server's name for it:
// "utf8mb4" when the bytes are valid UTF-8 (plain ASCII included), else
// "latin1", which is the server's name for the ANSI code page (Windows-1252)
// that older index files use. The bulk load names it, so the rows do not
// depend on the server's or the database's default.
QString IndexFileCharacterSet(const QByteArray& bytes);
// The same for a file; "utf8mb4" when it cannot be read (the load then fails on its own).
QString IndexFileCharacterSetOf(const QString& path);

}  // namespace circulars
