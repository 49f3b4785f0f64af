#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// A client's List.txt: one line per saved form in the ANSI code page, ended by
// CR LF (a lone CR or LF ends a line too; a last line without an end counts),
// three fields separated by commas and not quoted: category, form name, save
// date. Further pieces of a line are not shown.
struct SavedFormsLine {
    QByteArray bytes;    // the line as read, without its end
    QStringList fields;  // always three; missing pieces are empty
};

QList<SavedFormsLine> ReadSavedFormsIndex(const QByteArray& bytes);

// The index made of lines kept as they were read, each ended by CR LF.
QByteArray WriteSavedFormsIndex(const QList<QByteArray>& lines);

// The file name, inside the client's `folder`, of the document a line names:
// its form name with ".qor", found as opening finds it (in another case of
// letters when the exact name is missing). A line of more than three pieces,
// written by earlier versions for a name holding a comma, names the document
// of the pieces between the category and the last when that one exists.
// Empty when the name cannot be a file name in the folder.
QString DocumentOfLine(const SavedFormsLine& line, const QString& folder);

// The line with its last piece, the save date, replaced by `date` (a line of
// two pieces gets the date added).
QByteArray RedatedLine(const QByteArray& line, const QString& date);

}  // namespace platform
