#include "platform/db/Connection.h"

#include "platform/Error.h"
#include "platform/os/Files.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QStandardPaths>
#include <functional>
#include <mutex>
#include <sql.h>
#include <sqlext.h>
#include <vector>

namespace platform::db {

DbError::DbError(QString description, long number, QString source, QString sqlState, int nativeError)
    : platform::Error(std::move(description), number, std::move(source)),
      sqlState_(std::move(sqlState)),
      nativeError_(nativeError)
{
}

DbError DbError::Unreachable(QString description)
{
    DbError e(std::move(description), kProviderNumber, kProviderSource, QStringLiteral("08S01"), 0);
    e.unreachable_ = true;
    return e;
}

namespace {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "SQLWCHAR must be UTF-16");

std::vector<SQLWCHAR> wide(const QString& s)
{
    std::vector<SQLWCHAR> out(static_cast<size_t>(s.size()) + 1, 0);
    std::copy(s.utf16(), s.utf16() + s.size(), out.begin());
    return out;
}

QString fromWide(const SQLWCHAR* p, qsizetype chars)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(p), chars);
}

SQLHENV environment()
{
    static SQLHENV env = [] {
        SQLHENV h = SQL_NULL_HENV;
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h);
        SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return h;
    }();
    return env;
}

[[noreturn]] void throwDiag(SQLSMALLINT type, SQLHANDLE handle, const QString& fallback)
{
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR msg[2048];
    SQLSMALLINT len = 0;
    QString description;
    QString sqlState;
    int nativeError = 0;
    if (handle != SQL_NULL_HANDLE
        && SQL_SUCCEEDED(SQLGetDiagRecW(type, handle, 1, state, &native, msg,
                                        static_cast<SQLSMALLINT>(std::size(msg)), &len))) {
        description = fromWide(msg, std::min<qsizetype>(len, std::size(msg) - 1));
        sqlState = fromWide(state, 5);
        nativeError = native;
    }
    if (description.isEmpty())
        description = fallback;
    throw DbError(description, DbError::kProviderNumber, DbError::kProviderSource, sqlState, nativeError);
}

bool isInteger(SQLSMALLINT t)
{
    return t == SQL_INTEGER || t == SQL_SMALLINT || t == SQL_TINYINT || t == SQL_BIGINT || t == SQL_BIT;
}
bool isFloating(SQLSMALLINT t) { return t == SQL_FLOAT || t == SQL_REAL || t == SQL_DOUBLE; }
bool isBinary(SQLSMALLINT t) { return t == SQL_BINARY || t == SQL_VARBINARY || t == SQL_LONGVARBINARY; }

struct Stmt {
    SQLHSTMT h = SQL_NULL_HSTMT;
    ~Stmt() { if (h != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, h); }
};

bool isText(SQLSMALLINT t)
{
    return t == SQL_CHAR || t == SQL_VARCHAR || t == SQL_LONGVARCHAR || t == SQL_WCHAR || t == SQL_WVARCHAR ||
           t == SQL_WLONGVARCHAR;
}

// Columns up to this many bytes are read through bound buffers, a block of
// rows per fetch; longer ones (TEXT, BLOB, LONGTEXT ...) in pieces.
constexpr SQLLEN kMaxBoundBytes = 32 * 1024;
// Bytes of bound buffers per block of rows, and rows per block.
constexpr SQLLEN kBlockBytes = 2 * 1024 * 1024;
constexpr SQLULEN kMaxBlockRows = 1000;
// Text of dates, times and decimals fits in this.
constexpr SQLLEN kOtherTextBytes = 128;

enum class Kind { Integer, Floating, Binary, Text };

struct Column {
    Kind kind = Kind::Text;
    bool bound = false;
    SQLLEN width = 0;  // bytes per row in the bound buffer
    std::vector<char> data;
    std::vector<SQLLEN> ind;
};

[[noreturn]] void throwRead(SQLHSTMT st) { throwDiag(SQL_HANDLE_STMT, st, QStringLiteral("Cannot read a column")); }

// Text arrives in the connection's character set, UTF-8 (utf8mb4 for the
// driver's Unicode connection), and is converted once per value.
QVariant textValue(const char* p, SQLLEN len)
{
    if (len == 0) return QVariant(QString(""));
    return QVariant(QString::fromUtf8(p, static_cast<qsizetype>(len)));
}

