#include "platform/db/TableBackup.h"

#include "platform/os/Paths.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <sql.h>
#include <sqlext.h>
#include <cerrno>
#include <cstring>
#include <vector>

namespace platform::db {
namespace {

const QString kDefinitionExt = QStringLiteral(".frm");
const QString kRowsExt = QStringLiteral(".dat");
const QString kNull = QStringLiteral("\\N");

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

// Rows go out in the server's own LOAD DATA text form, which it reads back
// without the packet limit of a statement: fields end in a tab, rows in a
// newline, a backslash escapes, \N is NULL. Values are the stored bytes.
const QByteArray kFieldsHeader = "fields";

class RowWriter {
public:
    explicit RowWriter(QSaveFile& file) : file_(file) { buf_.reserve(kSize + 2 * kChunk + 16); }
    bool ok() const { return ok_; }
    int error() const { return error_; }  // the system's error number of a failed write
    void raw(const char* p, size_t n)
    {
        room(n);
        buf_.insert(buf_.end(), p, p + n);
    }
    void escaped(const char* p, size_t n)
    {
        room(2 * n);
        for (size_t i = 0; i < n; ++i) {
            const char ch = p[i];
            switch (ch) {
            case '\\': buf_.push_back('\\'); buf_.push_back('\\'); break;
            case '\t': buf_.push_back('\\'); buf_.push_back('t'); break;
            case '\n': buf_.push_back('\\'); buf_.push_back('n'); break;
            case '\r': buf_.push_back('\\'); buf_.push_back('r'); break;
            case '\0': buf_.push_back('\\'); buf_.push_back('0'); break;
            default: buf_.push_back(ch);
            }
        }
    }
    void flush()
    {
        if (!buf_.empty() && ok_) {
            errno = 0;
            ok_ = file_.write(buf_.data(), static_cast<qint64>(buf_.size())) == static_cast<qint64>(buf_.size());
            if (!ok_) error_ = errno;
        }
        buf_.clear();
    }
    static constexpr size_t kChunk = 64 * 1024;

private:
    void room(size_t n)
    {
        if (buf_.size() + n > kSize) flush();
        if (buf_.capacity() < n) buf_.reserve(n);
    }
    static constexpr size_t kSize = 1024 * 1024;
    QSaveFile& file_;
    std::vector<char> buf_;
    bool ok_ = true;
    int error_ = 0;
};

// What failed, then the server's failure in plain words; the driver's text goes to the log.
[[noreturn]] void statementFailed(SQLHSTMT st, const QString& what, const QString& connectionString)
{
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR msg[1024];
    SQLSMALLINT len = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRecW(SQL_HANDLE_STMT, st, 1, state, &native, msg,
                                      static_cast<SQLSMALLINT>(std::size(msg)), &len)))
        throw DbError(what);
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(msg), std::min<qsizetype>(len, std::size(msg) - 1));
    const QString sqlState = QString::fromUtf16(reinterpret_cast<const char16_t*>(state), 5);
    LogDriverText(PlaceOf(connectionString), text);
    const DbError plain = DbError::FromServer(text, sqlState, native, connectionString, FaultOf(native, sqlState));
    throw DbError(what + QStringLiteral(".\r\n\r\n") + plain.description(), DbError::kProviderNumber,
                  DbError::kProviderSource, sqlState, native);
}

struct StmtHandle {
    SQLHSTMT h = SQL_NULL_HSTMT;
    ~StmtHandle()
    {
        if (h != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, h);
    }
};

