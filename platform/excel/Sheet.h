#pragma once
#include <QString>
#include <cstdint>
#include <vector>

namespace platform::excel {

// A worksheet held in memory: the spreadsheet steps (inserting and deleting
// rows and columns, merging, borders, alignment) work on it, and it is
// written once as an .xlsx workbook. Rows and columns count from 0.
enum class HAlign : uint8_t { General, Left, Center, Right };
// Border lines: none, thin (a continuous line of thin weight), medium.
enum class Line : uint8_t { None, Thin, Medium };

struct Format {
    bool bold = false, italic = false, underline = false;
    double fontSize = 0;        // 0: the workbook's default (11)
    QString fontName;           // empty: the workbook's default
    int64_t fontColor = -1;     // &H00BBGGRR, -1 automatic
    int64_t fill = -1;          // &H00BBGGRR, -1 none
    HAlign align = HAlign::General;
    Line left = Line::None, top = Line::None, right = Line::None, bottom = Line::None;
    bool operator==(const Format&) const = default;
};

struct Cell {
    enum class Kind : uint8_t { Blank, Text, Number, Formula };
    Kind kind = Kind::Blank;
    QString text;     // the text, or the formula ("=A1+B1")
    double number = 0;
    Format format;
};

struct Range {
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    bool operator==(const Range&) const = default;
};

class Sheet {
public:
    QString name = QStringLiteral("Sheet1");

    int RowCount() const { return int(rows_.size()); }
    int ColCount() const { return cols_; }
    // The cell, made (with its row and column) when missing.
    Cell& At(int row, int col);
    const Cell* Find(int row, int col) const;
    void SetText(int row, int col, const QString& text);
    void SetNumber(int row, int col, double value);
    void SetFormula(int row, int col, const QString& formula);
    void Clear(int row, int col);  // keeps the format

    // Column widths in characters; negative: the default.
    double ColWidth(int col) const { return col >= 0 && col < int(widths_.size()) ? widths_[col] : -1; }
    void SetColWidth(int col, double chars);

    // Shifts rows from `row` down by `count`; merges below move with them.
    void InsertRows(int row, int count);
    // Removes rows (or a column); merges shrink or go.
    void DeleteRows(int row, int count);
    void DeleteColumn(int col);

    void Merge(const Range& r);
    const std::vector<Range>& Merges() const { return merges_; }

    // Applies a change of format to every cell of a range (cells are made).
    template <typename F> void Each(const Range& r, F&& change)
    {
        for (int row = r.row1; row <= r.row2; ++row)
            for (int col = r.col1; col <= r.col2; ++col) change(At(row, col).format, row, col);
    }
    void BorderAround(const Range& r, Line line = Line::Thin);
    void BorderInsideVertical(const Range& r, Line line = Line::Thin);
    void BorderAll(const Range& r, Line line = Line::Thin);

    // Every cell, written or not, gets a white interior and a black font.
    bool whiteSheet = false;

private:
    std::vector<std::vector<Cell>> rows_;
    std::vector<double> widths_;
    std::vector<Range> merges_;
    int cols_ = 0;
};

// Writes the sheet as the only worksheet of an .xlsx workbook, through a
// temporary file renamed over `path` at the end. Throws platform::Error
// naming the file and the reason; an earlier file of that name then stays.
void WriteWorkbook(const QString& path, const Sheet& sheet);

// The column's letters: 0 is "A", 25 "Z", 26 "AA".
QString ColumnLetters(int col);

}  // namespace platform::excel
