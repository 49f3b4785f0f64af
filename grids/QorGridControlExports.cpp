// The full grid control's outputs: the XML document, the formatted workbook
// and the printout in the document editor.
#include "grids/GridExports.h"
#include "grids/QorGrid.h"
#include "grids/QorGridControl.h"

#include "platform/Error.h"
#include "platform/editor/DocumentEditor.h"
#include "platform/editor/EditorTables.h"
#include "platform/excel/Sheet.h"
#include "platform/grid/FlexGrid.h"
#include "platform/grid/GridSheet.h"
#include "platform/os/Launcher.h"
#include "platform/os/Settings.h"
#include "platform/text/Ansi.h"
#include "platform/ui/Dialogs.h"
#include "shell/Components.h"
#include "shell/Globals.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressBar>
#include <QSaveFile>
#include <cmath>

namespace grids {

namespace fg = platform::grid;
namespace xl = platform::excel;

namespace {

// The hourglass for as long as an output runs.
struct Hourglass {
    // The override cursors of QApplication form a stack, so this push needs exactly one pop. The
    // destructor does it on early returns and thrown exceptions alike.
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
};

// Empty when no window of the program is active. ExportToExcel reads it before its save dialog
// opens, then uses it in the dialog's title and as the sheet's name.
QString activeCaption()
{
    QWidget* w = QApplication::activeWindow();
    return w ? w->windowTitle() : QString();
}

// Whole(x): to a whole number, a half going to the even one.
long whole(double x) { return std::lround(std::nearbyint(x)); }

// A column can be out of sight in two ways, by a zero width or by the hidden flag, and either one
// is enough. shownRow applies the same rule to heights.
bool shownColumn(const fg::FlexGrid& g, int c) { return g.ColWidth(c) != 0 && !g.ColHidden(c); }
bool shownRow(const fg::FlexGrid& g, int r) { return g.RowHeight(r) != 0 && !g.RowHidden(r); }

}  // namespace

// Makes a text fit for both element content and element names, so it drops or swaps more than XML
// itself asks for: "1,250.50" becomes "1250.50" and "12/05" becomes "12-05".
QString QorGridControl::SetXMLVal(const QString& StrVal)
{
    QString s = StrVal;
    s.remove(u'=');
    s.remove(u',');
    s.remove(u'\'');
    // The ampersand has to go first. After the others it would also hit the entities they had just
    // put in, turning "<" into "&amp;lt;".
    s.replace(u'&', QStringLiteral("&amp;"));
    s.replace(u'<', QStringLiteral("&lt;"));
    s.replace(u'>', QStringLiteral("&gt;"));
    s.replace(u'"', QStringLiteral("&quot;"));
    s.replace(u'/', u'-');
    s.remove(u'%');
    s.remove(u'(');
    s.remove(u')');
    return s;
}

// Row 0 gives the element names and each later row becomes one Data_Dtl record, hidden rows and
// columns included. Two columns with the same heading give two elements of the same name in a
// record.
QByteArray GridXml(const fg::FlexGrid& g)
{
    QString out;
    auto line = [&out](const QString& s) {
        out += s;
        out += QStringLiteral("\r\n");
    };
    // Names are worked out once, before the rows: "Bill No" gives "Bill_No". The list keeps an
    // empty entry for a column without a name, so its index stays the column number.
    QStringList names;
    for (int c = 0; c < g.Cols(); ++c)
        names << (g.TextMatrix(0, c).isEmpty() ? QString()
                                               : QorGridControl::SetXMLVal(g.TextMatrix(0, c)).replace(u' ', u'_'));
    line(QStringLiteral("<Data_MAIN>"));
    for (int r = 1; r < g.Rows(); ++r) {
        line(QStringLiteral("<Data_Dtl>"));
        for (int c = 0; c < g.Cols(); ++c) {
            // A column is left out when its heading is empty, or when SetXMLVal leaves nothing of
            // it, as with "%".
            if (names[c].isEmpty()) continue;
            line(u'<' + names[c] + u'>' + QorGridControl::SetXMLVal(g.TextMatrix(r, c)) + QStringLiteral("</") + names[c] +
                 u'>');
        }
        line(QStringLiteral("</Data_Dtl>"));
    }
    line(QStringLiteral("</Data_MAIN>"));
    return platform::ToAnsi(out);
}

bool AnyShownColumn(const fg::FlexGrid& g)
{
    for (int c = 0; c < g.Cols(); ++c)
        if (shownColumn(g, c)) return true;
    return false;
}

// Copies the grid into a sheet, adds rows above it, formats the result, and removes hidden columns
// and rows last. Sheet positions count from 0. Until the final deletions, grid row r stands at
// sheet row r + 5.
xl::Sheet ExcelSheet(const fg::FlexGrid& g, const QString& sheetName, const QString& RptCaption, bool BorderAll,
                     bool formulas)
{
    xl::Sheet s = fg::GridSheet(g, true);
    s.name = sheetName.isEmpty() ? QStringLiteral("Sheet1") : sheetName;
    const int rows = g.Rows(), cols = g.Cols();
    // Without columns the last column L would be -1 and the ranges below would make no sense.
    if (cols == 0) return s;
    const int L = cols - 1;

    // This has to run before the rows are inserted, while a cell still has the same row number in
    // grid and sheet. The heading row is left alone.
    if (formulas)
        for (int r = 1; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const xl::Cell* cell = s.Find(r, c);
                if (cell && cell->kind == xl::Cell::Kind::Text && cell->text.startsWith(QStringLiteral("(-) "))) {
                    // With the sign mark rewritten, "(-) 25.50" becomes "-25.50" and is stored as
                    // the number -25.5. What is no plain number after that stays text.
                    const QString t = QString(cell->text).replace(QStringLiteral("(-) "), QStringLiteral("-"));
                    double v = 0;
                    if (fg::IsPlainNumber(t, &v)) s.SetNumber(r, c, v);
                    else s.SetText(r, c, t);
                }
                // Comes after the number step, so a cell with data ends up with the formula,
                // whatever its text was.
                const QString data = g.Cell(fg::flexcpData, r, c).toString();
                if (!data.isEmpty()) s.SetFormula(r, c, data);
            }

    s.InsertRows(0, 5);
    auto title = [&](int row, double size) {
        s.Merge({row, 0, row, L});
        s.Each({row, 0, row, L}, [&](xl::Format& f, int, int) { f.fontSize = size; });
    };
    title(0, 12);
    title(1, 10);
    title(3, 11);
    s.SetText(3, 0, RptCaption);
    s.Each({5, 0, 5, L}, [](xl::Format& f, int, int) { f.fontSize = 10; });
    s.Each({0, 0, 5, L}, [](xl::Format& f, int, int) {
        f.bold = true;
        f.align = xl::HAlign::Center;
    });

    // The grid stands in rows 6 to rows + 5 (from 1); its inner rows from 7 to rows + 4.
    const xl::Range grid{5, 0, rows + 4, L};
    s.BorderAround(grid);
    s.BorderInsideVertical(grid);
    // The heading and the grid's last row are left out. A short grid turns the range round: with 2
    // rows it would run from 6 to 5, so the ends are swapped.
    xl::Range inner{6, 0, rows + 3, L};
    if (inner.row2 < inner.row1) std::swap(inner.row1, inner.row2);
    if (BorderAll) s.BorderAll(inner);
    else s.BorderAround(inner);

    for (int c = 0; c < cols; ++c) {
        // Codes 0 to 2 are left, 3 to 5 centre and 6 to 8 right; other codes leave the cells as
        // they are. The range starts at 6, below the heading, which stays centred.
        const int a = g.ColAlignment(c);
        const xl::HAlign h = a >= 0 && a <= 2 ? xl::HAlign::Left : a >= 6 && a <= 8 ? xl::HAlign::Right
                             : a >= 3 && a <= 5 ? xl::HAlign::Center : xl::HAlign::General;
        if (h == xl::HAlign::General) continue;
        s.Each({6, c, rows + 5, c}, [h](xl::Format& f, int, int) { f.align = h; });
    }
    s.whiteSheet = true;

    for (int r = 0; r < rows; ++r) {
        if (!g.MergeRow(r)) continue;
        const int sr = r + 5;
        // The text in column 0 stands for the whole merged row, so the other cells are emptied
        // before the merge. This works with the full width L and must therefore come before
        // columns are deleted.
        for (int c = 1; c <= L; ++c) s.Clear(sr, c);
        s.Merge({sr, 0, sr, L});
        s.BorderAround({sr, 0, sr, L});
        s.Each({sr, 0, sr, L}, [](xl::Format& f, int, int) {
            f.align = xl::HAlign::Center;
            f.fontSize = 10;
        });
    }
    // Runs from the right so that a deletion doesn't shift columns still to be checked. If column
    // 2 went first, column 4 would become 3. The rows below go from the bottom for the same
    // reason.
    for (int c = cols; c >= 2; --c)
        if (g.ColHidden(c - 1)) s.DeleteColumn(c - 1);
    for (int r = rows - 1; r >= 1; --r)
        if (g.RowHidden(r)) s.DeleteRows(r + 5, 1);
    // Has to be last, because the row loop above counts on the offset of 5. Afterwards the grid's
    // heading stands at sheet row 2.
    s.DeleteRows(2, 3);
    return s;
}

void QorGridControl::cmdexcel_Click() { ExportToExcel(Grid, QString(), true, true, true); }

// Asks for the file, builds the sheet, writes it and opens it. A cancelled dialog ends it without
// a message. The grid's selection is moved to its first cell and isn't put back.
void QorGridControl::ExportToExcel(fg::FlexGrid* ObjGrid, const QString& RptCaption, bool, bool, bool BorderAll)
{
    if (!ObjGrid) return;
    Hourglass hourglass;
    const QString caption = activeCaption();
    const QString chosen = platform::Dialogs::Current().SaveFile(caption + QStringLiteral(" [Export To Excel]"), QString(),
                                                                QtFileFilter(QStringLiteral("Excel|*.xlsx")));
    // A path that ends in a separator has no file name and is treated like a cancelled dialog.
    if (chosen.isEmpty() || QFileInfo(chosen).fileName().isEmpty()) return;
    if (!AnyShownColumn(*ObjGrid)) {
        platform::MsgBox(QStringLiteral("Every column of the grid is hidden: there is nothing to export."),
                         platform::vbInformation);
        return;
    }
    const QString file = WorkbookName(chosen);
    ObjGrid->Select(0, 0);
    // Formulas are off unless the stored setting is "1", since a missing setting reads as "2".
    const bool formulas = platform::GetSetting(QStringLiteral("VX"), QStringLiteral("LX"), QStringLiteral("FUN"),
                                               QStringLiteral("2"))
                              .trimmed() == u"1";
    // Covers building the sheet as well as writing it. After a failure the file isn't opened.
    try {
        platform::excel::WriteWorkbook(file, ExcelSheet(*ObjGrid, caption, RptCaption, BorderAll, formulas));
    } catch (const platform::Error& e) {
        platform::ShowFailure(e, platform::vbCritical);
        return;
    }
    OpenExcelSheet(file);
}

// Used for the XML document as well as the workbook. The launcher's own message is shown if it
// gives one, otherwise a general one with the file name.
void QorGridControl::OpenExcelSheet(const QString& FileName)
{
    QString error;
    if (!platform::Launcher::Current().Open(FileName, &error))
        platform::MsgBox(error.isEmpty() ? QStringLiteral("Cannot open ") + FileName : error);
}

void QorGridControl::cmdxml_Click() { xmlExport(); }

void QorGridControl::xmlExport()
{
    const QString file = platform::Dialogs::Current().SaveFile(QString(), QString(),
                                                              QtFileFilter(QStringLiteral("HTML Documents (*.xml)|*.xml")));
    if (file.isEmpty()) return;
    const QByteArray bytes = GridXml(*Grid);
    // QSaveFile writes to a temporary file and replaces the target only on commit. If opening or
    // writing fails, commit is not reached and an existing file keeps its old content.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        platform::MsgBox(QStringLiteral("Cannot write ") + file + QStringLiteral(": ") + out.errorString(),
                         platform::vbCritical);
        return;
    }
    platform::MsgBox(QStringLiteral("File has been created sucessfully on ") + file, platform::vbInformation);
    OpenExcelSheet(file);
}

