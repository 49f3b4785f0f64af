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

// The text LoadDocumentFile gives a file of these bytes (other than a Word
// document), without building a document: RTF through the reader's text pass,
// each paragraph ending in QChar::ParagraphSeparator; plain text with its line
// breaks as "\n". False when the editor would refuse the bytes.
bool DocumentFileText(const QByteArray& bytes, QString& text);

}  // namespace platform
