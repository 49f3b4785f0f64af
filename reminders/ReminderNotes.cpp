#include "reminders/ReminderNotes.h"

#include "shell/Globals.h"

namespace reminders {
namespace {

// Notes are the RTF the pad writes, plain ASCII; older notes may carry
// code-page characters, kept one byte per character.
QString toColumn(const QByteArray& note) { return QString::fromLatin1(note); }
QByteArray fromColumn(const QString& text) { return text.toLatin1(); }

}  // namespace

std::optional<QByteArray> ReadNote(const QString& clientCode, const QString& program)
{
    auto rs = ObjConnection().execute(
        QStringLiteral("select vNote from TblYavPAD where cCodeNo=? and cPrjName=?"), {clientCode, program});
    if (rs.eof()) return std::nullopt;
    return fromColumn(rs.field(0).text());
}

bool NoNotesAtAll()
{
    return ObjConnection().execute(QStringLiteral("select cCodeNo from TblYavPAD limit 1")).eof();
}

void DeleteNotes(const QString& clientCode, const QString& program)
{
    ObjConnection().execute(QStringLiteral("delete from TblYavPAD where cCodeNo=? and cPrjName=?"),
                            {clientCode, program});
}

void StoreNote(const QString& clientCode, const QString& program, const QByteArray& note)
{
    auto& db = ObjConnection();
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

}  // namespace reminders
