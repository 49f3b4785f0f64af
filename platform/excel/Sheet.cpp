/*
 * Keeps one worksheet in memory and turns it into an .xlsx file. Cells sit in ragged rows that
 * grow when touched, while column widths, merged blocks and the overall column count are kept
 * beside them, so inserting or deleting has to shift whichever of these it affects. Writing is a
 * separate last step: column formats, merged blocks and then cells go to libxlsxwriter, which
 * fills a temporary file beside the target. That file gets its permissions before it is renamed
 * into place.
 */
#include "platform/excel/Sheet.h"

#include "platform/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace platform::excel {

// Counts in base 26 without a zero digit, hence the one taken off in each round. Column 27 starts
// as c = 28: 27 % 26 gives B, then c = 1 gives A, so "AB". A negative column gives an empty
// string.
QString ColumnLetters(int col)
{
    QString s;
    for (int c = col + 1; c > 0; c = (c - 1) / 26) s.prepend(QChar(u'A' + (c - 1) % 26));
    return s;
}

// Both indexes must be 0 or more. A row grows only as far as its last touched cell, while cols_
// holds the widest extent. The reference holds until the next call that grows or shifts rows,
// since the vectors may move.
Cell& Sheet::At(int row, int col)
{
    if (row >= int(rows_.size())) rows_.resize(row + 1);
    if (col >= cols_) cols_ = col + 1;
    auto& r = rows_[row];
    if (col >= int(r.size())) r.resize(col + 1);
    return r[col];
}

// Null also for a cell inside ColCount() when its own row is shorter than that.
const Cell* Sheet::Find(int row, int col) const
{
    if (row < 0 || row >= int(rows_.size()) || col < 0 || col >= int(rows_[row].size())) return nullptr;
    return &rows_[row][col];
}

void Sheet::SetText(int row, int col, const QString& text)
{
    Cell& c = At(row, col);
    // An empty text makes the cell blank, so it reaches the file only if it has a format to show.
    c.kind = text.isEmpty() ? Cell::Kind::Blank : Cell::Kind::Text;
    c.text = text;
}

void Sheet::SetNumber(int row, int col, double value)
{
    Cell& c = At(row, col);
    c.kind = Cell::Kind::Number;
    c.number = value;
    c.text.clear();
}

void Sheet::SetFormula(int row, int col, const QString& formula)
{
    Cell& c = At(row, col);
    c.kind = Cell::Kind::Formula;
    c.text = formula;
}

void Sheet::Clear(int row, int col)
{
    // Unlike the setters, clearing makes no cell where there was none.
    if (row < int(rows_.size()) && col < int(rows_[row].size())) {
        Cell& c = rows_[row][col];
        c.kind = Cell::Kind::Blank;
        c.text.clear();
        c.number = 0;
    }
}

void Sheet::SetColWidth(int col, double chars)
{
    if (col < 0) return;
    // Columns skipped over get -1, the default width, not 0.
    if (col >= int(widths_.size())) widths_.resize(col + 1, -1);
    widths_[col] = chars;
    // A width alone widens the sheet, so the column is written even when it has no cells.
    cols_ = std::max(cols_, col + 1);
}

void Sheet::InsertRows(int row, int count)
{
    if (count <= 0 || row < 0) return;
    // The new rows hold no cells at all. Past the last row there is nothing to push down.
    if (row < int(rows_.size())) rows_.insert(rows_.begin() + row, count, {});
    // A block starting at or below the row moves whole; one that the row cuts grows. Rows 2 to 5
    // with two rows inserted at 4 become 2 to 7.
    for (Range& m : merges_) {
        if (m.row1 >= row) m.row1 += count;
        if (m.row2 >= row) m.row2 += count;
    }
}

void Sheet::DeleteRows(int row, int count)
{
    if (count <= 0 || row < 0) return;
    const int last = row + count - 1;
    if (row < int(rows_.size())) rows_.erase(rows_.begin() + row, rows_.begin() + std::min<int>(last + 1, int(rows_.size())));
    // A block keeps its rows outside the deleted ones: rows below move up, and
    // a block wholly inside goes with them (never left behind on another row).
    auto moved = [&](int r, bool first) {
        if (r > last) return r - count;
        if (r >= row) return first ? row : row - 1;
        return r;
    };
    // Deleting rows 3 to 5 turns a block over rows 4 to 8 into 3 to 5. A block over 4 to 5 becomes
    // 3 to 2, which is empty, and is dropped, as is a block left with a single cell.
    std::vector<Range> kept;
    for (Range m : merges_) {
        m.row1 = moved(m.row1, true);
        m.row2 = moved(m.row2, false);
        if (m.row2 >= m.row1 && (m.row2 > m.row1 || m.col2 > m.col1)) kept.push_back(m);
    }
    merges_ = kept;
}

