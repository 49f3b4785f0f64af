#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// Reads back the first worksheet of an .xlsx workbook (unzipped with libzip,
// parsed with QXmlStreamReader): values, formulas, merged blocks and the look
// of each cell, so tests check what a spreadsheet program would show.
struct XlsxCell {
    QString value;    // the text, or the number as written
    QString formula;  // without the leading "="
    bool bold = false;
    double fontSize = 0;
    QString align;    // "left", "center", "right" or empty
    QString fill;     // "FFFFFFFF" style ARGB, empty when none
    QString left, top, right, bottom;  // border styles ("thin"), empty when none
};

class XlsxReader {
public:
    // False (with the reason in error()) when the file is no workbook.
    bool Open(const QString& path);
    QString error() const { return error_; }
    QString sheetName() const { return sheetName_; }
    // Cells by reference ("A1"); a missing cell reads as an empty one.
    XlsxCell cell(const QString& ref) const { return cells_.value(ref); }
    bool has(const QString& ref) const { return cells_.contains(ref); }
    QString value(const QString& ref) const { return cells_.value(ref).value; }
    QStringList merges() const { return merges_; }
    // The highest row and column that hold a value (1-based; 0 when none).
    int lastRow() const { return lastRow_; }
    int lastCol() const { return lastCol_; }

private:
    QString error_, sheetName_;
    QMap<QString, XlsxCell> cells_;
    QStringList merges_;
    int lastRow_ = 0, lastCol_ = 0;
};
