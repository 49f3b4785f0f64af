#include "shell/ClientFields.h"

#include "platform/os/Settings.h"
#include "platform/text/Ansi.h"

#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <cmath>

namespace shell {

namespace {

const char* const kClientColumns[] = {
    // names
    "cName", "cmidname", "clastname",
    // identity
    "cPAN", "dDOB", "cSignPerson", "cFather",
    // address and contact
    "cHouseNo", "cHouseName", "cStreet", "cArea", "cCity", "cState", "cPin", "cStdCode", "cPhone", "cMobile",
    "cFax", "cEmail",
    // web site and residence
    "cWebsite", "cHouseNoR", "cHouseNameR", "cStreetR", "cAreaR", "cCityR", "cStateR", "cPinR", "cStdCodeR",
    "cPhoneR"};
constexpr int kNameEnd = 3, kIdentityEnd = 7, kContactEnd = 19, kClientEnd = 29;

const char* const kFilerColumns[] = {
    "NAME",      "PANNO",    "TANNO",   "FLAT_NO", "FLOOR_NO", "BUILDING_NAME", "BLOCK",        "STREET",
    "CITY",      "DISTRIC",  "STATE",   "WEBSITE", "PIN",      "NAME1",         "DESIGNATION",  "FLAT1",
    "BUILDING1", "STREET1",  "AREA1",   "CITY1",   "FAX_NOS",  "STATE1",        "PIN1",         "FPHONE1",
    "FPHONE2",   "RPHONE1",  "RPHONE2", "FNAME",   "FILER_STATUS", "STDCODE",   "EMAIL",        "R_STD_CODE",
    "REMARKS",   "MEDIUM_AIR", "CIB",   "OFFICE_NAME"};

const char* const kDeductorColumns[] = {"Name",  "panno",       "tanno", "flat",     "building", "street",  "area",
                                        "city",  "state",       "website", "pin",    "name1",    "designation",
                                        "flat1", "building1",   "street1", "area1",  "city1",    "state1",
                                        "ded_status"};

int ansiCode(QChar ch)
{
    const QByteArray b = platform::ToAnsi(QString(ch));
    return b.isEmpty() ? 0 : static_cast<unsigned char>(b.at(0));
}

// The key's bytes from text (the argument is overwritten with its reverse).
QByteArray keyBytes(QString& text)
{
    std::reverse(text.begin(), text.end());
    const QString seed = FieldKeySeed();
    const qsizetype n = seed.size();
    qsizetype j = static_cast<qsizetype>(std::nearbyint(static_cast<double>(n) / 2.0));  // halves to even
    if (j >= n) j = 0;
    QByteArray key;
    key.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int c = ansiCode(text.at(i));
        const int s = n > 0 ? ansiCode(seed.at(j)) : 0;
        const auto v = static_cast<int16_t>(i + c + j + s);
        key += static_cast<char>(WrapCharCode(v));
        if (n > 0 && ++j >= n) j = 0;
    }
    key.replace(QByteArray(1, '\0'), QByteArray("#(0)"));
    key.replace(QByteArray(1, '\''), QByteArray("#(39)"));
    key.replace(QByteArray(1, '\\'), QByteArray("#(92)"));
    return key;
}

// A fresh key for every expression builder; nothing keeps it. It goes into
// the statement as a hexadecimal literal: its bytes reach the server exactly,
// whatever the connection's character set (a quoted text would arrive as
// UTF-8, two bytes for every key byte of 128 or more).
QString freshKey()
{
    QString seed = FieldKeySeed();
    return QStringLiteral("X'") + QString::fromLatin1(keyBytes(seed).toHex()) + u'\'';
}

QString decodeExpr(const QString& ref, const QString& key)
{
    return QStringLiteral("Decode(left(") + ref + QStringLiteral(",length(") + ref + QStringLiteral(")-1),") + key +
           QStringLiteral(")");
}

// The alias that a flag other than "False" gives: the flag itself, or for a
// blank flag the piece of the text after its first ".".
QString aliasFor(const QString& flag, const QString& text)
{
    if (!flag.trimmed().isEmpty()) return flag;
    const QStringList pieces = text.split(u'.');
    return pieces.size() > 1 ? pieces.at(1) : text;
}

// Mode 0 and the prefix rule shared by every decoding builder. Returns true
// when the result is final.
bool decodeSingle(QString& prefix, const QString& flag, int mode, const QString& key, QString& result)
{
    if (mode == 0) {
        result = decodeExpr(prefix, key);
        if (flag == QLatin1String("False")) return true;
        result += aliasFor(flag, prefix);
    }
    if (!prefix.isEmpty()) prefix += u'.';
    return false;
}

void appendColumns(QString& out, const char* const* cols, int from, int to, const QString& prefix,
                   const QString& flag, const QString& key, bool firstWithoutComma)
{
    for (int i = from; i < to; ++i) {
        const QString c = QLatin1String(cols[i]);
        if (!(firstWithoutComma && i == from)) out += QStringLiteral(", ");
        out += decodeExpr(prefix + c, key);
        if (flag != QLatin1String("False")) out += c;
    }
}

QString finish(QString result)
{
    if (result.startsWith(u',')) result.remove(0, 1);
    return result;
}

QString decodeWholeTable(QString& prefix, const QString& flag, int mode, const char* const* cols, int count)
{
    const QString key = freshKey();
    QString result;
    if (decodeSingle(prefix, flag, mode, key, result)) return result;
    if (mode == 1 || mode == 4) {
        result.clear();
        appendColumns(result, cols, 0, count, prefix, flag, key, true);
    } else if (mode != 0) {
        result.clear();
    }
    return finish(result);
}

QStringList splitItems(const QString& text, QChar sep)
{
    // An empty list has no items (not one empty item).
    return text.isEmpty() ? QStringList() : text.split(sep);
}

QString encodeList(const QString& columns, const QString& values, bool assignments)
{
    const QStringList cols = splitItems(columns, u',');
    const QStringList vals = splitItems(values, u'|');
    if (cols.size() != vals.size()) return {};
    QString out;
    for (qsizetype i = 0; i < cols.size(); ++i) {
        if (!out.isEmpty()) out += u',';
        if (assignments) out += cols.at(i) + u'=';
        if (IsEncodedClientColumn(cols.at(i))) {
            QString v = vals.at(i);
            out += EncodeFieldExpr(v, QStringLiteral("False"));
        } else {
            out += vals.at(i);
        }
    }
    return out;
}

}  // namespace