void Sheet::DeleteColumn(int col)
{
    if (col < 0) return;
    for (auto& r : rows_)
        if (col < int(r.size())) r.erase(r.begin() + col);
    if (col < int(widths_.size())) widths_.erase(widths_.begin() + col);
    if (col < cols_) --cols_;
    std::vector<Range> kept;
    for (Range m : merges_) {
        // A block starting at the deleted column keeps its start, because the next column slides
        // into that place; only its end moves. Columns 2 to 4 without column 2 become 2 to 3.
        if (m.col1 > col) --m.col1;
        if (m.col2 >= col) --m.col2;
        if (m.col2 >= m.col1 && (m.row2 > m.row1 || m.col2 > m.col1)) kept.push_back(m);
    }
    merges_ = kept;
}

void Sheet::Merge(const Range& r)
{
    if (r.row2 < r.row1 || r.col2 < r.col1 || (r.row1 == r.row2 && r.col1 == r.col2)) return;
    // A new block replaces blocks it overlaps, as a spreadsheet asks to.
    std::erase_if(merges_, [&](const Range& m) {
        // Two blocks overlap unless one lies wholly above, below, left or right of the other.
        return !(m.row2 < r.row1 || m.row1 > r.row2 || m.col2 < r.col1 || m.col1 > r.col2);
    });
    merges_.push_back(r);
    // Makes the last cell, so that the row and column counts cover the whole block.
    At(r.row2, r.col2);
}

void Sheet::BorderAround(const Range& r, Line line)
{
    Each(r, [&](Format& f, int row, int col) {
        if (row == r.row1) f.top = line;
        if (row == r.row2) f.bottom = line;
        if (col == r.col1) f.left = line;
        if (col == r.col2) f.right = line;
    });
}

void Sheet::BorderInsideVertical(const Range& r, Line line)
{
    // An inner line belongs to two cells, so it is set on both; the outer edges keep what they
    // had.
    Each(r, [&](Format& f, int, int col) {
        if (col > r.col1) f.left = line;
        if (col < r.col2) f.right = line;
    });
}

void Sheet::BorderAll(const Range& r, Line line)
{
    Each(r, [&](Format& f, int, int) { f.left = f.top = f.right = f.bottom = line; });
}

namespace {

uint8_t lxwLine(Line l) { return l == Line::Thin ? LXW_BORDER_THIN : l == Line::Medium ? LXW_BORDER_MEDIUM : LXW_BORDER_NONE; }
// Swaps the red and blue bytes, as the library wants red on top: 0x0000FF becomes 0xFF0000. Bits
// above the lowest 24 are dropped.
lxw_color_t lxwColor(int64_t ole)
{
    const uint32_t v = uint32_t(ole);
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

// Formats are made once per distinct look.
class Formats {
public:
    Formats(lxw_workbook* wb, bool white) : wb_(wb), white_(white) {}
    // Runs of like cells are answered by the last format, others by a search through those made.
    // The workbook owns the formats, so the pointers end with workbook_close.
    lxw_format* Get(const Format& f)
    {
        if (last_ && f == lastKey_) return last_;
        for (auto& [key, fmt] : made_)
            if (key == f) return remember(f, fmt);
        lxw_format* fmt = workbook_add_format(wb_);
        if (f.bold) format_set_bold(fmt);
        if (f.italic) format_set_italic(fmt);
        if (f.underline) format_set_underline(fmt, LXW_UNDERLINE_SINGLE);
        if (f.fontSize > 0) format_set_font_size(fmt, f.fontSize);
        if (!f.fontName.isEmpty()) format_set_font_name(fmt, f.fontName.toUtf8().constData());
        if (f.fontColor >= 0) format_set_font_color(fmt, lxwColor(f.fontColor));
        else if (white_) format_set_font_color(fmt, LXW_COLOR_BLACK);
        const int64_t fill = f.fill >= 0 ? f.fill : white_ ? 0xFFFFFF : -1;
        if (fill >= 0) {
            format_set_pattern(fmt, LXW_PATTERN_SOLID);
            format_set_bg_color(fmt, lxwColor(fill));
        }
        switch (f.align) {
        case HAlign::Left: format_set_align(fmt, LXW_ALIGN_LEFT); break;
        case HAlign::Center: format_set_align(fmt, LXW_ALIGN_CENTER); break;
        case HAlign::Right: format_set_align(fmt, LXW_ALIGN_RIGHT); break;
        case HAlign::General: break;
        }
        format_set_left(fmt, lxwLine(f.left));
        format_set_top(fmt, lxwLine(f.top));
        format_set_right(fmt, lxwLine(f.right));
        format_set_bottom(fmt, lxwLine(f.bottom));
        made_.emplace_back(f, fmt);
        return remember(f, fmt);
    }
    // On a white sheet no cell is plain: even an untouched look needs the white fill and black
    // font.
    bool Plain(const Format& f) const { return !white_ && f == Format{}; }

private:
    lxw_format* remember(const Format& f, lxw_format* fmt)
    {
        lastKey_ = f;
        last_ = fmt;
        return fmt;
    }
    lxw_workbook* wb_;
    bool white_;
    std::vector<std::pair<Format, lxw_format*>> made_;
    Format lastKey_;
    lxw_format* last_ = nullptr;
};

QString sheetName(const QString& wanted)
{
    // A worksheet name has at most 31 characters and none of []:*?/\ .
    QString n = wanted;
    for (QChar bad : {u'[', u']', u':', u'*', u'?', u'/', u'\\'}) n.replace(bad, u'_');
    // Trimming comes before the cut to 31, so outer spaces use up none of the length.
    n = n.trimmed().left(31);
    if (n.startsWith(u'\'')) n[0] = u'_';
    if (n.endsWith(u'\'')) n[n.size() - 1] = u'_';
    return n.isEmpty() ? QStringLiteral("Sheet1") : n;
}

}  // namespace

void WriteWorkbook(const QString& path, const Sheet& sheet)
{
    const QFileInfo target(path);
    auto fail = [&](const QString& why) {
        return platform::Error(QStringLiteral("Cannot write ") + QDir::toNativeSeparators(path) + QStringLiteral(": ") + why);
    };
    if (!target.absoluteDir().exists()) throw fail(QStringLiteral("the folder does not exist"));
    // In the target's own folder, so that the final rename stays within one file system and
    // replaces the file in one step.
    QTemporaryFile tmp(target.absoluteDir().filePath(QStringLiteral(".") + target.fileName() + QStringLiteral(".XXXXXX")));
    if (!tmp.open()) throw fail(tmp.errorString());
    const QByteArray tmpName = QFile::encodeName(tmp.fileName());
    // Closed because the library opens the file by name; the file itself stays and keeps the name
    // taken.
    tmp.close();

    lxw_workbook_options options{};
    const QByteArray tmpDir = QFile::encodeName(target.absolutePath());
    // The options hold only a pointer, so tmpDir has to outlive the workbook.
    options.tmpdir = const_cast<char*>(tmpDir.constData());
    lxw_workbook* wb = workbook_new_opt(tmpName.constData(), &options);
    if (!wb) throw fail(QStringLiteral("the workbook cannot be made"));
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName(sheet.name).toUtf8().constData());
    Formats formats(wb, sheet.whiteSheet);

