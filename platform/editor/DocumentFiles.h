#pragma once
#include <QByteArray>
#include <QString>
#include <QTextDocument>
#include <memory>

namespace platform {

// Reads a file the editor can show as a new document: RTF by its content (".qor",
// ".rtf", or anything else that is RTF), Word ".doc" through LibreOffice's
// headless conversion when it is installed, else catdoc's text, and plain
// text (UTF-16 by its byte-order mark, UTF-8 when valid, else the ANSI code
// page). Throws platform::Error when the file cannot be read.
std::unique_ptr<QTextDocument> LoadDocumentFile(const QString& path);

}  // namespace platform