QString FieldKeySeed()
{
    // The shipped seed, the same one the suite's client master writes with;
    // an installation may set its own.
    return platform::GetSetting(QStringLiteral("YavForm"), QStringLiteral("Installation"),
                                QStringLiteral("FieldKeySeed"), QStringLiteral("vantorix.qor.soft"));
}

int WrapCharCode(int value)
{
    if (value >= 256) return value % 256;
    if (value >= 0) return value;
    return ((value % 256) + 256) % 256;
}

QString BuildFieldKey(QString& text)
{
    return platform::FromAnsi(keyBytes(text));
}

QString MaskFieldKey(const QString& sql)
{
    QString masked = sql;
    const QString key = freshKey();
    if (!key.isEmpty()) masked.replace(key, QStringLiteral("*"));
    return masked;
}

QString DecodeClientColumns(QString& prefix, const QString& aliasFlag, int mode)
{
    const QString key = freshKey();
    QString result;
    if (decodeSingle(prefix, aliasFlag, mode, key, result)) return result;
    if (mode >= 1 && mode <= 4) {
        result.clear();
        if (mode == 1 || mode == 4) appendColumns(result, kClientColumns, 0, kNameEnd, prefix, aliasFlag, key, true);
        if (mode == 2 || mode == 4)
            appendColumns(result, kClientColumns, kNameEnd, kIdentityEnd, prefix, aliasFlag, key, false);
        if (mode == 3 || mode == 4) {
            appendColumns(result, kClientColumns, kIdentityEnd, kContactEnd, prefix, aliasFlag, key, false);
            if (aliasFlag != QLatin1String("True"))
                appendColumns(result, kClientColumns, kContactEnd, kClientEnd, prefix, aliasFlag, key, false);
        }
    } else if (mode != 0) {
        result.clear();
    }
    return finish(result);
}

QString DecodeClientColumns(const QString& prefix, const QString& aliasFlag, int mode)
{
    QString p = prefix;
    return DecodeClientColumns(p, aliasFlag, mode);
}

QString DecodeFilerColumns(QString& prefix, const QString& aliasFlag, int mode)
{
    return decodeWholeTable(prefix, aliasFlag, mode, kFilerColumns, static_cast<int>(std::size(kFilerColumns)));
}

QString DecodeDeductorColumns(QString& prefix, const QString& aliasFlag, int mode)
{
    return decodeWholeTable(prefix, aliasFlag, mode, kDeductorColumns,
                            static_cast<int>(std::size(kDeductorColumns)));
}

QString EncodeFieldExpr(QString& value, const QString& aliasFlag)
{
    value.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    QString expr = QStringLiteral("concat(Encode(") + value + u',' + freshKey() + QStringLiteral("),'a')");
    if (aliasFlag == QLatin1String("False")) return expr;
    return expr + aliasFor(aliasFlag, value);
}

QString EncodeInsertValues(const QString& columns, const QString& values)
{
    return encodeList(columns, values, false);
}

QString EncodeUpdateList(const QString& columns, const QString& values)
{
    return encodeList(columns, values, true);
}

bool IsEncodedClientColumn(const QString& column)
{
    const QString c = column.trimmed().toUpper();
    for (const char* name : kClientColumns)
        if (c == QString::fromLatin1(name).toUpper()) return true;
    return false;
}

}  // namespace shell
