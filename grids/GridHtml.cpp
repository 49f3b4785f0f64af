/*
 * Turns a flex grid into an HTML page and saves it under a given name. The page is built in memory
 * as one string, row by row and cell by cell, then converted to ANSI bytes and committed to disk
 * in one step at the end. Small helpers serve that walk: they escape cell text, turn a colour
 * number into a quoted attribute value, and judge whether text looks like a number, which decides
 * the side a cell without a set alignment leans to. No state is kept between calls.
 */
#include "grids/GridHtml.h"

#include "platform/grid/FlexGrid.h"
#include "platform/text/Ansi.h"
#include "platform/ui/Colors.h"

#include <QSaveFile>
#include <cmath>

namespace grids {

using platform::grid::FlexGrid;
namespace fg = platform::grid;

QString ReplaceAll(const QString& text, const QString& find, const QString& replacement)
{
    // An empty find would match at from each time, from would not move on, and the loop below
    // would not end.
    if (find.isEmpty()) return text;
    QString out;
    qsizetype from = 0;
    for (qsizetype at; (at = text.indexOf(find, from)) >= 0; from = at + find.size()) {
        out += QStringView(text).mid(from, at - from);
        out += replacement;
    }
    out += QStringView(text).mid(from);
    return out;
}

QString EncodeHTMLText(const QString& text)
{
    // The ampersand goes first: done later, it would also rewrite the entities just inserted, and
    // "<" would end as "&amp;lt;". In this order "a<b&c" gives "a&lt;b&amp;c".
    QString s = ReplaceAll(text, QStringLiteral("&"), QStringLiteral("&amp;"));
    s = ReplaceAll(s, QStringLiteral("<"), QStringLiteral("&lt;"));
    s = ReplaceAll(s, QStringLiteral(">"), QStringLiteral("&gt;"));
    return s.isEmpty() ? QStringLiteral("&nbsp;") : s;
}

bool IsNumericText(const QString& text)
{
    // Trimming first makes index 0 the first visible character, so " -1,234.5 " passes, while "5-"
    // fails on the minus and "1.2.3" on the second point.
    const QString t = text.trimmed();
    bool dot = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') continue;
        if (c == u',') continue;
        if (c == u'.') {
            if (dot) return false;
            dot = true;
            continue;
        }
        if (c == u'-' && i == 0) continue;
        return false;
    }
    return true;
}

QString ColorToHTML(uint32_t colour)
{
    const uint32_t v = platform::TranslateColor(colour);
    // The lowest byte is red and the third is blue, so the bytes are written in reverse of how the
    // number reads: 0x80C0FF becomes "#FFC080".
    return QStringLiteral("\"#%1%2%3\"")
        .arg(v & 0xFF, 2, 16, QChar(u'0'))
        .arg((v >> 8) & 0xFF, 2, 16, QChar(u'0'))
        .arg((v >> 16) & 0xFF, 2, 16, QChar(u'0'))
        .toUpper();
}

namespace {

// A share as a whole percentage ("#%"): a half rounds away from zero, and
// no digit stands before the sign when it rounds to 0.
QString percent(double share)
{
    const long n = std::lround(share * 100.0);
    return (n == 0 ? QString() : QString::number(n)) + u'%';
}

QString alignment(const FlexGrid& g, int c, const QString& text)
{
    switch (g.ColAlignment(c)) {
    case 0: return QStringLiteral(" VALIGN=TOP");
    case 1: return {};
    case 2: return QStringLiteral(" VALIGN=BOTTOM");
    case 3: return QStringLiteral(" ALIGN=CENTER VALIGN=TOP");
    case 4: return QStringLiteral(" ALIGN=CENTER");
    case 5: return QStringLiteral(" ALIGN=CENTER VALIGN=BOTTOM");
    case 6: return QStringLiteral(" ALIGN=RIGHT VALIGN=TOP");
    case 7: return QStringLiteral(" ALIGN=RIGHT");
    case 8: return QStringLiteral(" ALIGN=RIGHT VALIGN=BOTTOM");
    default:
        // No set alignment: the data type decides first, then the text itself. An empty text
        // counts as numeric and so goes to the right.
        if (g.ColDataType(c) == fg::flexDTBoolean) return QStringLiteral(" ALIGN=CENTER");
        if (g.ColDataType(c) == fg::flexDTDate) return {};
        return IsNumericText(text) ? QStringLiteral(" ALIGN=RIGHT") : QString();
    }
}

}  // namespace

