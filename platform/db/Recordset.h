#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace platform::db {

// One value of a result: NULL is distinct from empty text.
class Field {
public:
    Field() = default;
    Field(QString name, QVariant value) : name_(std::move(name)), value_(std::move(value)) {}
    const QString& name() const { return name_; }
    bool isNull() const { return value_.isNull(); }
    const QVariant& value() const { return value_; }
    // Text of the value; NULL reads as empty text.
    QString text() const;
    qlonglong toLongLong() const { return value_.toLongLong(); }
    double toDouble() const { return value_.toDouble(); }

private:
    QString name_;
    QVariant value_;
};

// A forward result. Rows are read completely when the statement runs, so the
// record set outlives the statement and knows its row count.
class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList names, std::vector<std::vector<QVariant>> rows, long long affected);

    bool eof() const { return pos_ >= rows_.size(); }
    bool bof() const { return rows_.empty(); }
    void moveNext() { if (pos_ < rows_.size()) ++pos_; }
    void moveFirst() { pos_ = 0; }
    long long recordCount() const { return static_cast<long long>(rows_.size()); }
    long long rowsAffected() const { return affected_; }

    int fieldCount() const { return names_.size(); }
    const QStringList& fieldNames() const { return names_; }
    QString fieldName(int index) const { return names_.value(index); }

    // Current row's field by position. Throws DbError at EOF or out of range.
    Field field(int index) const;
    // By name, ignoring case. The first field of that name, or with
    // occurrence > 0 the later ones (results that repeat a column name).
    Field field(const QString& name, int occurrence = 0) const;
    // The last field of that name: a decoded column that follows its stored one.
    Field lastField(const QString& name) const;
    bool hasField(const QString& name) const;
    int indexOf(const QString& name, int occurrence = 0) const;

    const std::vector<std::vector<QVariant>>& rows() const { return rows_; }

private:
    QStringList names_;
    std::vector<std::vector<QVariant>> rows_;
    size_t pos_ = 0;
    long long affected_ = -1;
};

}  // namespace platform::db
