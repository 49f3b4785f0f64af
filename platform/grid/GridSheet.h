#pragma once
#include "platform/excel/Sheet.h"

namespace platform::grid {

class FlexGrid;

// The grid as a worksheet: grid row r and column c in sheet row r and column
// c (from the first scrolling row and column without the fixed cells), hidden
// rows and columns included. Texts that are plain numbers become numbers;
// bold, italic, underline, widths and merged blocks go with them.
platform::excel::Sheet GridSheet(const FlexGrid& grid, bool withFixed);

// Whether a cell's text is written as a number: digits with an optional sign
// and decimals, no leading zeros (codes such as 0012 stay text).
bool IsPlainNumber(const QString& text, double* value);

}  // namespace platform::grid
