/*
 * Writes a QTextDocument out as plain text, so that tests can compare two documents as strings or
 * look for pieces of one. The page line comes first; then frame() walks the root frame, sends
 * tables to table() and paragraphs to block(), and table() calls frame() again for the contents of
 * a cell, so nesting shows as deeper indent. The whole walk appends to one string and shares one
 * numbering of lists. Tests quote pieces of this text, so a change of wording here changes what
 * they must expect.
 */
#include "DocDescribe.h"

#include "platform/richtext/Rtf.h"

#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <map>

using namespace platform::richtext;

namespace {

// Serves one document for one walk: it keeps a reference to the document and pointers to its
// lists, so the document must stay alive and unchanged meanwhile.
struct Describer {
    const QTextDocument& doc;
    QString out;
    // Numbers lists from 1 in the order the walk meets them, since their addresses differ from one
    // document to the next.
    std::map<const QTextList*, int> lists;

    QString color(const QBrush& b) const { return b.style() == Qt::NoBrush ? QStringLiteral("none") : b.color().name(); }

    // A run without a family or size of its own takes the document's default font, so it reads the
    // same as a run that states that font itself. Plain text gets no marks; red bold text gives
    // "Times New Roman 12 b fg#ff0000".
    QString chars(const QTextCharFormat& f) const
    {
        QStringList fam = f.fontFamilies().toStringList();
        QString family = fam.isEmpty() ? doc.defaultFont().family() : fam.first();
        double size = f.fontPointSize() > 0 ? f.fontPointSize() : doc.defaultFont().pointSizeF();
        QString s = QStringLiteral("%1 %2").arg(family).arg(size);
        if (f.fontWeight() >= QFont::DemiBold) s += QStringLiteral(" b");
        if (f.fontItalic()) s += QStringLiteral(" i");
        if (f.underlineStyle() != QTextCharFormat::NoUnderline) s += QStringLiteral(" u%1").arg(int(f.underlineStyle()));
        if (f.fontStrikeOut()) s += QStringLiteral(" s");
        if (f.verticalAlignment() != QTextCharFormat::AlignNormal) s += QStringLiteral(" v%1").arg(int(f.verticalAlignment()));
        if (f.hasProperty(QTextFormat::ForegroundBrush)) s += QStringLiteral(" fg") + color(f.foreground());
        if (f.hasProperty(QTextFormat::BackgroundBrush)) s += QStringLiteral(" bg") + color(f.background());
        return s;
    }