// Reads the rows of `select` and writes each value whole, read in pieces as
// the stored bytes; a value that cannot be read ends the backup.
void streamRows(Connection& c, const QString& select, int columns, RowWriter& out, const QString& table)
{
    auto* dbc = static_cast<SQLHDBC>(c.odbcHandle());
    if (!dbc) throw DbError(QStringLiteral("Operation is not allowed when the object is closed."), 3704,
                            QStringLiteral("ADODB.Connection"));
    const QString failure = QStringLiteral("Cannot back up the rows of '%1'").arg(table);
    StmtHandle st;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st.h))) throw DbError(failure);
    std::vector<SQLWCHAR> text(static_cast<size_t>(select.size()) + 1, 0);
    std::copy(select.utf16(), select.utf16() + select.size(), text.begin());
    if (!SQL_SUCCEEDED(SQLExecDirectW(st.h, text.data(), SQL_NTS))) statementFailed(st.h, failure, c.connectionString());
    std::vector<char> piece(RowWriter::kChunk);
    for (;;) {
        SQLRETURN r = SQLFetch(st.h);
        if (r == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(r)) statementFailed(st.h, failure, c.connectionString());
        for (SQLUSMALLINT col = 1; col <= static_cast<SQLUSMALLINT>(columns); ++col) {
            if (col > 1) out.raw("\t", 1);
            for (bool first = true;; first = false) {
                SQLLEN ind = 0;
                r = SQLGetData(st.h, col, SQL_C_BINARY, piece.data(), static_cast<SQLLEN>(piece.size()), &ind);
                if (r == SQL_NO_DATA) break;
                if (!SQL_SUCCEEDED(r)) statementFailed(st.h, failure, c.connectionString());
                if (ind == SQL_NULL_DATA) {
                    if (first) out.raw("\\N", 2);
                    break;
                }
                const size_t got = (ind == SQL_NO_TOTAL || ind > static_cast<SQLLEN>(piece.size()))
                                       ? piece.size()
                                       : static_cast<size_t>(ind);
                out.escaped(piece.data(), got);
                if (r == SQL_SUCCESS) break;
            }
        }
        out.raw("\n", 1);
    }
}

// The session's character set of results, given back when the backup ends.
struct BinaryResults {
    Connection& c;
    QVariant old;
    explicit BinaryResults(Connection& conn) : c(conn)
    {
        old = c.execute(QStringLiteral("SELECT @@SESSION.character_set_results")).field(0).value();
        c.execute(QStringLiteral("SET SESSION character_set_results = binary"));
    }
    ~BinaryResults()
    {
        try {
            if (old.isNull()) c.execute(QStringLiteral("SET SESSION character_set_results = NULL"));
            else c.execute(QStringLiteral("SET SESSION character_set_results = ?"), {old.toString()});
        } catch (const DbError&) {
        }
    }
};