    // Column formats first: widths, and the white sheet for cells never written.
    const int cols = std::max(sheet.ColCount(), sheet.whiteSheet ? 256 : 0);
    for (int c = 0; c < cols; ++c) {
        const double w = sheet.ColWidth(c);
        if (w < 0 && !sheet.whiteSheet) continue;
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), w < 0 ? LXW_DEF_COL_WIDTH : w,
                             sheet.whiteSheet ? formats.Get(Format{}) : nullptr);
    }
    // Merging writes an empty first cell, so it has to come before the cell loop, which puts the
    // real content there.
    for (const Range& m : sheet.Merges()) {
        const Cell* first = sheet.Find(m.row1, m.col1);
        worksheet_merge_range(ws, lxw_row_t(m.row1), lxw_col_t(m.col1), lxw_row_t(m.row2), lxw_col_t(m.col2), "",
                              formats.Get(first ? first->format : Format{}));
    }
    for (int r = 0; r < sheet.RowCount(); ++r)
        for (int c = 0; c < sheet.ColCount(); ++c) {
            const Cell* cell = sheet.Find(r, c);
            if (!cell) continue;
            lxw_format* fmt = formats.Plain(cell->format) ? nullptr : formats.Get(cell->format);
            const auto row = lxw_row_t(r);
            const auto col = lxw_col_t(c);
            switch (cell->kind) {
            case Cell::Kind::Text: worksheet_write_string(ws, row, col, cell->text.toUtf8().constData(), fmt); break;
            case Cell::Kind::Number: worksheet_write_number(ws, row, col, cell->number, fmt); break;
            case Cell::Kind::Formula: worksheet_write_formula(ws, row, col, cell->text.toUtf8().constData(), fmt); break;
            case Cell::Kind::Blank:
                if (fmt) worksheet_write_blank(ws, row, col, fmt);
                break;
            }
        }
    // Writes the file and frees the workbook with its formats, on failure too; none of them may be
    // used after this.
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR) {
        QFile::remove(QFile::decodeName(tmpName));
        throw fail(QString::fromUtf8(lxw_strerror(err)));
    }
    // The temporary file is the owner's alone; the workbook gets the mode of
    // the file it replaces, or the one any new file of the user's gets.
    struct stat st {};
    mode_t mode = 0;
    if (::stat(QFile::encodeName(target.absoluteFilePath()).constData(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
        // mode 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::chmod(tmpName.constData(), mode) != 0) {
        // The reason is taken before the removal, which could change errno.
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(QFile::decodeName(tmpName));
        throw fail(why);
    }
    if (std::rename(tmpName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(QFile::decodeName(tmpName));
        throw fail(why);
    }
}

}  // namespace platform::excel
