/*
 * Unpacks four parts of an .xlsx archive into memory, closes the archive, and then reads each part
 * with a pull parser of its own. Shared strings and styles are parsed before the sheet, because a
 * cell there holds only indexes into them. The look of a cell is copied into its XlsxCell as the
 * cell is met, so the font, fill and border tables end with Open(). The extent comes last, from
 * the finished cell map.
 */
#include "XlsxReader.h"

#include <QVector>
#include <QXmlStreamReader>
#include <zip.h>

namespace {

// Returns an empty array for an absent entry, a failed read and an entry of no bytes alike; Open()
// decides which parts it can do without.
QByteArray entry(zip_t* z, const char* name)
{
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) != 0) return {};
    zip_file_t* f = zip_fopen(z, name, 0);
    if (!f) return {};
    QByteArray out(qsizetype(st.size), '\0');
    const zip_int64_t n = zip_fread(f, out.data(), st.size);
    zip_fclose(f);
    // A short read counts as no entry, so the parsers never see half a part.
    return n == zip_int64_t(st.size) ? out : QByteArray();
}

struct Font {
    bool bold = false;
    double size = 0;
};
struct Border {
    QString left, top, right, bottom;
};
// One cell format: positions in the font, fill and border tables, plus the horizontal alignment.
struct Xf {
    int font = 0, fill = 0, border = 0;
    QString align;
};

}  // namespace

bool XlsxReader::Open(const QString& path)
{
    int err = 0;
    zip_t* z = zip_open(path.toLocal8Bit().constData(), ZIP_RDONLY, &err);
    if (!z) {
        error_ = QStringLiteral("not a zip archive");
        return false;
    }
    const QByteArray workbook = entry(z, "xl/workbook.xml");
    const QByteArray sheet = entry(z, "xl/worksheets/sheet1.xml");
    const QByteArray strings = entry(z, "xl/sharedStrings.xml");
    const QByteArray styles = entry(z, "xl/styles.xml");
    // Each part is copied out by now, so the returns below have no archive left to close.
    zip_close(z);
    // Only these two parts are required. Without shared strings or styles the parser loops below
    // end at once, and cells keep their default look.
    if (workbook.isEmpty() || sheet.isEmpty()) {
        error_ = QStringLiteral("no worksheet");
        return false;
    }
    for (QXmlStreamReader x(workbook); !x.atEnd();)
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"sheet") {
            sheetName_ = x.attributes().value(QStringLiteral("name")).toString();
            break;
        }

    QStringList shared;
    for (QXmlStreamReader x(strings); !x.atEnd();) {
        if (x.readNext() != QXmlStreamReader::StartElement) continue;
        // Each `si` takes a slot even when it has no text, or later indexes would shift. Text runs
        // are joined: runs "Ab" and "cd" in one `si` give "Abcd".
        if (x.name() == u"si") shared << QString();
        else if (x.name() == u"t" && !shared.isEmpty()) shared.last() += x.readElementText();
    }

    QVector<Font> fonts;
    QVector<QString> fills;
    QVector<Border> borders;
    QVector<Xf> xfs;
    {
        QXmlStreamReader x(styles);
        QString section;
        // Taken anew after each append, since a growing vector may move its elements.
        Border* border = nullptr;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            // Leaving the section keeps later elements of the same names, such as the fonts of
            // conditional formats, out of the tables the cells index.
            if (t == QXmlStreamReader::EndElement && (x.name() == u"cellXfs" || x.name() == u"cellStyleXfs")) section.clear();
            if (t != QXmlStreamReader::StartElement) continue;
            const auto n = x.name();
            const auto a = x.attributes();
            if (n == u"fonts" || n == u"fills" || n == u"borders" || n == u"cellXfs" || n == u"cellStyleXfs")
                section = n.toString();
            else if (section == u"fonts" && n == u"font") fonts << Font{};
            else if (section == u"fonts" && n == u"b" && !fonts.isEmpty()) fonts.last().bold = true;
            else if (section == u"fonts" && n == u"sz" && !fonts.isEmpty()) fonts.last().size = a.value(QStringLiteral("val")).toDouble();
            else if (section == u"fills" && n == u"fill") fills << QString();
            else if (section == u"fills" && n == u"fgColor" && !fills.isEmpty()) fills.last() = a.value(QStringLiteral("rgb")).toString();
            else if (section == u"borders" && n == u"border") { borders << Border{}; border = &borders.last(); }
            else if (section == u"borders" && border && (n == u"left" || n == u"right" || n == u"top" || n == u"bottom")) {
                const QString style = a.value(QStringLiteral("style")).toString();
                (n == u"left" ? border->left : n == u"right" ? border->right : n == u"top" ? border->top : border->bottom) = style;
            } else if (section == u"cellXfs" && n == u"xf") {
                xfs << Xf{a.value(QStringLiteral("fontId")).toInt(), a.value(QStringLiteral("fillId")).toInt(), a.value(QStringLiteral("borderId")).toInt(), {}};
            } else if (section == u"cellXfs" && n == u"alignment" && !xfs.isEmpty()) {
                xfs.last().align = a.value(QStringLiteral("horizontal")).toString();
            }
        }
    }

    QXmlStreamReader x(sheet);
    // These describe the cell last opened; its `v`, `f` and `t` children arrive as separate
    // elements and rely on them.
    QString ref, type;
    int style = 0;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement) continue;
        const auto a = x.attributes();
        if (x.name() == u"c") {
            ref = a.value(QStringLiteral("r")).toString();
            type = a.value(QStringLiteral("t")).toString();
            style = a.value(QStringLiteral("s")).toInt();
            // Creates the cell even if it has a style and no content, so has() is true for a blank
            // formatted cell.
            XlsxCell& c = cells_[ref];
            if (style >= 0 && style < xfs.size()) {
                const Xf& xf = xfs[style];
                if (xf.font < fonts.size()) {
                    c.bold = fonts[xf.font].bold;
                    c.fontSize = fonts[xf.font].size;
                }
                if (xf.fill < fills.size()) c.fill = fills[xf.fill];
                if (xf.border < borders.size()) {
                    c.left = borders[xf.border].left;
                    c.top = borders[xf.border].top;
                    c.right = borders[xf.border].right;
                    c.bottom = borders[xf.border].bottom;
                }
                c.align = xf.align;
            }
        } else if (x.name() == u"v") {
            const QString v = x.readElementText();
            // With type "s" the number is an index: 3 fetches the fourth shared string, and one
            // past the end gives an empty text.
            cells_[ref].value = type == u"s" ? shared.value(v.toInt()) : v;
        } else if (x.name() == u"f") {
            cells_[ref].formula = x.readElementText();
        } else if (x.name() == u"t" && type == u"inlineStr") {
            cells_[ref].value = x.readElementText();
        } else if (x.name() == u"mergeCell") {
            merges_ << a.value(QStringLiteral("ref")).toString();
        }
    }
    for (auto it = cells_.cbegin(); it != cells_.cend(); ++it) {
        // Cells with a look but no content do not widen the extent.
        if (it->value.isEmpty() && it->formula.isEmpty()) continue;
        int col = 0, i = 0;
        const QString& r = it.key();
        // Column letters count in base 26 from A = 1: "AB12" gives 1, then 1 * 26 + 2 = 28, and
        // the rest is row 12.
        for (; i < r.size() && r[i].isLetter(); ++i) col = col * 26 + (r[i].unicode() - 'A' + 1);
        const int row = r.mid(i).toInt();
        lastRow_ = std::max(lastRow_, row);
        lastCol_ = std::max(lastCol_, col);
    }
    return true;
}