// A value of an unbound (long) column of the current row, read in pieces.
QVariant readLong(SQLHSTMT st, SQLUSMALLINT col, Kind kind)
{
    const SQLSMALLINT ctype = kind == Kind::Binary ? SQL_C_BINARY : SQL_C_CHAR;
    const SQLLEN pad = kind == Kind::Binary ? 0 : 1;  // the terminator of a text piece
    QByteArray out;
    char buf[16384];
    SQLLEN ind = 0;
    for (;;) {
        SQLRETURN r = SQLGetData(st, col, ctype, buf, sizeof buf, &ind);
        if (r == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(r)) throwRead(st);
        if (ind == SQL_NULL_DATA)
            return kind == Kind::Binary ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant();
        const SQLLEN room = static_cast<SQLLEN>(sizeof buf) - pad;
        const SQLLEN got = (ind == SQL_NO_TOTAL || ind > room) ? room : ind;
        out.append(buf, static_cast<qsizetype>(got));
        if (r == SQL_SUCCESS) break;
    }
    if (kind == Kind::Binary) return QVariant(out);
    return textValue(out.constData(), out.size());
}

// The value of a bound column at `row` of the fetched block.
QVariant boundValue(const Column& c, size_t row)
{
    const SQLLEN ind = c.ind[row];
    const char* p = c.data.data() + static_cast<size_t>(c.width) * row;
    if (ind == SQL_NULL_DATA) {
        return c.kind == Kind::Binary ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant();
    }
    switch (c.kind) {
    case Kind::Integer: {
        SQLBIGINT v;
        std::memcpy(&v, p, sizeof v);
        return QVariant(static_cast<qlonglong>(v));
    }
    case Kind::Floating: {
        double v;
        std::memcpy(&v, p, sizeof v);
        return QVariant(v);
    }
    case Kind::Binary:
        return QVariant(QByteArray(p, static_cast<qsizetype>(ind)));
    case Kind::Text:
        return textValue(p, ind);
    }
    return QVariant();
}

