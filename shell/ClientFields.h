#pragma once
#include <QString>

namespace shell {

// SQL expressions that encode and decode the suite's encoded client columns on
// the server. The builders only build text; they run nothing. The field key
// they carry is derived from the installation's seed on every call and must
// never be kept, logged or shown: do not print the texts these builders return.

// The seed of the field key, a setting of the installation:
// "YavForm" \ "Installation" \ "FieldKeySeed", with the shipped seed as default.
QString FieldKeySeed();

// The field key from text (in practice a fresh copy of the seed), one
// character per key byte in the ANSI code page. The argument is overwritten
// with its reverse. The expressions carry the key's bytes as a hexadecimal
// literal (X'...'), never as quoted text.
QString BuildFieldKey(QString& text);
// The statement with the field key's literal replaced by "*", for keeping a
// statement on record.
QString MaskFieldKey(const QString& sql);
// A character code 0 to 255.
int WrapCharCode(int value);

// Select list for listemp (modes 1 to 4) or one expression (mode 0). A prefix
// that is not empty gains a trailing "." in the caller's variable (not in mode
// 0 with the flag "False"). The flag: "False" no aliases, "True" leaves out the
// web site and residence columns, else (mode 0) the alias to use.
QString DecodeClientColumns(QString& prefix, const QString& aliasFlag, int mode);
QString DecodeClientColumns(const QString& prefix, const QString& aliasFlag, int mode);
// The same for the suite's eairfiler_DETAIL and DEDUCTER_DETAIL (modes 0, 1 and 4).
QString DecodeFilerColumns(QString& prefix, const QString& aliasFlag, int mode);
QString DecodeDeductorColumns(QString& prefix, const QString& aliasFlag, int mode);

// Encoding expression of one value (an SQL expression, such as a quoted
// literal); its backslashes are doubled in the caller's variable too.
QString EncodeFieldExpr(QString& value, const QString& aliasFlag);
// INSERT value list / UPDATE assignment list for listemp: columns split at ",",
// values at "|"; an empty text when their counts differ.
QString EncodeInsertValues(const QString& columns, const QString& values);
QString EncodeUpdateList(const QString& columns, const QString& values);

// True for one of the 29 encoded columns of listemp (compared in capitals, trimmed).
bool IsEncodedClientColumn(const QString& column);

}  // namespace shell