// ---------------------------------------------------------------- printout

platform::DocumentEditor& QorGridControl::editor() { return editor_ ? *editor_ : shell::ObjEditor(); }

// PrintGrid hides the bar again on each way out: after a refused new document, at the end and on
// an exception.
void QorGridControl::showProgress(int maximum)
{
    ProgressBar1->setRange(0, std::max(0, maximum));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
}

void QorGridControl::cmdreport_Click()
{
    // This false and the true in MnuPrint_Click lead to the same printout, because PrintGrid sets
    // the variable from each row before it reads it.
    bool merge = false;
    PrintGrid(QString(), Grid, merge, 1, QString(), QString());
}

void QorGridControl::MnuPrint_Click()
{
    bool merge = true;
    PrintGrid(QString(), Grid, merge, 1, QString(), QString());
}

// Lists the shown rows and columns by grid index and divides the usable width by whole
// percentages. Columns of 1000, 2000 and 3000 on 9000 get 17, 33 and the remaining 50 percent,
// that is 1530, 2970 and 4500.
PrintPlan PlanPrint(const fg::FlexGrid& g, int usable)
{
    PrintPlan p;
    double W = 0;
    for (int r = 0; r < g.Rows(); ++r)
        if (shownRow(g, r)) p.rows << r;
    for (int c = 0; c < g.Cols(); ++c)
        if (shownColumn(g, c)) {
            p.cols << c;
            W += g.ColWidth(c);
        }
    p.totalWidth = int(W);
    // Must agree with the page width P in PrintGrid, which uses the same limit of 15000 and the
    // same 1000 for the margins.
    if (usable <= 0) usable = (W > 15000 ? 20000 : 10000) - 1000;
    long remainder = 100;
    for (int c : p.cols) {
        // The grid's last column takes what is left of the 100 percent, so the rounding of the
        // others doesn't add up to a gap or an overhang.
        if (c == g.Cols() - 1) {
            p.widths << int(whole(double(remainder) * usable / 100.0));
        } else {
            const long share = whole(g.ColWidth(c) / W * 100.0);
            remainder -= share;
            p.widths << int(whole(double(share) * usable / 100.0));
        }
    }
    return p;
}