// Reads the whole result of an executed statement. Short columns are bound
// to buffers and fetched a block of rows at a time; when a long column is
// present the rows come one by one, its value read in pieces behind the
// bound ones (this driver's SQLGetData does not follow SQLSetPos within a block).
void readRows(SQLHSTMT st, SQLSMALLINT cols, QStringList& names, std::vector<std::vector<QVariant>>& rows)
{
    std::vector<Column> columns(static_cast<size_t>(cols));
    bool anyLong = false;
    SQLLEN rowBytes = 0;
    for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(cols); ++c) {
        SQLWCHAR name[512];
        SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeColW(st, c, name, static_cast<SQLSMALLINT>(std::size(name)), &nameLen, &type, &size, &digits,
                        &nullable);
        names << fromWide(name, std::min<qsizetype>(nameLen, std::size(name) - 1));
        Column& col = columns[c - 1];
        SQLLEN octets = 0;
        if (isInteger(type)) {
            col.kind = Kind::Integer;
            col.width = sizeof(SQLBIGINT);
        } else if (isFloating(type)) {
            col.kind = Kind::Floating;
            col.width = sizeof(double);
        } else if (isBinary(type) || isText(type)) {
            col.kind = isBinary(type) ? Kind::Binary : Kind::Text;
            // In bytes as the driver hands them over (four per character of utf8mb4 text).
            if (!SQL_SUCCEEDED(SQLColAttributeW(st, c, SQL_DESC_OCTET_LENGTH, nullptr, 0, nullptr, &octets)))
                octets = 0;
            col.width = octets + (col.kind == Kind::Text ? 1 : 0);
            if (octets <= 0 || octets > kMaxBoundBytes || type == SQL_LONGVARBINARY || type == SQL_LONGVARCHAR ||
                type == SQL_WLONGVARCHAR)
                col.width = 0;
        } else {
            col.kind = Kind::Text;
            col.width = kOtherTextBytes;
        }
        // Keep the buffers aligned for the numbers.
        col.width = (col.width + 7) / 8 * 8;
        col.bound = col.width > 0;
        anyLong = anyLong || !col.bound;
        rowBytes += col.width + static_cast<SQLLEN>(sizeof(SQLLEN));
    }
    const SQLULEN block = anyLong ? 1 : std::clamp<SQLULEN>(static_cast<SQLULEN>(kBlockBytes / std::max<SQLLEN>(rowBytes, 1)), 1, kMaxBlockRows);
    SQLULEN fetched = 0;
    std::vector<SQLUSMALLINT> status(block);
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(st, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0)) ||
        !SQL_SUCCEEDED(SQLSetStmtAttr(st, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(block), 0)) ||
        !SQL_SUCCEEDED(SQLSetStmtAttr(st, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0)) ||
        !SQL_SUCCEEDED(SQLSetStmtAttr(st, SQL_ATTR_ROW_STATUS_PTR, status.data(), 0)))
        throwDiag(SQL_HANDLE_STMT, st, QStringLiteral("Cannot read the result"));
    for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(cols); ++c) {
        Column& col = columns[c - 1];
        if (!col.bound) continue;
        col.data.assign(static_cast<size_t>(col.width) * block, 0);
        col.ind.assign(block, 0);
        const SQLSMALLINT ctype = col.kind == Kind::Integer  ? SQL_C_SBIGINT
                                  : col.kind == Kind::Floating ? SQL_C_DOUBLE
                                  : col.kind == Kind::Binary   ? SQL_C_BINARY
                                                               : SQL_C_CHAR;
        if (!SQL_SUCCEEDED(SQLBindCol(st, c, ctype, col.data.data(), col.width, col.ind.data())))
            throwDiag(SQL_HANDLE_STMT, st, QStringLiteral("Cannot read the result"));
    }
    for (;;) {
        fetched = 0;
        SQLRETURN r = SQLFetch(st);
        if (r == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(r)) throwDiag(SQL_HANDLE_STMT, st, QStringLiteral("Cannot read the result"));
        for (size_t i = 0; i < fetched; ++i) {
            if (status[i] == SQL_ROW_ERROR) throwDiag(SQL_HANDLE_STMT, st, QStringLiteral("Cannot read the result"));
            std::vector<QVariant> row;
            row.reserve(static_cast<size_t>(cols));
            for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(cols); ++c) {
                const Column& col = columns[c - 1];
                if (!col.bound) {
                    row.push_back(readLong(st, c, col.kind));
                    continue;
                }
                // The described length is the longest value; a longer one would be cut.
                const SQLLEN room = col.kind == Kind::Text ? col.width - 1 : col.width;
                if ((col.kind == Kind::Text || col.kind == Kind::Binary) &&
                    (col.ind[i] == SQL_NO_TOTAL || col.ind[i] > room))
                    throw DbError(QStringLiteral("A value of column %1 is longer than the driver described it.")
                                      .arg(names.value(c - 1)));
                row.push_back(boundValue(col, i));
            }
            rows.push_back(std::move(row));
        }
    }
    SQLFreeStmt(st, SQL_UNBIND);
}

}  // namespace

QString Field::text() const
{
    if (value_.isNull()) return QString();
    if (value_.typeId() == QMetaType::QByteArray) return QString::fromUtf8(value_.toByteArray());
    if (value_.typeId() == QMetaType::Double) return QString::number(value_.toDouble(), 'g', 15);
    return value_.toString();
}

Recordset::Recordset(QStringList names, std::vector<std::vector<QVariant>> rows, long long affected)
    : names_(std::move(names)), rows_(std::move(rows)), affected_(affected)
{
}

Field Recordset::field(int index) const
{
    if (eof()) throw DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."),
                             3021, QStringLiteral("ADODB.Recordset"));
    if (index < 0 || index >= names_.size())
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."),
                      3265, QStringLiteral("ADODB.Recordset"));
    return Field(names_[index], rows_[pos_][static_cast<size_t>(index)]);
}

int Recordset::indexOf(const QString& name, int occurrence) const
{
    int seen = 0;
    for (int i = 0; i < names_.size(); ++i) {
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) {
            if (seen == occurrence) return i;
            ++seen;
        }
    }
    return -1;
}

