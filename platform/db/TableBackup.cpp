#include "platform/db/TableBackup.h"

#include "platform/os/Paths.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

namespace platform::db {
namespace {

const QString kDefinitionExt = QStringLiteral(".frm");
const QString kRowsExt = QStringLiteral(".dat");
const QString kNull = QStringLiteral("\\N");

// Types whose stored bytes are written as they are; every other type travels
// as its text form, which the server reads back into the same type.
bool rawType(const QString& type)
{
    static const QSet<QString> raw = {
        "char", "varchar", "tinytext", "text", "mediumtext", "longtext", "binary", "varbinary", "tinyblob",
        "blob", "mediumblob", "longblob", "enum", "set", "json", "geometry", "point", "linestring", "polygon",
        "multipoint", "multilinestring", "multipolygon", "geometrycollection"};
    return raw.contains(type.toLower());
}

bool fileNameFor(const QString& table) { return IsSafeName(table) && !table.contains(u':') && table.size() <= 64; }

Recordset answer(const QString& database, const QString& table, const QString& op, const QString& type,
                 const QString& text)
{
    QStringList names = {QStringLiteral("Table"), QStringLiteral("Op"), QStringLiteral("Msg_type"),
                         QStringLiteral("Msg_text")};
    std::vector<std::vector<QVariant>> rows = {
        {QVariant(database + u'.' + table), QVariant(op), QVariant(type), QVariant(text)}};
    return Recordset(names, std::move(rows), -1);
}

bool isHex(QStringView s)
{
    if (s.size() % 2) return false;
    for (QChar ch : s)
        if (!((ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'F') || (ch >= u'a' && ch <= u'f'))) return false;
    return true;
}

// A definition as SHOW CREATE TABLE gives it, of this one table: nothing that
// reads other tables (a SELECT, a MERGE union), no second statement, no
// executable comment.
// Quoted texts and names are skipped; the rest must hold none of these.
bool plainDefinition(const QString& create, const QString& table)
{
    const QString head = QStringLiteral("CREATE TABLE ") + QuoteIdentifier(table) + QStringLiteral(" (");
    if (!create.startsWith(head, Qt::CaseInsensitive)) return false;
    QString bare;
    bare.reserve(create.size());
    for (qsizetype i = head.size(); i < create.size(); ++i) {
        const QChar ch = create[i];
        if (ch == QChar(0)) return false;
        if (ch != u'\'' && ch != u'"' && ch != u'`') {
            bare += ch;
            continue;
        }
        // A quoted text ends at its own quote that is not doubled; in texts a
        // backslash escapes the next character.
        const QChar quote = ch;
        bool closed = false;
        for (++i; i < create.size(); ++i) {
            if (create[i] == QChar(0)) return false;
            if (quote != u'`' && create[i] == u'\\') {
                ++i;
                continue;
            }
            if (create[i] == quote) {
                if (i + 1 < create.size() && create[i + 1] == quote) {
                    ++i;
                    continue;
                }
                closed = true;
                break;
            }
        }
        if (!closed) return false;
        bare += u' ';
    }
    if (bare.contains(u';') || bare.contains(QStringLiteral("/*")) || bare.contains(QStringLiteral("--")) ||
        bare.contains(u'#'))
        return false;
    static const QRegularExpression reading(QStringLiteral("\\b(SELECT|TABLE|VALUES|UNION)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return !reading.match(bare).hasMatch();
}

QString currentDatabase(Connection& c)
{
    auto rs = c.execute(QStringLiteral("SELECT DATABASE()"));
    return rs.eof() ? QString() : rs.field(0).text();
}

}  // namespace

QString QuoteIdentifier(const QString& name)
{
    QString n = name;
    n.replace(u'`', QStringLiteral("``"));
    return u'`' + n + u'`';
}

Recordset BackupTable(Connection& c, const QString& table, const QString& folder)
{
    const QString database = currentDatabase(c);
    if (!fileNameFor(table))
        throw DbError(QStringLiteral("Table name '%1' cannot be backed up to a file").arg(table));
    const QString q = QuoteIdentifier(table);
    auto def = c.execute(QStringLiteral("SHOW CREATE TABLE ") + q);
    // A view has no rows of its own to keep.
    if (def.eof() || def.fieldCount() < 2 || def.fieldName(0).compare(u"Table", Qt::CaseInsensitive) != 0)
        return answer(database, table, QStringLiteral("backup"), QStringLiteral("error"),
                      QStringLiteral("'%1' is not BASE TABLE").arg(table));
    const QString create = def.field(1).text();

    auto cols = c.execute(QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, EXTRA FROM information_schema.COLUMNS "
                                         "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION"),
                          {table});
    QStringList header = {QStringLiteral("columns")};
    QStringList exprs;
    for (; !cols.eof(); cols.moveNext()) {
        const QString name = cols.field(0).text();
        const QString type = cols.field(1).text().toLower();
        const QString extra = cols.field(2).text().toUpper();
        // Generated columns are computed again by the definition.
        if (extra.contains(u"GENERATED") || extra.contains(u"PERSISTENT") || extra.contains(u"VIRTUAL")) continue;
        const QString col = QuoteIdentifier(name);
        QChar kind = u's';
        if (type == u"bit") {
            kind = u'b';
            exprs << QStringLiteral("HEX(CAST(%1 + 0 AS CHAR))").arg(col);
        } else if (rawType(type)) {
            exprs << QStringLiteral("HEX(%1)").arg(col);
        } else {
            exprs << QStringLiteral("HEX(CAST(%1 AS CHAR))").arg(col);
        }
        header << QString(kind) + QString::fromLatin1(name.toUtf8().toHex());
    }
    if (exprs.isEmpty()) throw DbError(QStringLiteral("Table '%1' has no columns to back up").arg(table));
    auto rows = c.execute(QStringLiteral("SELECT ") + exprs.join(u',') + QStringLiteral(" FROM ") + q);

    const QString base = NativePath(folder) + u'/' + table;
    QSaveFile frm(base + kDefinitionExt);
    QSaveFile dat(base + kRowsExt);
    auto failed = [&](const QString& what) -> DbError {
        return DbError(QStringLiteral("Cannot write the backup of '%1' (%2)").arg(table, what));
    };
    if (!frm.open(QIODevice::WriteOnly)) throw failed(frm.errorString());
    frm.write(create.toUtf8());
    if (!dat.open(QIODevice::WriteOnly)) throw failed(dat.errorString());
    dat.write(header.join(u'\t').toUtf8() + '\n');
    QByteArray line;
    for (const auto& row : rows.rows()) {
        line.clear();
        for (size_t i = 0; i < row.size(); ++i) {
            if (i) line += '\t';
            line += row[i].isNull() ? kNull.toLatin1() : row[i].toString().toLatin1();
        }
        line += '\n';
        if (dat.write(line) != line.size()) break;
    }
    if (!dat.commit()) throw failed(dat.errorString());
    if (!frm.commit()) {
        QFile::remove(base + kRowsExt);
        throw failed(frm.errorString());
    }
    return answer(database, table, QStringLiteral("backup"), QStringLiteral("status"), QStringLiteral("OK"));
}

Recordset RestoreTable(Connection& c, const QString& table, const QString& folder)
{
    const QString database = currentDatabase(c);
    auto error = [&](const QString& text) {
        return answer(database, table, QStringLiteral("restore"), QStringLiteral("error"), text);
    };
    if (!fileNameFor(table)) return error(QStringLiteral("Incorrect table name"));
    const QString q = QuoteIdentifier(table);
    const QString base = NativePath(folder) + u'/' + table;

    QFile frm(NativePath(base + kDefinitionExt));
    if (!frm.open(QIODevice::ReadOnly)) return error(QStringLiteral("Failed opening .frm file"));
    const QString create = QString::fromUtf8(frm.readAll()).trimmed();
    if (!plainDefinition(create, table)) return error(QStringLiteral("Incorrect table definition in .frm file"));

    QFile dat(NativePath(base + kRowsExt));
    if (!dat.open(QIODevice::ReadOnly)) return error(QStringLiteral("Failed opening data file"));
    const QList<QByteArray> head = dat.readLine().trimmed().split('\t');
    if (head.isEmpty() || head[0] != "columns" || head.size() < 2) return error(QStringLiteral("Incorrect data file"));
    QStringList columns;
    QList<bool> bits;
    for (qsizetype i = 1; i < head.size(); ++i) {
        const QByteArray& h = head[i];
        if (h.size() < 3 || (h[0] != 's' && h[0] != 'b') || !isHex(QString::fromLatin1(h.mid(1))))
            return error(QStringLiteral("Incorrect data file"));
        columns << QuoteIdentifier(QString::fromUtf8(QByteArray::fromHex(h.mid(1))));
        bits << (h[0] == 'b');
    }

    auto exists = c.execute(QStringLiteral("SELECT 1 FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                           "AND TABLE_NAME = ?"),
                            {table});
    if (!exists.eof()) return error(QStringLiteral("table exists, will not overwrite on restore"));

    // Rows keep their own key values (also 0) and may refer to tables that
    // come later in the folder.
    auto session = c.execute(QStringLiteral("SELECT @@SESSION.sql_mode, @@SESSION.foreign_key_checks"));
    const QString oldMode = session.field(0).text();
    const QString oldChecks = session.field(1).text();
    c.execute(QStringLiteral("SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), "
                             "'NO_AUTO_VALUE_ON_ZERO'), SESSION foreign_key_checks = 0"));
    struct SessionBack {
        Connection& c;
        QString mode, checks;
        ~SessionBack()
        {
            try {
                c.execute(QStringLiteral("SET SESSION sql_mode = ?"), {mode});
                c.execute(QStringLiteral("SET SESSION foreign_key_checks = ") + (checks == u"0" ? u'0' : u'1'));
            } catch (const DbError&) {
            }
        }
    } back{c, oldMode, oldChecks};

    try {
        c.execute(create);
    } catch (const DbError& e) {
        return error(e.description());
    }
    const QString insert = QStringLiteral("INSERT INTO ") + q + QStringLiteral(" (") + columns.join(u',') +
                           QStringLiteral(") VALUES ");
    QString batch;
    auto flush = [&] {
        if (batch.isEmpty()) return;
        c.execute(insert + batch);
        batch.clear();
    };
    try {
        while (!dat.atEnd()) {
            QByteArray raw = dat.readLine();
            if (raw.endsWith('\n')) raw.chop(1);
            if (raw.isEmpty() && dat.atEnd()) break;
            const QList<QByteArray> values = raw.split('\t');
            if (values.size() != columns.size()) throw DbError(QStringLiteral("Incorrect data file"));
            QString tuple = QStringLiteral("(");
            for (qsizetype i = 0; i < values.size(); ++i) {
                if (i) tuple += u',';
                const QString v = QString::fromLatin1(values[i]);
                if (v == kNull) {
                    tuple += QStringLiteral("NULL");
                } else {
                    if (!isHex(v)) throw DbError(QStringLiteral("Incorrect data file"));
                    tuple += bits[i] ? QStringLiteral("CAST(UNHEX('%1') AS UNSIGNED)").arg(v)
                                     : QStringLiteral("UNHEX('%1')").arg(v);
                }
            }
            tuple += u')';
            if (!batch.isEmpty()) batch += u',';
            batch += tuple;
            if (batch.size() > 256 * 1024) flush();
        }
        flush();
    } catch (const DbError& e) {
        try {
            c.execute(QStringLiteral("DROP TABLE IF EXISTS ") + q);
        } catch (const DbError&) {
        }
        return error(e.description());
    }
    return answer(database, table, QStringLiteral("restore"), QStringLiteral("status"), QStringLiteral("OK"));
}

}  // namespace platform::db
