#pragma once
#include "platform/excel/Sheet.h"

#include <QByteArray>
#include <QList>

namespace platform::grid {
class FlexGrid;
}

namespace grids {

// The grid as the XML export writes it: Windows-1252 text, CR LF lines.
QByteArray GridXml(const platform::grid::FlexGrid& g);

// The workbook of the Excel export: title rows, the grid from row 0 under
// them, borders, column alignment, merged rows, a white sheet; hidden
// columns (but the first) and hidden rows (but row 0) left out. With
// formulas, "(-) " becomes "-" and a cell's data value its formula.
platform::excel::Sheet ExcelSheet(const platform::grid::FlexGrid& g, const QString& sheetName, const QString& RptCaption,
                                  bool BorderAll, bool formulas);

// Whether any column is shown (not hidden, not of width 0).
bool AnyShownColumn(const platform::grid::FlexGrid& g);

// The printout's shown rows and columns and the columns' widths in twips on
// a usable width (0: the page the grid's width asks for, less the margins).
struct PrintPlan {
    QList<int> rows, cols, widths;
    int totalWidth = 0;
};
PrintPlan PlanPrint(const platform::grid::FlexGrid& g, int usable);

}  // namespace grids