bool Recordset::hasField(const QString& name) const { return indexOf(name) >= 0; }

Field Recordset::field(const QString& name, int occurrence) const
{
    return field(indexOf(name, occurrence));
}

Field Recordset::lastField(const QString& name) const
{
    int last = -1;
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) last = i;
    return field(last);
}

// --- a server that goes away and comes back ------------------------------

namespace {

// The driver's codes for a server that does not answer or a link that broke.
bool linkBroken(const DbError& e)
{
    if (e.serverUnreachable()) return true;
    static const int codes[] = {2002, 2003, 2005, 2006, 2013, 2055};
    for (int c : codes)
        if (e.nativeError() == c) return true;
    return e.sqlState() == u"08S01" || e.sqlState() == u"08003" || e.sqlState() == u"08001";
}

bool hasAttribute(const QString& connectionString, const QString& name)
{
    for (const QString& part : connectionString.split(u';')) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq > 0 && part.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// Every wait on the server ends: the opening (the handshake included) after
// kConnectSeconds, each read or write of a statement after kReadWriteSeconds
// of silence. A string that names a bound itself keeps it.
QString bounded(const QString& connectionString)
{
    QString cs = connectionString;
    auto add = [&](const char* name, int seconds) {
        if (hasAttribute(cs, QString::fromLatin1(name))) return;
        if (!cs.endsWith(u';')) cs += u';';
        cs += QString::fromLatin1(name) + u'=' + QString::number(seconds);
    };
    add("CONN_TIMEOUT", kConnectSeconds);
    add("READ_TIMEOUT", kReadWriteSeconds);
    add("WRITE_TIMEOUT", kReadWriteSeconds);
    return cs;
}

// A failure the driver reported, in plain words; its own text goes to the log.
DbError plain(const DbError& raw, const QString& connectionString, bool opening)
{
    const ServerPlace place = PlaceOf(connectionString);
    LogDriverText(place, raw.description());
    ServerFault fault = FaultOf(raw.nativeError(), raw.sqlState());
    if (opening && fault == ServerFault::Interrupted) fault = ServerFault::NotAnswering;  // the handshake ran out
    if (!opening && linkBroken(raw)) fault = ServerFault::Interrupted;
    return DbError::FromServer(raw.description(), raw.sqlState(), raw.nativeError(), connectionString, fault);
}

BlockingRunner& runner()
{
    static BlockingRunner r = nullptr;
    return r;
}

// Runs a blocking call through the runner, when one is set.
void blocking(const std::function<void()>& call, const QString& connectionString)
{
    if (!runner()) {
        call();
        return;
    }
    std::exception_ptr failure;
    runner()([&] {
        try {
            call();
        } catch (...) {
            failure = std::current_exception();
        }
    }, PlaceOf(connectionString).text());
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

namespace {

void boundLockWaits(SQLHDBC dbc)
{
    Stmt st;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st.h))) return;
    auto sql = wide(QStringLiteral("SET SESSION lock_wait_timeout=%1, innodb_lock_wait_timeout=%1").arg(kLockWaitSeconds));
    // A server without these settings keeps its own waits.
    SQLExecDirectW(st.h, sql.data(), SQL_NTS);
}

}  // namespace

DbError DbError::FromServer(const QString& driverText, const QString& sqlState, int nativeError,
                            const QString& connectionString, ServerFault fault)
{
    const ServerPlace place = PlaceOf(connectionString);
    DbError e(PlainServerMessage(fault, place, driverText, nativeError), kProviderNumber, kProviderSource, sqlState,
              nativeError);
    e.fromServer_ = true;
    e.fault_ = fault;
    e.place_ = place;
    e.driverText_ = driverText;
    e.unreachable_ = fault == ServerFault::Unreachable || fault == ServerFault::UnknownHost ||
                     fault == ServerFault::NotAnswering || fault == ServerFault::Interrupted;
    return e;
}

void SetBlockingRunner(BlockingRunner r) { runner() = r; }

QString WithoutReadTimeout(const QString& connectionString)
{
    QString cs = connectionString;
    if (!cs.endsWith(u';')) cs += u';';
    // The driver takes the last value of an attribute; 0 is no bound.
    return cs + QStringLiteral("READ_TIMEOUT=0;WRITE_TIMEOUT=0");
}

