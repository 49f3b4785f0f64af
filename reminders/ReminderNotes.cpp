#include "reminders/ReminderNotes.h"

#include "shell/ClientFields.h"
#include "shell/Globals.h"

namespace reminders {
namespace {

// Notes are the RTF the pad writes, plain ASCII; older notes may carry
// code-page characters, kept one byte per character.
QString toColumn(const QByteArray& note) { return QString::fromLatin1(note); }

}  // namespace

QByteArray NoteBytes(const QString& column) { return column.toLatin1(); }

std::optional<QByteArray> ReadNote(const QString& clientCode, const QString& program)
{
    auto rs = shell::ObjConnection().execute(
        QStringLiteral("select vNote from TblYavPAD where cCodeNo=? and cPrjName=?"), {clientCode, program});
    if (rs.eof()) return std::nullopt;
    return NoteBytes(rs.field(0).text());
}

bool NoNotesAtAll()
{
    return shell::ObjConnection().execute(QStringLiteral("select cCodeNo from TblYavPAD limit 1")).eof();
}

void DeleteNotes(const QString& clientCode, const QString& program)
{
    shell::ObjConnection().execute(QStringLiteral("delete from TblYavPAD where cCodeNo=? and cPrjName=?"),
                            {clientCode, program});
}

void StoreNote(const QString& clientCode, const QString& program, const QByteArray& note)
{
    auto& db = shell::ObjConnection();
    auto rs = db.execute(QStringLiteral("select vNote from TblYavPAD where cCodeNo=? and cPrjName=? limit 1"),
                         {clientCode, program});
    if (rs.eof()) {
        db.execute(QStringLiteral("insert into TblYavPAD(cCodeNo,vNote,cPrjName) values(?,?,?)"),
                   {clientCode, toColumn(note), program});
        return;
    }
    // Without a key the first row is found again by its old content; the
    // first matching row in the table's order is that row itself.
    db.execute(QStringLiteral("update TblYavPAD set vNote=? where cCodeNo=? and cPrjName=? and vNote=? limit 1"),
               {toColumn(note), clientCode, program, rs.field(0).text()});
}

platform::db::Recordset ReminderReport(const QString& program)
{
    QString first = QStringLiteral("LS.cName"), middle = QStringLiteral("LS.cMidName"),
            last = QStringLiteral("LS.cLastName");
    const QString name = shell::DecodeClientColumns(first, QStringLiteral("False"), 0) + QStringLiteral(", ") +
                         shell::DecodeClientColumns(middle, QStringLiteral("False"), 0) + QStringLiteral(", ") +
                         shell::DecodeClientColumns(last, QStringLiteral("False"), 0);
    return shell::ObjConnection().execute(QStringLiteral("select vNote,'' as `S.No`,concat_ws(' ',") + name +
                                       QStringLiteral(")Name,'' as `Reminder` from TblYavPAD ZP left join listemp LS "
                                                      "on ZP.cCodeNo=LS.cCodeNo where ZP.cPrjName=?"),
                                   {program});
}

}  // namespace reminders