// The connection's options without the compressed protocol (2048) and with
// rows read as they come instead of stored first (1048576).
QString streamingOptions(const QString& connectionString)
{
    static const QRegularExpression option(QStringLiteral("(^|;)\\s*OPTION\\s*=\\s*(\\d+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString cs = connectionString;
    const auto m = option.match(cs);
    if (!m.hasMatch()) return cs;
    const qulonglong flags = (m.captured(2).toULongLong() & ~2048ULL) | 1048576ULL;
    cs.replace(m.capturedStart(2), m.capturedLength(2), QString::number(flags));
    return cs;
}

QString sqlText(const QString& s)
{
    QString t = s;
    t.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + t + u'\'';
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
    QByteArray header = kFieldsHeader;
    QStringList exprs;
    for (; !cols.eof(); cols.moveNext()) {
        const QString name = cols.field(0).text();
        const QString type = cols.field(1).text().toLower();
        const QString extra = cols.field(2).text().toUpper();
        // Generated columns are computed again by the definition.
        if (extra.contains(u"GENERATED") || extra.contains(u"PERSISTENT") || extra.contains(u"VIRTUAL")) continue;
        const QString col = QuoteIdentifier(name);
        // A bit value travels as its number; everything else as it is stored.
        const bool bit = type == u"bit";
        exprs << (bit ? QStringLiteral("CAST(%1 + 0 AS CHAR)").arg(col) : col);
        header += '\t';
        header += bit ? 'b' : 's';
        header += name.toUtf8().toHex();
    }
    if (exprs.isEmpty()) throw DbError(QStringLiteral("Table '%1' has no columns to back up").arg(table));

    const QString base = NativePath(folder) + u'/' + table;
    QSaveFile frm(base + kDefinitionExt);
    QSaveFile dat(base + kRowsExt);
    // Qt says "Unknown error" for a short write; the system's reason is clearer
    // ("No space left on device", "File too large").
    auto failed = [&](const QFileDevice& f, int err) -> BackupFileError {
        QString why = f.errorString();
        if ((why.isEmpty() || why == u"Unknown error") && err != 0) why = QString::fromLocal8Bit(std::strerror(err));
        return BackupFileError(QStringLiteral("Cannot write the backup of '%1' (%2)").arg(table, why));
    };
    errno = 0;
    if (!frm.open(QIODevice::WriteOnly)) throw failed(frm, errno);
    frm.write(create.toUtf8());
    errno = 0;
    if (!dat.open(QIODevice::WriteOnly)) throw failed(dat, errno);
    RowWriter out(dat);
    out.raw(header.constData(), static_cast<size_t>(header.size()));
    out.raw("\n", 1);
    {
        // The rows come over a link of their own, uncompressed and asked to be
        // read as they come (drivers before 3.1.17 still fetch the table whole).
        Connection reader;
        // The rows of a large table stream for as long as they take.
        reader.open(WithoutReadTimeout(streamingOptions(c.connectionString())));
        BinaryResults binary(reader);
        streamRows(reader, QStringLiteral("SELECT ") + exprs.join(u',') + QStringLiteral(" FROM ") + q,
                   static_cast<int>(exprs.size()), out, table);
    }
    out.flush();
    // Qt's own buffer is flushed and checked here: commit() alone misses a
    // failure of the last buffered write on a full disk.
    if (!out.ok()) throw failed(dat, out.error());
    errno = 0;
    if (!dat.flush()) throw failed(dat, errno);
    errno = 0;
    if (!dat.commit()) throw failed(dat, errno);
    errno = 0;
    if (!frm.flush() || !frm.commit()) {
        const int err = errno;
        QFile::remove(base + kRowsExt);
        throw failed(frm, err);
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
    // "fields": rows in LOAD DATA form; "columns": hexadecimal rows of earlier restore points.
    if (head.isEmpty() || (head[0] != "columns" && head[0] != kFieldsHeader) || head.size() < 2)
        return error(QStringLiteral("Incorrect data file"));
    const bool loadData = head[0] == kFieldsHeader;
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
    auto dropped = [&](const QString& text) {
        try {
            c.execute(QStringLiteral("DROP TABLE IF EXISTS ") + q);
        } catch (const DbError&) {
        }
        return error(text);
    };
    if (loadData) {
        // Every row line ends in a newline; newlines inside values are escaped.
        qint64 expected = 0;
        QByteArray chunk;
        while (!(chunk = dat.read(1 << 20)).isEmpty()) expected += chunk.count('\n');
        if (!dat.atEnd()) return dropped(QStringLiteral("Failed reading data file"));
        dat.close();
        // A load gives a key of 0 in an AUTO_INCREMENT column a new value
        // whatever the session says; set through a variable it stays 0.
        QSet<QString> counters;
        try {
            auto rs = c.execute(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                                               "DATABASE() AND TABLE_NAME = ? AND EXTRA LIKE '%auto_increment%'"),
                                {table});
            for (; !rs.eof(); rs.moveNext()) counters << QuoteIdentifier(rs.field(0).text()).toLower();
        } catch (const DbError& e) {
            return dropped(e.description());
        }
        QStringList targets, sets;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const bool counter = counters.contains(columns[i].toLower());
            if (!bits[i] && !counter) {
                targets << columns[i];
                continue;
            }
            const QString var = QStringLiteral("@v%1").arg(i);
            targets << var;
            sets << columns[i] + QStringLiteral(" = ") +
                        (bits[i] ? QStringLiteral("CAST(") + var + QStringLiteral(" AS UNSIGNED)") : var);
        }
        QString load = QStringLiteral("LOAD DATA LOCAL INFILE ") + sqlText(NativePath(base + kRowsExt)) +
                       QStringLiteral(" INTO TABLE ") + q +
                       QStringLiteral(" CHARACTER SET binary FIELDS TERMINATED BY '\\t' ESCAPED BY '\\\\' "
                                      "LINES TERMINATED BY '\\n' IGNORE 1 LINES (") +
                       targets.join(u',') + u')';
        if (!sets.isEmpty()) load += QStringLiteral(" SET ") + sets.join(u',');
        try {
            const Recordset done = c.execute(load);
            if (done.rowsAffected() != expected)
                return dropped(QStringLiteral("%1 of %2 rows restored").arg(done.rowsAffected()).arg(expected));
        } catch (const DbError& e) {
            return dropped(e.description());
        }
        return answer(database, table, QStringLiteral("restore"), QStringLiteral("status"), QStringLiteral("OK"));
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