    void block(const QTextBlock& b, const QString& indent)
    {
        const QTextBlockFormat f = b.blockFormat();
        QTextList* list = b.textList();
        // The distance may be held as a margin or as indent levels of the block or its list; the
        // sum makes equal distances read alike however they are stored.
        const double units = f.leftMargin() + (f.indent() + (list ? list->format().indent() : 0)) * doc.indentWidth();
        // A list item keeps its first-line indent in a property already in twips, taken as -360
        // when unset; other paragraphs hold it as textIndent in document units.
        const int fi = list ? (f.hasProperty(FirstIndentTwips) ? f.intProperty(FirstIndentTwips) : -360)
                            : UnitsToTwips(f.textIndent());
        // Qt counts AlignAbsolute as part of the horizontal mask; without it, left gives align=1
        // whether or not that flag is set.
        out += indent + QStringLiteral("P align=%1 li=%2 ri=%3 fi=%4 sb=%5 sa=%6")
                            .arg(int(f.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute))
                            .arg(UnitsToTwips(units))
                            .arg(UnitsToTwips(f.rightMargin()))
                            .arg(fi)
                            .arg(UnitsToTwips(f.topMargin()))
                            .arg(UnitsToTwips(f.bottomMargin()));
        if (f.boolProperty(KeepWithNext)) out += QStringLiteral(" keepn");
        if (f.nonBreakableLines()) out += QStringLiteral(" keep");
        if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) out += QStringLiteral(" pagebb");
        if (f.lineHeightType() != QTextBlockFormat::SingleHeight)
            out += QStringLiteral(" lh=%1:%2").arg(f.lineHeightType()).arg(f.lineHeight(), 0, 'f', 2);
        for (const auto& t : f.tabPositions()) out += QStringLiteral(" tab%1@%2").arg(int(t.type)).arg(UnitsToTwips(t.position));
        if (list) {
            // The size is taken before the insertion, so the first list gets 1. For a list already
            // met, emplace changes nothing and returns its old number.
            auto [it, added] = lists.emplace(list, int(lists.size()) + 1);
            const QTextListFormat lf = list->format();
            QString suffix = lf.hasProperty(QTextFormat::ListNumberSuffix) ? lf.numberSuffix() : QStringLiteral(".");
            const bool bullet = lf.style() == QTextListFormat::ListDisc || lf.style() == QTextListFormat::ListCircle ||
                                lf.style() == QTextListFormat::ListSquare;
            out += QStringLiteral(" list#%1 style=%2").arg(it->second).arg(int(lf.style()));
            if (!bullet) out += QStringLiteral(" '%1' '%2'").arg(lf.numberPrefix(), suffix);
        }
        // The block's own character format is printed even when there are no fragments: it is
        // where an empty paragraph keeps its font.
        out += QStringLiteral(" mark{") + chars(b.charFormat()) + QStringLiteral("}\n");
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            out += indent + QStringLiteral("  \"") + frag.text() + QStringLiteral("\" {") + chars(frag.charFormat()) +
                   QStringLiteral("}\n");
        }
    }

    QString border(const QTextTableCellFormat& cf, QTextFormat::Property w, QTextFormat::Property s,
                   QTextFormat::Property c) const
    {
        if (!cf.hasProperty(w)) return QStringLiteral("-");
        return QStringLiteral("%1/%2/%3")
            .arg(UnitsToTwips(cf.doubleProperty(w)))
            .arg(cf.intProperty(s))
            .arg(cf.brushProperty(c).color().name());
    }

    void table(QTextTable* t, const QString& indent)
    {
        const QTextTableFormat tf = t->format();
        out += indent + QStringLiteral("T %1x%2 pad=%3 align=%4 widths=").arg(t->rows()).arg(t->columns())
                            .arg(UnitsToTwips(tf.cellPadding())).arg(int(tf.alignment() & Qt::AlignHorizontal_Mask));
        for (const QTextLength& l : tf.columnWidthConstraints())
            out += QStringLiteral("%1:%2,").arg(l.type()).arg(l.type() == QTextLength::FixedLength ? UnitsToTwips(l.rawValue()) : int(l.rawValue()));
        out += QStringLiteral("\n");
        for (int r = 0; r < t->rows(); ++r)
            for (int c = 0; c < t->columns(); ++c) {
                QTextTableCell cell = t->cellAt(r, c);
                // cellAt() returns a merged cell for every position it covers. Only its top left
                // corner passes here: a cell at 0,0 spanning two columns comes back for 0,1 with
                // column 0 and is skipped.
                if (cell.row() != r || cell.column() != c) continue;
                const QTextTableCellFormat cf = cell.format().toTableCellFormat();
                out += indent + QStringLiteral(" C%1,%2 span=%3x%4 t=%5 l=%6 b=%7 r=%8 bg=%9 va=%10\n")
                                    .arg(r).arg(c).arg(cell.rowSpan()).arg(cell.columnSpan())
                                    .arg(border(cf, QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle, QTextFormat::TableCellTopBorderBrush))
                                    .arg(border(cf, QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle, QTextFormat::TableCellLeftBorderBrush))
                                    .arg(border(cf, QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle, QTextFormat::TableCellBottomBorderBrush))
                                    .arg(border(cf, QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle, QTextFormat::TableCellRightBorderBrush))
                                    .arg(cf.hasProperty(QTextFormat::BackgroundBrush) ? color(cf.background()) : QStringLiteral("-"))
                                    .arg(int(cf.verticalAlignment()));
                frame(cell.begin(), indent + QStringLiteral("   "));
            }
    }

    void frame(QTextFrame::iterator it, const QString& indent)
    {
        for (; !it.atEnd(); ++it) {
            if (QTextFrame* f = it.currentFrame()) {
                if (auto* t = qobject_cast<QTextTable*>(f)) table(t, indent);
                else frame(f->begin(), indent);
            } else {
                block(it.currentBlock(), indent);
            }
        }
    }
};

}  // namespace

QString DescribeDocument(const QTextDocument& doc)
{
    Describer d{doc, {}, {}};
    const PageSetup p = GetPageSetup(doc);
    d.out = QStringLiteral("page %1x%2 %3,%4,%5,%6%7\n")
                .arg(p.paperWidth).arg(p.paperHeight).arg(p.marginLeft).arg(p.marginRight).arg(p.marginTop)
                .arg(p.marginBottom).arg(p.landscape ? QStringLiteral(" landscape") : QString());
    d.frame(doc.rootFrame()->begin(), QString());
    return d.out;
}