bool SaveFlexGridToHTML(const FlexGrid& FA, const QString& fn, QString* error)
{
    QSaveFile file(fn);
    auto failed = [&] {
        if (error) *error = file.errorString();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly)) return failed();
    QString out;
    auto line = [&out](const QString& s = {}) {
        out += s;
        out += QStringLiteral("\r\n");
    };
    line(QStringLiteral("<HTML>"));
    line(QStringLiteral("<HEAD>"));
    // The charset named here has to match the bytes that platform::ToAnsi makes at the end; change
    // both together.
    line(QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=windows-1252\">"));
    line(QStringLiteral("<META NAME=\"Generator\" CONTENT=\"VSFlexGrid Pro\">"));
    line(QStringLiteral("<TITLE>VSFlexGrid Pro</TITLE>"));
    line(QStringLiteral("</HEAD>"));
    line(QStringLiteral("<BODY>"));
    line();
    line();

    const double tpp = platform::TwipsPerPixelX();
    double total = 0;
    for (int c = 0; c < FA.Cols(); ++c) total += FA.ColWidth(c);
    // Columns that don't fill the control are measured against its full width. With 6000 twips at
    // 15 twips per pixel, W is 1.3 * 400 = 520 pixels.
    if (total < FA.Width()) total = FA.Width();
    const double W = 1.3 * total / tpp;
    line(QStringLiteral("<FONT FACE=\"") + FA.FontName() + QStringLiteral("\" SIZE=1>"));
    line(QStringLiteral("<TABLE BORDER CELLSPACING=0 CELLPADDING=2 VALIGN=CENTER BGCOLOR=") + ColorToHTML(FA.BackColor()) +
         QStringLiteral(" BORDERCOLOR=") + ColorToHTML(FA.GridColor()) + QStringLiteral(" WIDTH=") +
         QString::number(static_cast<long long>(std::floor(W))) + u'>');
    line();

    QString indent;
    const bool outline = FA.OutlineBar() > 0;
    for (int r = 0; r < FA.Rows(); ++r) {
        if (FA.RowHidden(r) || FA.RowHeight(r) == 0) continue;
        line(QStringLiteral("<TR>"));
        // The indent is set on a subtotal row and stays in force for the rows below it until the
        // next subtotal; level 2 gives eight spaces.
        if (outline && FA.IsSubtotal(r)) indent = QStringLiteral("&nbsp&nbsp&nbsp&nbsp").repeated(FA.RowOutlineLevel(r));
        for (int c = 0; c < FA.Cols(); ++c) {
            if (FA.ColHidden(c) || FA.ColWidth(c) == 0) continue;
            const fg::CellRange m = FA.GetMergedRange(r, c);
            // Only the top left cell of a merged block is written; the others are covered by its
            // spans. A block over columns 2 to 4 gets COLSPAN=3.
            if (m.col1 < c || m.row1 < r) continue;
            QString spans;
            if (c < m.col2) spans += QStringLiteral(" COLSPAN=") + QString::number(m.col2 - c + 1);
            if (r < m.row2) spans += QStringLiteral(" ROWSPAN=") + QString::number(m.row2 - r + 1);
            double S = 0;
            for (int k = m.col1; k <= m.col2; ++k) S += FA.ColWidth(k);
            // The factor 1.3 and tpp cancel out, leaving the share of total: 1500 of 6000 twips
            // gives "25%".
            const QString width = u'"' + percent(W > 0 ? (1.3 * S / tpp) / W : 0) + u'"';

            const QString shown = FA.TextDisplay(r, c);
            QString text = shown;
            if (r >= FA.FixedRows() && FA.ColDataType(c) == fg::flexDTBoolean) {
                double v = 0;
                text = fg::CellNumber(shown, &v) && v != 0 ? QStringLiteral("Y") : QString();
            }
            text = EncodeHTMLText(text);
            // Added after the encoding, which would otherwise escape the ampersands of the indent.
            if (outline && c == FA.OutlineCol()) text = indent + text;

            const bool fixed = r < FA.FixedRows() || c < FA.FixedCols();
            QString back;
            // A colour of 0 counts as none of its own: a fixed cell then takes the grid's fixed
            // colour, and another cell gets no attribute.
            if (const uint32_t own = FA.Cell(fg::flexcpBackColor, r, c).toUInt())
                back = QStringLiteral(" BGCOLOR=") + ColorToHTML(own);
            else if (fixed)
                back = QStringLiteral(" BGCOLOR=") + ColorToHTML(FA.BackColorFixed());
            const QString border = fixed ? QStringLiteral(" BORDERCOLOR=") + ColorToHTML(FA.GridColorFixed()) : QString();

            QString font;
            const QString face = FA.Cell(fg::flexcpFontName, r, c).toString();
            if (face != FA.FontName()) font += QStringLiteral(" FACE=\"") + face + u'"';
            if (const uint32_t fore = FA.Cell(fg::flexcpForeColor, r, c).toUInt())
                font += QStringLiteral(" COLOR=") + ColorToHTML(fore);
            else if (fixed)
                font += QStringLiteral(" COLOR=") + ColorToHTML(FA.ForeColorFixed());

            const bool bold = FA.Cell(fg::flexcpFontBold, r, c).toBool();
            const bool italic = FA.Cell(fg::flexcpFontItalic, r, c).toBool();
            const bool underline = FA.Cell(fg::flexcpFontUnderline, r, c).toBool();

            // The alignment is judged on the shown text, since the encoded one may hold an indent
            // or "&nbsp;" and would no longer pass as a number.
            QString td = QStringLiteral("<TD WIDTH=") + width + back + alignment(FA, c, shown) + border + spans + u'>';
            if (!font.isEmpty()) td += QStringLiteral("<FONT") + font + u'>';
            if (bold) td += QStringLiteral("<B>");
            if (italic) td += QStringLiteral("<I>");
            if (underline) td += QStringLiteral("<U>");
            td += text;
            if (bold) td += QStringLiteral("</B>");
            if (italic) td += QStringLiteral("</I>");
            if (underline) td += QStringLiteral("</U>");
            if (!font.isEmpty()) td += QStringLiteral("</FONT>");
            td += QStringLiteral("</TD>");
            line(td);
        }
        line(QStringLiteral("</TR>"));
    }
    line(QStringLiteral("</TABLE>"));
    line();
    line(QStringLiteral("</BODY>"));
    line(QStringLiteral("</HTML>"));
    line();
    line();
    const QByteArray bytes = platform::ToAnsi(out);
    // The steps stop at the first failure, and without a commit QSaveFile leaves the target name
    // untouched. The count is compared in converted bytes, not in characters of out.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) return failed();
    return true;
}

}  // namespace grids