struct Connection::Impl {
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool open = false;
    QString connectionString;  // of the last opening, for opening again
    bool lost = false;         // the link broke or the server was away: the next statement opens again
};

Connection::Connection() : d(new Impl) {}

Connection::~Connection()
{
    close();
    delete d;
}

bool Connection::isOpen() const { return d->open; }

QString Connection::connectionString() const { return d->connectionString; }

void* Connection::odbcHandle() const { return d->open ? d->dbc : nullptr; }

void Connection::open(const QString& connectionString)
{
    EnsureOdbcSysIni();
    close();
    d->connectionString = connectionString;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, environment(), &d->dbc)))
        throw DbError(QStringLiteral("Cannot allocate an ODBC connection"));
    auto cs = wide(bounded(connectionString));
    SQLRETURN r = SQL_ERROR;
    SQLHDBC dbc = d->dbc;
    blocking([&] {
        SQLWCHAR out[1024];
        SQLSMALLINT outLen = 0;
        r = SQLDriverConnectW(dbc, nullptr, cs.data(), SQL_NTS, out, static_cast<SQLSMALLINT>(std::size(out)),
                              &outLen, SQL_DRIVER_NOPROMPT);
    }, connectionString);
    if (!SQL_SUCCEEDED(r)) {
        try {
            throwDiag(SQL_HANDLE_DBC, d->dbc, QStringLiteral("Cannot connect to the data source"));
        } catch (const DbError& raw) {
            SQLFreeHandle(SQL_HANDLE_DBC, d->dbc);
            d->dbc = SQL_NULL_HDBC;
            const DbError e = raw.sqlState().isEmpty() ? raw : plain(raw, connectionString, true);
            // A server that is away may be back for the next statement.
            if (linkBroken(e)) d->lost = true;
            throw e;
        }
    }
    d->open = true;
    boundLockWaits(d->dbc);
}


void Connection::reopen()
{
    const QString cs = d->connectionString;
    open(cs);
}

Recordset Connection::execute(const QString& sql, const QVariantList& params)
{
    if (!d->open && d->lost) reopen();  // throws while the server is away
    try {
        Recordset rs;
        blocking([&] { rs = run(sql, params); }, d->connectionString);
        return rs;
    } catch (const DbError& raw) {
        if (!d->open || raw.sqlState().isEmpty()) throw;
        const DbError e = plain(raw, d->connectionString, false);
        if (!linkBroken(raw)) throw e;
        // The handles of a broken link are of no more use; the statement may
        // or may not have run, so it is not sent again.
        const QString cs = d->connectionString;
        close();
        d->connectionString = cs;
        d->lost = true;
        throw e;
    }
}

void Connection::close()
{
    d->lost = false;
    d->connectionString.clear();
    if (d->dbc == SQL_NULL_HDBC) return;
    if (d->open) SQLDisconnect(d->dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, d->dbc);
    d->dbc = SQL_NULL_HDBC;
    d->open = false;
}

Recordset Connection::execute(const QString& sql) { return execute(sql, {}); }