// Builds the document from top to bottom: header, heading table 100, small table 110, grid table
// 200, footer. Failures are shown here and not passed on, so the caller can't tell a failed
// printout from a finished one.
void QorGridControl::PrintGrid(const QString& TableHeading, fg::FlexGrid* grid, bool& IsMerge, int16_t BorderSize,
                               const QString& header, const QString& footer)
{
    if (!grid) return;
    try {
        // Declared inside the try block so that the normal cursor is back before the handler shows
        // its message.
        Hourglass hourglass;
        const PrintPlan plan = PlanPrint(*grid, 0);
        const int R = int(plan.rows.size()), C = int(plan.cols.size());
        // Checked before NewDocument, so an empty printout doesn't touch the document in the
        // editor.
        if (C == 0 || R == 0)
            throw platform::Error(QStringLiteral("Every column or row of the grid is hidden: there is nothing to print."));
        showProgress(R);
        platform::DocumentEditor& ed = editor();
        int printable = 0;
        const int P = plan.totalWidth > 15000 ? 20000 : 10000;
        if (!ed.NewDocument(P == 20000 ? QStringLiteral("2") : QStringLiteral("1"), printable)) {
            // the user kept the changed document on show
            ProgressBar1->hide();
            return;
        }
        platform::EditorTables T(ed);
        T.SetPageWidth(P);
        T.SetPageHeight(16837);
        T.SetTableGridLines(false);
        if (!header.isEmpty()) {
            T.SetHeaderFooter(T.HeaderFooter() + 1);
            T.SetHeaderFooter(1);
            T.HeaderFooterActivate(1);
            T.SetAlignment(2);
            T.SetSelText(header);
            T.HeaderFooterActivate(16);
        }
        T.SetPageMarginL(500);
        T.SetPageMarginR(500);
        const int U = P - 1000;

        T.TableInsert(1, 1, -1, 100);
        T.SetTableCellAttribute(100, 1, 1, 1, U);
        T.SetSelStart(T.TableCellStart(100, 1, 1) - 1);
        T.SetAlignment(2);
        T.SetFontBold(1);
        T.SetTableCellText(100, 1, 1, TableHeading);
        // The cell's text begins at TableCellStart - 1, so adding the full length to
        // TableCellStart lands one position beyond the heading's end.
        T.SetSelStart(T.TableCellStart(100, 1, 1) + TableHeading.size());
        T.SetSelText(QStringLiteral("  "));
        T.SetFontBold(1);
        T.SetFontName(QStringLiteral("Tahoma"));
        T.SetFontSize(9);
        T.SetAlignment(0);

        T.TableInsert(2, 2, -1, 110);
        T.SetTableCellAttribute(110, 1, 1, 1, 3000);
        T.SetSelText(QStringLiteral("  "));
        T.SetFontBold(0);
        T.SetFontSize(8);

        T.TableInsert(1, C, -1, 200);
        for (int a : {5, 7, 6, 8}) T.SetTableCellAttribute(200, 0, 0, a, BorderSize < 1 ? 0 : BorderSize);
        // The first plan was needed for the page width; this one divides the width that page
        // leaves. Its lists count from 0 and the table's cells from 1, hence the j - 1.
        const PrintPlan widths = PlanPrint(*grid, U);
        for (int j = 1; j <= C; ++j) T.SetTableCellAttribute(200, 1, j, 1, widths.widths[j - 1]);
        T.SetSelStart(T.TableCellStart(200, 1, C) - 1);
        T.TableInsertLines(2, R - 1);

        for (int t = 1; t <= R; ++t) {
            // Hidden rows make the two numbers differ: with grid row 2 hidden, table row 3 shows
            // grid row 3.
            const int g = plan.rows[t - 1];
            ProgressBar1->setValue(ProgressBar1->value() + 1);
            IsMerge = grid->MergeRow(g);
            for (int j = 1; j <= C; ++j) {
                const int k = plan.cols[j - 1];
                const QString text = grid->TextMatrix(g, k);
                const QString s = text.trimmed();
                if (IsMerge && j > 1) {
                    // Compares with the grid's text, not the table's, since the table cell to the
                    // left may just have been emptied. Blanks and "0.00" don't merge, so
                    // neighbouring zero amounts keep their own cells.
                    const QString before = grid->TextMatrix(g, plan.cols[j - 2]).trimmed();
                    if (s == before && !before.isEmpty() && before != u"0.00") {
                        // The current cell takes over the width of the one before, which is
                        // emptied and shrunk to 0. A run thus gathers in its last cell: equal
                        // texts in columns of 1530, 2970 and 4500 give 4500 at the second and 9000
                        // at the third.
                        T.SetTableCellAttribute(200, t, j, 1, T.TableCellAttribute(200, t, j - 1, 1) + widths.widths[j - 1]);
                        T.SetTableCellText(200, t, j - 1, QString());
                        T.SetTableCellAttribute(200, t, j - 1, 1, 0);
                    }
                }
                T.SetSelStart(T.TableCellStart(200, t, j) - 1);
                T.SetFontBold(grid->Cell(fg::flexcpFontBold, g, k).toBool() ? 1 : 0);
                T.SetFontItalic(grid->Cell(fg::flexcpFontItalic, g, k).toBool() ? 1 : 0);
                T.SetAlignment(0);
                // Turns the grid's nine codes into the editor's 0 left, 1 right and 2 centre. The
                // cell's own code comes first, then the column's. If neither is from 0 to 8,
                // numbers go right and other text left.
                auto byCode = [](int a) { return a >= 0 && a <= 2 ? 0 : a >= 6 && a <= 8 ? 1 : a >= 3 && a <= 5 ? 2 : -1; };
                int align = byCode(grid->Cell(fg::flexcpAlignment, g, k).toInt());
                if (align < 0) align = byCode(grid->ColAlignment(k));
                if (align < 0) align = fg::CellNumber(s, nullptr) ? 1 : 0;
                T.SetAlignment(align);
                // Writes the text with its spaces; the trimmed copy serves just for the comparison
                // and the number test.
                T.SetTableCellText(200, t, j, text);
            }
        }
        if (!footer.isEmpty()) {
            T.HeaderFooterSelect(0);
            T.SetHeaderFooter(T.HeaderFooter() + 4);
            T.SetHeaderFooter(4);
            T.HeaderFooterActivate(4);
            T.SetAlignment(2);
            T.SetSelText(footer);
            T.HeaderFooterActivate(16);
        }
        ProgressBar1->hide();
        T.SetSelStart(0);  // the document opens at its start
        bool shown = true;
        ed.ShowEditor(shown);
    } catch (const std::exception& e) {
        ProgressBar1->hide();
        platform::ShowFailure(e, platform::vbOKOnly);
    }
}

// Works on whatever document the editor holds and starts no new one. The product line goes in on
// each call, HeaderText only with IsShowComInfo set and a text that isn't empty.
void QorGridControl::RptHeaderFooter(const QString& HeaderText, bool IsShowComInfo)
{
    platform::EditorTables T(editor());
    T.SetHeaderFooter(4);
    T.HeaderFooterActivate(4);
    T.SetAlignment(1);
    T.SetFontUnderline(false);
    T.SetFontBold(0);
    T.SetFontSize(8);
    T.SetSelText(shell::ProductTitle + QStringLiteral(" - A Qor Software Product"));
    T.HeaderFooterActivate(16);
    if (IsShowComInfo) {
        T.SetAlignment(2);
        T.SetFontBold(1);
        T.SetFontSize(10);
        if (!HeaderText.isEmpty()) T.SetSelText(HeaderText + QStringLiteral("\r\n\r\n"));
    }
}

}  // namespace grids
