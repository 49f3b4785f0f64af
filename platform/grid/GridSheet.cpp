#include "platform/grid/GridSheet.h"

#include "platform/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/Colors.h"

#include <QRegularExpression>

namespace platform::grid {

using platform::excel::Sheet;

bool IsPlainNumber(const QString& text, double* value)
{
    static const QRegularExpression plain(QStringLiteral("^-?(0|[1-9][0-9]{0,14})(\\.[0-9]+)?$"));
    if (!plain.match(text).hasMatch()) return false;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (ok && value) *value = v;
    return ok;
}

Sheet GridSheet(const FlexGrid& grid, bool withFixed)
{
    Sheet sheet;
    const int r0 = withFixed ? 0 : grid.FixedRows(), c0 = withFixed ? 0 : grid.FixedCols();
    // Excel measures columns in characters of about 7 pixels.
    for (int c = c0; c < grid.Cols(); ++c)
        sheet.SetColWidth(c - c0, double(grid.ColWidth(c)) / platform::TwipsPerPixelX() / 7.0);
    for (int r = r0; r < grid.Rows(); ++r)
        for (int c = c0; c < grid.Cols(); ++c) {
            const QString text = grid.TextMatrix(r, c);
            double v = 0;
            if (IsPlainNumber(text, &v)) sheet.SetNumber(r - r0, c - c0, v);
            else if (!text.isEmpty()) sheet.SetText(r - r0, c - c0, text);
            if (const auto* st = grid.Model()->StyleOf(r, c)) {
                auto& f = sheet.At(r - r0, c - c0).format;
                f.bold = st->bold;
                f.italic = st->italic;
                f.underline = st->underline;
            }
            const CellRange m = grid.GetMergedRange(r, c);
            if (m.row1 == r && m.col1 == c && (m.row2 > r || m.col2 > c) && r >= r0 && c >= c0)
                sheet.Merge({r - r0, c - c0, m.row2 - r0, m.col2 - c0});
        }
    return sheet;
}

void FlexGrid::SaveGrid(const QString& fileName, int kind, int withFixed)
{
    if (kind != 6) throw platform::Error(QStringLiteral("This kind of file cannot be written: ") + QString::number(kind));
    platform::excel::WriteWorkbook(fileName, GridSheet(*this, withFixed != 0));
}

}  // namespace platform::grid
