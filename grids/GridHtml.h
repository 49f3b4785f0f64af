#pragma once
#include <QString>
#include <cstdint>

namespace platform::grid {
class FlexGrid;
}

namespace grids {

// Writes any grid as an HTML table (Windows-1252 text, CR LF lines): shown
// rows and columns only, merged blocks as spans, the cells' colours, fonts and
// alignment. The file is written whole through a temporary file; false when
// it cannot be written (an earlier file of that name then stays), with the
// reason in *error.
bool SaveFlexGridToHTML(const platform::grid::FlexGrid& FA, const QString& fn, QString* error = nullptr);

// "&", "<" and ">" as entities; an empty text becomes "&nbsp;".
QString EncodeHTMLText(const QString& text);
// Every occurrence of find, left to right; inserted text is not searched again.
QString ReplaceAll(const QString& text, const QString& find, const QString& replacement);
// Digits, "," and "." with at most one "." and a "-" only in front; empty counts.
bool IsNumericText(const QString& text);
// A Windows colour (system indexes resolved) as "#RRGGBB", with its double quotes.
QString ColorToHTML(uint32_t colour);

}  // namespace grids
