#pragma once
#include "platform/db/Recordset.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The reminder-pad table TblYavPAD: one rich-text note per client code and
// program (the executable name). The table has no key: for a client and a
// program the first row the server gives is the note. Throws DbError.
namespace reminders {

// The note of the first row for the client and program, as stored.
std::optional<QByteArray> ReadNote(const QString& clientCode, const QString& program);
// True when the table holds no row at all.
bool NoNotesAtAll();
// Deletes every row of the client and program.
void DeleteNotes(const QString& clientCode, const QString& program);
// Replaces the note of the first row of the client and program, or adds a row
// when there is none. One statement either way: the note is stored whole or not at all.
void StoreNote(const QString& clientCode, const QString& program, const QByteArray& note);

// Every note of the program with its client's decoded name, in the server's
// order: columns vNote, S.No (empty), Name, Reminder (empty).
platform::db::Recordset ReminderReport(const QString& program);
// A note's rich text as the column holds it.
QByteArray NoteBytes(const QString& column);

}  // namespace reminders
