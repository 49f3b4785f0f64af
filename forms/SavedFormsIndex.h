#pragma once
#include <QByteArray>
#include <QList>
#include <QStringList>

namespace forms {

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

}  // namespace forms