Recordset Connection::run(const QString& sql, const QVariantList& params)
{
    if (!d->open)
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."), 3704,
                      QStringLiteral("ADODB.Connection"));
    Stmt st;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, d->dbc, &st.h)))
        throwDiag(SQL_HANDLE_DBC, d->dbc, QStringLiteral("Cannot allocate a statement"));
    auto text = wide(sql);
    SQLRETURN r;
    // Parameter buffers must live until the statement has run.
    std::vector<std::vector<SQLWCHAR>> texts;
    std::vector<SQLBIGINT> ints;
    std::vector<double> doubles;
    std::vector<SQLLEN> lens(static_cast<size_t>(params.size()));
    texts.reserve(params.size());
    ints.reserve(params.size());
    doubles.reserve(params.size());
    if (params.isEmpty()) {
        r = SQLExecDirectW(st.h, text.data(), SQL_NTS);
    } else {
        r = SQLPrepareW(st.h, text.data(), SQL_NTS);
        if (!SQL_SUCCEEDED(r)) throwDiag(SQL_HANDLE_STMT, st.h, QStringLiteral("Cannot prepare the statement"));
        for (int i = 0; i < params.size(); ++i) {
            const QVariant& v = params[i];
            SQLUSMALLINT n = static_cast<SQLUSMALLINT>(i + 1);
            SQLLEN& len = lens[static_cast<size_t>(i)];
            switch (v.typeId()) {
            case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::Bool:
            case QMetaType::Long: case QMetaType::Short:
                ints.push_back(v.toLongLong());
                len = 0;
                r = SQLBindParameter(st.h, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &ints.back(), 0,
                                     v.isNull() ? (len = SQL_NULL_DATA, &len) : &len);
                break;
            case QMetaType::Double: case QMetaType::Float:
                doubles.push_back(v.toDouble());
                len = 0;
                r = SQLBindParameter(st.h, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &doubles.back(), 0,
                                     v.isNull() ? (len = SQL_NULL_DATA, &len) : &len);
                break;
            default: {
                QString s = v.isNull() ? QString() : v.toString();
                texts.push_back(wide(s));
                len = v.isNull() ? SQL_NULL_DATA : static_cast<SQLLEN>(s.size() * sizeof(SQLWCHAR));
                SQLULEN colSize = std::max<SQLULEN>(1, static_cast<SQLULEN>(s.size()));
                r = SQLBindParameter(st.h, n, SQL_PARAM_INPUT, SQL_C_WCHAR,
                                     s.size() > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR, colSize, 0,
                                     texts.back().data(), static_cast<SQLLEN>(texts.back().size() * sizeof(SQLWCHAR)),
                                     &len);
                break;
            }
            }
            if (!SQL_SUCCEEDED(r)) throwDiag(SQL_HANDLE_STMT, st.h, QStringLiteral("Cannot bind a parameter"));
        }
        r = SQLExecute(st.h);
    }
    if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA)
        throwDiag(SQL_HANDLE_STMT, st.h, QStringLiteral("The statement failed"));

    SQLLEN affected = -1;
    SQLRowCount(st.h, &affected);
    SQLSMALLINT cols = 0;
    SQLNumResultCols(st.h, &cols);
    QStringList names;
    std::vector<std::vector<QVariant>> rows;
    if (cols > 0) readRows(st.h, cols, names, rows);
    return Recordset(std::move(names), std::move(rows), affected);
}

long long Connection::lastInsertId()
{
    Recordset rs = execute(QStringLiteral("SELECT LAST_INSERT_ID()"));
    return rs.eof() ? 0 : rs.field(0).toLongLong();
}

QString QuoteConnectionValue(const QString& value)
{
    if (!value.contains(u';') && !value.contains(u'}') && !value.contains(u'{')) return value;
    QString v = value;
    v.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return u'{' + v + u'}';
}

void EnsureOdbcSysIni()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!qEnvironmentVariableIsEmpty("ODBCSYSINI")) return;
        // The driver is registered under the name the connection strings use,
        // in a folder of the program's own under the user's data folder.
        QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
        const QString dir = base + QStringLiteral("/yavform/odbc");
        const QString ini = dir + QStringLiteral("/odbcinst.ini");
        if (!QFileInfo::exists(ini)) {
            QString driver;
            for (const char* candidate : {"/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so", "/usr/lib/aarch64-linux-gnu/odbc/libmaodbc.so",
                                          "/usr/lib64/libmaodbc.so", "/usr/lib/libmaodbc.so"})
                if (QFileInfo::exists(QString::fromLatin1(candidate))) { driver = QString::fromLatin1(candidate); break; }
            if (driver.isEmpty()) return;
            // Written only when missing, so a cut file would stay for good.
            try {
                const QString odbc = dir + QStringLiteral("/odbc.ini");
                if (!QFileInfo::exists(odbc)) WriteFileWhole(odbc, {});
                WriteFileWhole(ini, "[MySQL ODBC 3.51 Driver]\nDescription=MariaDB Connector/ODBC\nDriver=" +
                                        driver.toUtf8() + "\nThreading=0\n");
            } catch (const Error&) {
                return;
            }
        }
        qputenv("ODBCSYSINI", QFile::encodeName(dir));
    });
}

}  // namespace platform::db
