#include "platform/richtext/Rtf.h"

#include "platform/text/Ansi.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

namespace platform::richtext {
namespace {

// Limits that keep hostile input from costing more than it is worth.
constexpr int kMaxDepth = 512;          // deeper groups are read as if flat
constexpr int kMaxLength = 31680 * 2;   // twips (44 inches)
constexpr int kMaxHalfPoints = 3276;    // 1638 pt, the largest size word processors accept
constexpr int kMaxCells = 63;           // cells per table row (Word's limit)
constexpr int kMaxColors = 4096;
constexpr int kMaxFonts = 4096;
constexpr int kMaxTabs = 64;
constexpr int kMaxLists = 1024;         // \list and \listoverride entries each
constexpr int kMaxLevels = 9;           // levels of a list (Word's limit)
constexpr int kMaxLevelText = 64;       // characters of a level's marker text

int clampLength(long v) { return static_cast<int>(std::clamp<long>(v, -kMaxLength, kMaxLength)); }

enum class Dest {
    Text,        // document text
    Skip,        // ignored destination
    FontTable,
    ColorTable,
    Pn,          // old-style paragraph numbering
    PnText,      // \pntxta / \pntxtb inside \pn
    ListText,    // \listtext: the shown marker of a list paragraph
    ListTable,   // \listtable: the lists of the newer form
    List,        // one \list of it
    ListLevel,   // one \listlevel of a list
    LevelText,   // \leveltext: a level's marker, placeholders for the numbers
    OverrideTable,  // \listoverridetable: \ls numbers to lists
    Override,       // one \listoverride
    HeaderFooter,   // \header, \footer: the page's running line of text
};

// A level of a list of the list table: what its paragraphs show before their text.
struct LevelDef {
    int nfc = 0;   // \levelnfc: 0-4 numbers, 23 bullet, 255 no number
    QString text;  // \leveltext, its leading length character included
};

struct ListDef {
    bool on = false;
    QTextListFormat::Style style = QTextListFormat::ListDisc;
    QString prefix, suffix;
    int ls = 0;  // \ls of the newer form (0 = old \pn form)
    int level = 0;
    bool operator==(const ListDef&) const = default;
};

struct CharState {
    int font = -1;  // -1: the default font
    int halfPoints = 24;
    bool bold = false, italic = false, strike = false;
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    QTextCharFormat::VerticalAlignment valign = QTextCharFormat::AlignNormal;
    int fg = -1, bg = -1;  // colour table indexes; -1 = automatic
    bool operator==(const CharState&) const = default;
};

struct ParaState {
    Qt::Alignment align = Qt::AlignLeft;
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0, sl = 0;
    bool slmult = false, keepn = false, keep = false, pagebb = false, intbl = false;
    QList<QTextOption::Tab> tabs;
    QTextOption::TabType nextTab = QTextOption::LeftTab;
    ListDef pn;
    int ls = 0, ilvl = 0;
};

struct State {
    Dest dest = Dest::Text;
    CharState chr;
    ParaState para;
    int uc = 1;
    bool pnAfter = false;
};

struct Run {
    QString text;
    QTextCharFormat fmt;
};

struct Para {
    QTextBlockFormat block;
    QTextCharFormat mark;
    std::vector<Run> runs;
    ListDef list;
};

struct Border {
    bool set = false;
    int width = 0;  // twips
    QTextFrameFormat::BorderStyle style = QTextFrameFormat::BorderStyle_Solid;
    int color = -1;
};

struct CellDef {
    int right = 0;
    Border top, left, bottom, rightB;
    int shade = -1;
    int valign = 0;  // 0 top, 1 centre, 2 bottom
    bool hmerge = false, vmergeFirst = false, vmerge = false;
};

struct RowDef {
    std::vector<CellDef> cells;
    CellDef pending;
    int gap = 0, left = 0;
    Qt::Alignment align = Qt::AlignLeft;
};

struct Cell {
    std::vector<Para> paras;
};

struct Row {
    std::vector<Cell> cells;
    RowDef def;
};

enum class Cmd {
    None, Rtf, Fonttbl, Colortbl, SkipDest, Pn, PnText, ListText, Transparent,
    Plain, F, Fs, B, I, Ul, UlNone, UlDot, UlDash, UlDashDot, UlDashDotDot, UlWave, Strike,
    Super, Sub, NoSuperSub, Cf, Cb, Fcharset,
    Pard, Ql, Qr, Qc, Qj, Li, Ri, Fi, Sb, Sa, Sl, Slmult, Keepn, Keep, Pagebb, Intbl, Itap,
    Tqr, Tqc, Tqdec, Tx, Ls, Ilvl,
    Par, Sect, Page, Line, Tab, Cell, NestCell, RowEnd, Char, U, Uc,
    Red, Green, Blue, Deff,
    Paperw, Paperh, Margl, Margr, Margt, Margb, Landscape,
    Pgwsxn, Pghsxn, Marglsxn, Margrsxn, Margtsxn, Margbsxn, Lndscpsxn,
    Trowd, Cellx, Trgaph, Trleft, Trql, Trqc, Trqr,
    Clbrdrt, Clbrdrl, Clbrdrb, Clbrdrr, OtherBorder,
    Brdrs, Brdrdb, Brdrdot, Brdrdash, Brdrnone, Brdrw, Brdrcf,
    Clcbpat, Clvertalt, Clvertalc, Clvertalb, Clmgf, Clmrg, Clvmgf, Clvmrg,
    Pnlvlblt, Pnlvlbody, Pnlvlcont, Pnlvl, Pndec, Pnlcltr, Pnucltr, Pnlcrm, Pnucrm, Pntxta, Pntxtb,
    ListTable, ListOverrideTable, ListDefinition, ListLevel, LevelNfc, LevelText, ListId, ListOverride,
    Header, Footer,
};

struct CmdInfo {
    Cmd cmd;
    char16_t ch = 0;  // for Cmd::Char
};

const QHash<QByteArray, CmdInfo>& commands()
{
    static const QHash<QByteArray, CmdInfo> table = [] {
        QHash<QByteArray, CmdInfo> t;
        auto add = [&](const char* w, Cmd c, char16_t ch = 0) { t.insert(QByteArray(w), CmdInfo{c, ch}); };
        add("rtf", Cmd::Rtf);
        add("fonttbl", Cmd::Fonttbl);
        add("header", Cmd::Header);
        add("footer", Cmd::Footer);
        add("colortbl", Cmd::Colortbl);
        for (const char* w : {"stylesheet", "info", "pict", "headerl", "headerr", "headerf",
                              "footerl", "footerr", "footerf", "footnote", "annotation", "object", "nonshppict",
                              "shp", "revtbl", "rsidtbl", "xe", "tc", "fldinst",
                              "pntext", "themedata", "colorschememapping", "latentstyles", "datastore",
                              "generator", "xmlnstbl", "mmathPr", "pgdsctbl", "ftnsep", "ftnsepc", "aftnsep",
                              "aftnsepc", "txe", "bkmkstart", "bkmkend", "template", "docvar", "userprops",
                              "fchars", "lchars", "do", "atnid", "atnauthor", "atrfstart", "atrfend",
                              "nesttableprops", "nonesttables", "falt", "panose", "filetbl", "wgrffmtfilter"})
            add(w, Cmd::SkipDest);
        add("pn", Cmd::Pn);
        add("listtext", Cmd::ListText);
        add("listtable", Cmd::ListTable);
        add("listoverridetable", Cmd::ListOverrideTable);
        add("list", Cmd::ListDefinition);
        add("listlevel", Cmd::ListLevel);
        add("levelnfc", Cmd::LevelNfc);
        add("levelnfcn", Cmd::LevelNfc);
        add("leveltext", Cmd::LevelText);
        add("listid", Cmd::ListId);
        add("listoverride", Cmd::ListOverride);
        add("field", Cmd::Transparent);
        add("fldrslt", Cmd::Transparent);
        add("shppict", Cmd::Transparent);
        add("plain", Cmd::Plain);
        add("f", Cmd::F);
        add("fs", Cmd::Fs);
        add("b", Cmd::B);
        add("i", Cmd::I);
        add("ul", Cmd::Ul);
        add("ulw", Cmd::Ul);
        add("uldb", Cmd::Ul);
        add("ulth", Cmd::Ul);
        add("ulnone", Cmd::UlNone);
        add("uld", Cmd::UlDot);
        add("uldash", Cmd::UlDash);
        add("uldashd", Cmd::UlDashDot);
        add("uldashdd", Cmd::UlDashDotDot);
        add("ulwave", Cmd::UlWave);
        add("strike", Cmd::Strike);
        add("striked", Cmd::Strike);
        add("super", Cmd::Super);
        add("sub", Cmd::Sub);
        add("nosupersub", Cmd::NoSuperSub);
        add("cf", Cmd::Cf);
        add("cb", Cmd::Cb);
        add("highlight", Cmd::Cb);
        add("chcbpat", Cmd::Cb);
        add("fcharset", Cmd::Fcharset);
        add("pard", Cmd::Pard);
        add("ql", Cmd::Ql);
        add("qr", Cmd::Qr);
        add("qc", Cmd::Qc);
        add("qj", Cmd::Qj);
        add("li", Cmd::Li);
        add("lin", Cmd::Li);
        add("ri", Cmd::Ri);
        add("rin", Cmd::Ri);
        add("fi", Cmd::Fi);
        add("sb", Cmd::Sb);
        add("sa", Cmd::Sa);
        add("sl", Cmd::Sl);
        add("slmult", Cmd::Slmult);
        add("keepn", Cmd::Keepn);
        add("keep", Cmd::Keep);
        add("pagebb", Cmd::Pagebb);
        add("intbl", Cmd::Intbl);
        add("itap", Cmd::Itap);
        add("tqr", Cmd::Tqr);
        add("tqc", Cmd::Tqc);
        add("tqdec", Cmd::Tqdec);
        add("tx", Cmd::Tx);
        add("ls", Cmd::Ls);
        add("ilvl", Cmd::Ilvl);
        add("par", Cmd::Par);
        add("sect", Cmd::Sect);
        add("page", Cmd::Page);
        add("line", Cmd::Line);
        add("tab", Cmd::Tab);
        add("cell", Cmd::Cell);
        add("nestcell", Cmd::NestCell);
        add("row", Cmd::RowEnd);
        add("emdash", Cmd::Char, 0x2014);
        add("endash", Cmd::Char, 0x2013);
        add("bullet", Cmd::Char, 0x2022);
        add("lquote", Cmd::Char, 0x2018);
        add("rquote", Cmd::Char, 0x2019);
        add("ldblquote", Cmd::Char, 0x201C);
        add("rdblquote", Cmd::Char, 0x201D);
        add("emspace", Cmd::Char, 0x2003);
        add("enspace", Cmd::Char, 0x2002);
        add("qmspace", Cmd::Char, 0x2005);
        add("zwj", Cmd::Char, 0x200D);
        add("zwnj", Cmd::Char, 0x200C);
        add("u", Cmd::U);
        add("uc", Cmd::Uc);
        add("red", Cmd::Red);
        add("green", Cmd::Green);
        add("blue", Cmd::Blue);
        add("deff", Cmd::Deff);
        add("paperw", Cmd::Paperw);
        add("paperh", Cmd::Paperh);
        add("margl", Cmd::Margl);
        add("margr", Cmd::Margr);
        add("margt", Cmd::Margt);
        add("margb", Cmd::Margb);
        add("landscape", Cmd::Landscape);
        add("pgwsxn", Cmd::Pgwsxn);
        add("pghsxn", Cmd::Pghsxn);
        add("marglsxn", Cmd::Marglsxn);
        add("margrsxn", Cmd::Margrsxn);
        add("margtsxn", Cmd::Margtsxn);
        add("margbsxn", Cmd::Margbsxn);
        add("lndscpsxn", Cmd::Lndscpsxn);
        add("trowd", Cmd::Trowd);
        add("cellx", Cmd::Cellx);
        add("trgaph", Cmd::Trgaph);
        add("trleft", Cmd::Trleft);
        add("trql", Cmd::Trql);
        add("trqc", Cmd::Trqc);
        add("trqr", Cmd::Trqr);
        add("clbrdrt", Cmd::Clbrdrt);
        add("clbrdrl", Cmd::Clbrdrl);
        add("clbrdrb", Cmd::Clbrdrb);
        add("clbrdrr", Cmd::Clbrdrr);
        for (const char* w : {"trbrdrt", "trbrdrl", "trbrdrb", "trbrdrr", "trbrdrh", "trbrdrv", "brdrt", "brdrb",
                              "brdrl", "brdrr", "box", "brdrbtw", "brdrbar", "chbrdr"})
            add(w, Cmd::OtherBorder);
        add("brdrs", Cmd::Brdrs);
        add("brdrth", Cmd::Brdrs);
        add("brdrhair", Cmd::Brdrs);
        add("brdrdb", Cmd::Brdrdb);
        add("brdrdot", Cmd::Brdrdot);
        add("brdrdash", Cmd::Brdrdash);
        add("brdrnone", Cmd::Brdrnone);
        add("brdrnil", Cmd::Brdrnone);
        add("brdrw", Cmd::Brdrw);
        add("brdrcf", Cmd::Brdrcf);
        add("clcbpat", Cmd::Clcbpat);
        add("clvertalt", Cmd::Clvertalt);
        add("clvertalc", Cmd::Clvertalc);
        add("clvertalb", Cmd::Clvertalb);
        add("clmgf", Cmd::Clmgf);
        add("clmrg", Cmd::Clmrg);
        add("clvmgf", Cmd::Clvmgf);
        add("clvmrg", Cmd::Clvmrg);
        add("pnlvlblt", Cmd::Pnlvlblt);
        add("pnlvlbody", Cmd::Pnlvlbody);
        add("pnlvlcont", Cmd::Pnlvlcont);
        add("pnlvl", Cmd::Pnlvl);
        add("pndec", Cmd::Pndec);
        add("pnlcltr", Cmd::Pnlcltr);
        add("pnucltr", Cmd::Pnucltr);
        add("pnlcrm", Cmd::Pnlcrm);
        add("pnucrm", Cmd::Pnucrm);
        add("pntxta", Cmd::Pntxta);
        add("pntxtb", Cmd::Pntxtb);
        return t;
    }();
    return table;
}

class Reader {
public:
    Reader(const QByteArray& data, QTextDocument& doc, int start)
        : data_(data), pos_(start), doc_(&doc), cursor_(&doc) {}
    // Text only: the paragraphs' text, each followed by a paragraph separator,
    // without building a document.
    Reader(const QByteArray& data, QString& plain, int start) : data_(data), pos_(start), plain_(&plain) {}
    void run();

private:
    const QByteArray& data_;
    int pos_;
    QTextDocument* doc_ = nullptr;
    QString* plain_ = nullptr;
    QTextCursor cursor_;
    bool freshBlock_ = true;  // the cursor's block exists but holds nothing yet
    bool firstBlock_ = true;

    std::vector<State> stack_;
    State st_;
    int overflowDepth_ = 0;
    int skipChars_ = 0;
    bool star_ = false;

    std::map<int, QString> fonts_;
    int deff_ = 0;
    int fontNumber_ = 0;
    QString fontName_;
    // The header or footer being read, kept as the document's properties.
    QString partText_;
    int partAlign_ = 0;
    bool partIsHeader_ = true;
    std::vector<QColor> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorSet_ = false;

    Para para_;
    QString text_;
    CharState textState_;
    bool haveText_ = false;
    QString listText_;
    bool sawListText_ = false;
    bool pageBreakNext_ = false;

    RowDef rowDef_;
    Border* border_ = nullptr;
    std::vector<Cell> rowCells_;
    Cell cell_;
    std::vector<Row> table_;

    QTextList* lastList_ = nullptr;
    ListDef lastListDef_;
    std::map<std::pair<int, int>, QTextList*> lsLists_;

    // the list table: levels by \listid, and \ls numbers to list ids
    std::map<long, std::vector<LevelDef>> lists_;
    std::map<int, long> overrides_;
    std::vector<LevelDef> listLevels_;
    LevelDef level_;
    long listId_ = 0;
    int overrideLs_ = 0;

    PageSetup page_;
    bool docPage_[7] = {};

    void push();
    void pop();
    void controlWord(const QByteArray& word, bool hasParam, long param);
    void controlSymbol(char c);
    void text(QChar c);
    void textByte(unsigned char b);
    void flushText();
    QColor color(int index) const;
    QTextCharFormat charFormat(const CharState& s) const;
    QTextBlockFormat blockFormat(const ParaState& p, bool inList) const;
    void endParagraph(bool cellEnd);
    void endCell();
    void endRow();
    void flushTable();
    void emitParagraph(const Para& p);
    void fillCell(QTextTableCell cell, const std::vector<Para>& paras);
    void insertRuns(QTextCursor& c, const Para& p);
    void appendPlain(const Para& p);
    void applyList(QTextCursor& c, const ListDef& l);
    ListDef inferList(const QString& shown) const;
    std::optional<ListDef> tableList(int ls, int level) const;
    void setPage(int which, long value, bool section);
    void finish();
};

void Reader::push()
{
    if (stack_.size() >= static_cast<size_t>(kMaxDepth)) {
        ++overflowDepth_;
        return;
    }
    flushText();
    stack_.push_back(st_);
    skipChars_ = 0;
}

void Reader::pop()
{
    if (overflowDepth_ > 0) {
        --overflowDepth_;
        return;
    }
    if (stack_.empty()) return;  // an extra closing brace: ignore it
    flushText();
    const State left = st_;
    if (left.dest == Dest::FontTable && !fontName_.trimmed().isEmpty()) {
        // a font entry closed without its ";"
        if (fonts_.size() < static_cast<size_t>(kMaxFonts)) fonts_[fontNumber_] = fontName_.trimmed();
    }
    if (left.dest == Dest::FontTable) fontName_.clear();
    st_ = stack_.back();
    if (left.dest == Dest::HeaderFooter && st_.dest != Dest::HeaderFooter && doc_) {
        doc_->setProperty(partIsHeader_ ? "yavHeaderText" : "yavFooterText", partText_.trimmed());
        doc_->setProperty(partIsHeader_ ? "yavHeaderAlignment" : "yavFooterAlignment", partAlign_);
        doc_->setProperty("yavHeaderFooter", doc_->property("yavHeaderFooter").toInt() | (partIsHeader_ ? 1 : 4));
    }
    stack_.pop_back();
    skipChars_ = 0;
    star_ = false;
    // a level, a list or an override of the list table is complete
    if (left.dest == Dest::ListLevel && st_.dest == Dest::List) {
        if (listLevels_.size() < static_cast<size_t>(kMaxLevels)) listLevels_.push_back(level_);
    } else if (left.dest == Dest::List && st_.dest == Dest::ListTable) {
        if (lists_.size() < static_cast<size_t>(kMaxLists)) lists_[listId_] = listLevels_;
    } else if (left.dest == Dest::Override && st_.dest == Dest::OverrideTable) {
        if (overrides_.size() < static_cast<size_t>(kMaxLists) && overrideLs_ > 0) overrides_[overrideLs_] = listId_;
    }
    // \pn settings belong to the paragraph that holds the group
    if (left.dest == Dest::Pn && st_.dest != Dest::Pn) st_.para.pn = left.para.pn;
    if (left.dest == Dest::PnText && st_.dest == Dest::Pn) {
        st_.para.pn.prefix = left.para.pn.prefix;
        st_.para.pn.suffix = left.para.pn.suffix;
    }
}

void Reader::run()
{
    const bool undo = doc_ && doc_->isUndoRedoEnabled();
    if (doc_) {
        doc_->setUndoRedoEnabled(false);
        doc_->clear();
        cursor_ = QTextCursor(doc_);
    }
    const int n = static_cast<int>(data_.size());
    const char* p = data_.constData();
    auto isLetter = [](char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); };
    while (pos_ < n) {
        const char c = p[pos_];
        if (c == '{') {
            ++pos_;
            push();
        } else if (c == '}') {
            ++pos_;
            pop();
        } else if (c == '\\') {
            ++pos_;
            if (pos_ >= n) break;
            const char d = p[pos_];
            if (isLetter(d)) {
                const int start = pos_;
                while (pos_ < n && pos_ - start < 32 && isLetter(p[pos_])) ++pos_;
                QByteArray word = QByteArray::fromRawData(p + start, pos_ - start);
                bool neg = false, hasParam = false;
                long param = 0;
                if (pos_ + 1 < n && p[pos_] == '-' && p[pos_ + 1] >= '0' && p[pos_ + 1] <= '9') {
                    neg = true;
                    ++pos_;
                }
                int digits = 0;
                while (pos_ < n && p[pos_] >= '0' && p[pos_] <= '9') {
                    if (digits < 10) param = param * 10 + (p[pos_] - '0');
                    ++digits;
                    ++pos_;
                    hasParam = true;
                }
                if (neg) param = -param;
                if (pos_ < n && p[pos_] == ' ') ++pos_;
                if (word == "bin") {
                    // binary data follows: skip it whole
                    pos_ += static_cast<int>(std::clamp<long>(param, 0, n - pos_));
                    continue;
                }
                if (skipChars_ > 0) {
                    --skipChars_;
                    continue;
                }
                controlWord(word, hasParam, param);
            } else if (d == '\'') {
                ++pos_;
                auto hex = [](char h) -> int {
                    if (h >= '0' && h <= '9') return h - '0';
                    if (h >= 'a' && h <= 'f') return h - 'a' + 10;
                    if (h >= 'A' && h <= 'F') return h - 'A' + 10;
                    return -1;
                };
                const int hi = pos_ < n ? hex(p[pos_]) : -1;
                const int lo = pos_ + 1 < n ? hex(p[pos_ + 1]) : -1;
                if (hi < 0 || lo < 0) {
                    if (hi >= 0) ++pos_;  // a damaged escape: drop it and read on
                    continue;
                }
                pos_ += 2;
                if (skipChars_ > 0) {
                    --skipChars_;
                    continue;
                }
                textByte(static_cast<unsigned char>(hi * 16 + lo));
            } else {
                ++pos_;
                if (skipChars_ > 0 && d != '{' && d != '}' && d != '\\') {
                    --skipChars_;
                    continue;
                }
                controlSymbol(d);
            }
        } else if (c == '\r' || c == '\n') {
            ++pos_;
        } else {
            ++pos_;
            if (skipChars_ > 0) {
                --skipChars_;
                continue;
            }
            const unsigned char b = static_cast<unsigned char>(c);
            if (st_.dest == Dest::Text && b >= 0x20 && b < 0x80) {
                // A stretch of plain ASCII text goes in at once, as text() would put it in byte by byte.
                int end = pos_;
                while (end < n && static_cast<unsigned char>(p[end]) >= 0x20 && static_cast<unsigned char>(p[end]) < 0x80 &&
                       p[end] != '\\' && p[end] != '{' && p[end] != '}')
                    ++end;
                star_ = false;
                if (haveText_ && !(textState_ == st_.chr)) flushText();
                if (!haveText_) {
                    textState_ = st_.chr;
                    haveText_ = true;
                }
                text_.append(QLatin1String(p + pos_ - 1, end - pos_ + 1));
                pos_ = end;
            } else if (b == '\t') {
                text(QChar(u'\t'));
            } else if (b >= 0x20) {
                textByte(b);
            }
        }
    }
    finish();
    if (doc_) doc_->setUndoRedoEnabled(undo);
}

void Reader::controlSymbol(char c)
{
    switch (c) {
    case '\\':
    case '{':
    case '}':
        text(QChar(static_cast<char16_t>(c)));
        break;
    case '~':
        text(QChar(0x00A0));
        break;
    case '_':
        text(QChar(0x2011));
        break;
    case '*':
        star_ = true;
        break;
    case '\r':
    case '\n':
        if (st_.dest == Dest::Text) endParagraph(false);
        break;
    case '\t':
        text(QChar(u'\t'));
        break;
    default:  // \- optional hyphen, \: index entry, \| formula ...
        break;
    }
}

void Reader::textByte(unsigned char b)
{
    if (b < 0x80) {
        text(QChar(b));
        return;
    }
    text(FromAnsi(QByteArray(1, static_cast<char>(b))).at(0));
}

void Reader::text(QChar c)
{
    star_ = false;
    switch (st_.dest) {
    case Dest::Text:
        // Controls and the characters QTextDocument keeps for its own
        // structure (paragraph and frame marks) never enter as text.
        if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::ParagraphSeparator || c.unicode() == 0xFDD0 ||
            c.unicode() == 0xFDD1 || c == QChar::ObjectReplacementCharacter || c.unicode() == 0xFFFE ||
            c.unicode() == 0xFFFF)
            return;
        if (haveText_ && !(textState_ == st_.chr)) flushText();
        if (!haveText_) {
            textState_ = st_.chr;
            haveText_ = true;
        }
        text_.append(c);
        return;
    case Dest::FontTable:
        if (c == u';') {
            if (fonts_.size() < static_cast<size_t>(kMaxFonts)) fonts_[fontNumber_] = fontName_.trimmed();
            fontName_.clear();
        } else if (fontName_.size() < 256) {
            fontName_.append(c);
        }
        return;
    case Dest::ColorTable:
        if (c == u';') {
            if (colors_.size() < static_cast<size_t>(kMaxColors))
                colors_.push_back(colorSet_ ? QColor(red_, green_, blue_) : QColor());
            red_ = green_ = blue_ = 0;
            colorSet_ = false;
        }
        return;
    case Dest::PnText: {
        QString& s = st_.pnAfter ? st_.para.pn.suffix : st_.para.pn.prefix;
        if (s.size() < 16) s.append(c);
        return;
    }
    case Dest::ListText:
        if (listText_.size() < 64) listText_.append(c);
        return;
    case Dest::LevelText:
        if (c == u';') st_.dest = Dest::Skip;  // the rest is the level's placeholders again
        else if (level_.text.size() < kMaxLevelText) level_.text.append(c);
        return;
    case Dest::HeaderFooter:
        if (partText_.size() < 4096 && (c.unicode() >= 0x20 || c == u'\t')) partText_.append(c);
        return;
    default:
        return;
    }
}

void Reader::flushText()
{
    if (!haveText_) return;
    haveText_ = false;
    if (text_.isEmpty()) return;
    QTextCharFormat fmt = plain_ ? QTextCharFormat() : charFormat(textState_);
    if (!para_.runs.empty() && para_.runs.back().fmt == fmt) para_.runs.back().text += text_;
    else para_.runs.push_back(Run{text_, fmt});
    text_.clear();
}

QColor Reader::color(int index) const
{
    if (index < 0 || index >= static_cast<int>(colors_.size())) return QColor();
    return colors_[static_cast<size_t>(index)];
}

QTextCharFormat Reader::charFormat(const CharState& s) const
{
    QTextCharFormat f;
    auto it = fonts_.find(s.font >= 0 ? s.font : deff_);
    if (it == fonts_.end()) it = fonts_.find(deff_);
    if (it != fonts_.end() && !it->second.isEmpty()) f.setFontFamilies(QStringList{it->second});
    f.setFontPointSize(s.halfPoints / 2.0);
    if (s.bold) f.setFontWeight(QFont::Bold);
    if (s.italic) f.setFontItalic(true);
    if (s.underline != QTextCharFormat::NoUnderline) f.setUnderlineStyle(s.underline);
    if (s.strike) f.setFontStrikeOut(true);
    if (s.valign != QTextCharFormat::AlignNormal) f.setVerticalAlignment(s.valign);
    if (QColor c = color(s.fg); c.isValid()) f.setForeground(c);
    if (QColor c = color(s.bg); c.isValid()) f.setBackground(c);
    return f;
}

QTextBlockFormat Reader::blockFormat(const ParaState& p, bool inList) const
{
    QTextBlockFormat f;
    if (p.align != Qt::AlignLeft) f.setAlignment(p.align);
    if (p.li) f.setLeftMargin(TwipsToUnits(p.li));
    if (p.ri) f.setRightMargin(TwipsToUnits(p.ri));
    if (p.sb) f.setTopMargin(TwipsToUnits(p.sb));
    if (p.sa) f.setBottomMargin(TwipsToUnits(p.sa));
    // A list marker sits in the hanging indent; Qt draws it left of the text,
    // so the RTF first-line indent is kept aside for writing.
    if (inList) f.setProperty(FirstIndentTwips, p.fi);
    else if (p.fi) f.setTextIndent(TwipsToUnits(p.fi));
    if (p.keepn) f.setProperty(KeepWithNext, true);
    if (p.keep) f.setNonBreakableLines(true);
    if (p.pagebb) f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (p.sl != 0) {
        if (p.slmult && p.sl > 0) f.setLineHeight(p.sl * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (p.sl < 0) f.setLineHeight(TwipsToUnits(-p.sl), QTextBlockFormat::FixedHeight);
        else f.setLineHeight(TwipsToUnits(p.sl), QTextBlockFormat::MinimumHeight);
    }
    if (!p.tabs.isEmpty()) f.setTabPositions(p.tabs);
    return f;
}

ListDef Reader::inferList(const QString& shown) const
{
    ListDef l;
    l.on = true;
    QString s = shown;
    s.remove(u'\t');
    s = s.trimmed();
    int a = 0;
    while (a < s.size() && !s[a].isLetterOrNumber()) ++a;
    int b = a;
    while (b < s.size() && s[b].isLetterOrNumber()) ++b;
    const QString core = s.mid(a, b - a);
    if (core.isEmpty() || (core.size() == 1 && s.size() == 1 && core == u"o")) {
        const QChar ch = s.isEmpty() ? QChar(0x2022) : s[0];
        l.style = ch == u'o' ? QTextListFormat::ListCircle
                  : (ch == QChar(0xA7) || ch == QChar(0x25AA) || ch == QChar(0x25A0)) ? QTextListFormat::ListSquare
                                                                                     : QTextListFormat::ListDisc;
        return l;
    }
    bool digits = std::all_of(core.begin(), core.end(), [](QChar c) { return c.isDigit(); });
    auto isRoman = [&](const QString& x, bool lower) {
        const QString set = lower ? QStringLiteral("ivxlcdm") : QStringLiteral("IVXLCDM");
        return std::all_of(x.begin(), x.end(), [&](QChar c) { return set.contains(c); }) &&
               (x.size() > 1 || x == (lower ? u"i" : u"I"));
    };
    if (digits) l.style = QTextListFormat::ListDecimal;
    else if (isRoman(core, true)) l.style = QTextListFormat::ListLowerRoman;
    else if (isRoman(core, false)) l.style = QTextListFormat::ListUpperRoman;
    else if (core.size() == 1 && core[0].isLower()) l.style = QTextListFormat::ListLowerAlpha;
    else if (core.size() == 1 && core[0].isUpper()) l.style = QTextListFormat::ListUpperAlpha;
    else l.style = QTextListFormat::ListDisc;
    if (l.style != QTextListFormat::ListDisc) {
        l.prefix = s.left(a);
        l.suffix = s.mid(b);
    }
    return l;
}

std::optional<ListDef> Reader::tableList(int ls, int level) const
{
    const auto o = overrides_.find(ls);
    if (o == overrides_.end()) return std::nullopt;
    const auto l = lists_.find(o->second);
    if (l == lists_.end() || l->second.empty()) return std::nullopt;
    const LevelDef& def = l->second[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(l->second.size()) - 1))];
    // \leveltext: a length, then the marker with a character below 9 for each level's number
    QString marker = def.text.mid(1);
    const qsizetype first = std::find_if(marker.begin(), marker.end(), [](QChar c) { return c.unicode() < 9; }) - marker.begin();
    const qsizetype last = std::find_if(marker.rbegin(), marker.rend(), [](QChar c) { return c.unicode() < 9; }).base() - marker.begin();
    const bool numbered = first < marker.size() && def.nfc != 23 && def.nfc != 255;
    QString shown = numbered ? marker.left(first) + marker.mid(last) : marker;
    shown.removeIf([](QChar c) { return c.unicode() < 0x20; });
    ListDef d;
    d.ls = ls;
    d.level = level;
    if (numbered) {
        d.on = true;
        switch (def.nfc) {
        case 1: d.style = QTextListFormat::ListUpperRoman; break;
        case 2: d.style = QTextListFormat::ListLowerRoman; break;
        case 3: d.style = QTextListFormat::ListUpperAlpha; break;
        case 4: d.style = QTextListFormat::ListLowerAlpha; break;
        default: d.style = QTextListFormat::ListDecimal; break;
        }
        d.prefix = marker.left(first);
        d.suffix = marker.mid(last);
        for (QString* x : {&d.prefix, &d.suffix}) x->removeIf([](QChar c) { return c.unicode() < 0x20; });
        return d;
    }
    if (shown.trimmed().isEmpty()) return d;  // no marker: plain paragraphs
    d = inferList(shown.trimmed().left(1));
    d.ls = ls;
    d.level = level;
    return d;
}

void Reader::setPage(int which, long value, bool section)
{
    if (section && docPage_[which]) return;  // the document's own setting holds
    if (!section) docPage_[which] = true;
    const int v = std::clamp<int>(static_cast<int>(std::clamp<long>(value, -kMaxLength, kMaxLength)), 0, kMaxLength);
    switch (which) {
    case 0: if (v > 0) page_.paperWidth = v; break;
    case 1: if (v > 0) page_.paperHeight = v; break;
    case 2: page_.marginLeft = v; break;
    case 3: page_.marginRight = v; break;
    case 4: page_.marginTop = v; break;
    case 5: page_.marginBottom = v; break;
    case 6: page_.landscape = true; break;
    default: break;
    }
}

void Reader::controlWord(const QByteArray& word, bool hasParam, long param)
{
    const bool starred = star_;
    star_ = false;
    if (st_.dest == Dest::Skip) return;
    const auto found = commands().constFind(word);
    const CmdInfo info = found == commands().constEnd() ? CmdInfo{Cmd::None} : found.value();
    if (starred && info.cmd != Cmd::Pn && info.cmd != Cmd::ListTable && info.cmd != Cmd::ListOverrideTable) {
        flushText();
        st_.dest = Dest::Skip;
        return;
    }
    const bool on = !hasParam || param != 0;
    const int v = clampLength(param);
    CharState& ch = st_.chr;
    ParaState& pa = st_.para;

    // Words that mean something inside the tables and numbering groups.
    switch (st_.dest) {
    case Dest::FontTable:
        if (info.cmd == Cmd::F) {
            fontNumber_ = v;
            fontName_.clear();
        } else if (info.cmd == Cmd::U) {
            text(QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param)));
            skipChars_ = st_.uc;
        } else if (info.cmd == Cmd::SkipDest) {
            st_.dest = Dest::Skip;
        }
        return;
    case Dest::ColorTable:
        if (info.cmd == Cmd::Red || info.cmd == Cmd::Green || info.cmd == Cmd::Blue) {
            const int c = static_cast<int>(std::clamp<long>(param, 0, 255));
            (info.cmd == Cmd::Red ? red_ : info.cmd == Cmd::Green ? green_ : blue_) = c;
            colorSet_ = true;
        }
        return;
    case Dest::Pn:
    case Dest::PnText:
        switch (info.cmd) {
        case Cmd::Pnlvlblt: pa.pn.on = true; pa.pn.style = QTextListFormat::ListDisc; break;
        case Cmd::Pnlvlbody:
        case Cmd::Pnlvl: pa.pn.on = true; if (pa.pn.style == QTextListFormat::ListDisc) pa.pn.style = QTextListFormat::ListDecimal; break;
        case Cmd::Pnlvlcont: pa.pn.on = false; break;
        case Cmd::Pndec: pa.pn.style = QTextListFormat::ListDecimal; break;
        case Cmd::Pnlcltr: pa.pn.style = QTextListFormat::ListLowerAlpha; break;
        case Cmd::Pnucltr: pa.pn.style = QTextListFormat::ListUpperAlpha; break;
        case Cmd::Pnlcrm: pa.pn.style = QTextListFormat::ListLowerRoman; break;
        case Cmd::Pnucrm: pa.pn.style = QTextListFormat::ListUpperRoman; break;
        case Cmd::Pntxta: st_.dest = Dest::PnText; st_.pnAfter = true; pa.pn.suffix.clear(); break;
        case Cmd::Pntxtb: st_.dest = Dest::PnText; st_.pnAfter = false; pa.pn.prefix.clear(); break;
        case Cmd::U:
            text(QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param)));
            skipChars_ = st_.uc;
            break;
        case Cmd::SkipDest: st_.dest = Dest::Skip; break;
        default: break;
        }
        return;
    case Dest::ListText:
        if (info.cmd == Cmd::U) {
            text(QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param)));
            skipChars_ = st_.uc;
        } else if (info.cmd == Cmd::Char) {
            text(QChar(info.ch));
        } else if (info.cmd == Cmd::F) {
            ch.font = v;
        }
        return;
    case Dest::ListTable:
        if (info.cmd == Cmd::ListDefinition) {
            st_.dest = Dest::List;
            listLevels_.clear();
            listId_ = 0;
        }
        return;
    case Dest::List:
        if (info.cmd == Cmd::ListLevel) {
            st_.dest = Dest::ListLevel;
            level_ = LevelDef{};
        } else if (info.cmd == Cmd::ListId) {
            listId_ = param;
        }
        return;
    case Dest::ListLevel:
        if (info.cmd == Cmd::LevelNfc) level_.nfc = v;
        else if (info.cmd == Cmd::LevelText) st_.dest = Dest::LevelText;
        else if (info.cmd == Cmd::SkipDest) st_.dest = Dest::Skip;
        else if (info.cmd == Cmd::Uc) st_.uc = std::clamp(v, 0, 8);
        return;
    case Dest::LevelText:
        if (info.cmd == Cmd::U) {
            text(QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param)));
            skipChars_ = st_.uc;
        } else if (info.cmd == Cmd::Char) {
            text(QChar(info.ch));
        }
        return;
    case Dest::OverrideTable:
        if (info.cmd == Cmd::ListOverride) {
            st_.dest = Dest::Override;
            listId_ = 0;
            overrideLs_ = 0;
        }
        return;
    case Dest::Override:
        if (info.cmd == Cmd::ListId) listId_ = param;
        else if (info.cmd == Cmd::Ls) overrideLs_ = std::max(0, v);
        else if (info.cmd == Cmd::SkipDest || (info.cmd == Cmd::None && word == "lfolevel")) st_.dest = Dest::Skip;
        return;
    case Dest::HeaderFooter:
        if (info.cmd == Cmd::U) {
            text(QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param)));
            skipChars_ = st_.uc;
        } else if (info.cmd == Cmd::Char || info.cmd == Cmd::Tab) {
            text(info.cmd == Cmd::Tab ? QChar(u'\t') : QChar(info.ch));
        } else if (info.cmd == Cmd::Par || info.cmd == Cmd::Line) {
            if (!partText_.isEmpty() && !partText_.endsWith(u' ')) text(QChar(u' '));
        } else if (info.cmd == Cmd::Ql || info.cmd == Cmd::Pard) {
            partAlign_ = 0;
        } else if (info.cmd == Cmd::Qr) {
            partAlign_ = 1;
        } else if (info.cmd == Cmd::Qc) {
            partAlign_ = 2;
        } else if (info.cmd == Cmd::Uc) {
            st_.uc = std::clamp(v, 0, 8);
        } else if (info.cmd == Cmd::SkipDest) {
            st_.dest = Dest::Skip;
        }
        return;
    default:
        break;
    }
    if (info.cmd == Cmd::Header || info.cmd == Cmd::Footer) {
        // its text is kept apart from the document text
        flushText();
        st_.dest = Dest::HeaderFooter;
        partIsHeader_ = info.cmd == Cmd::Header;
        partText_.clear();
        partAlign_ = 0;
        return;
    }

    switch (info.cmd) {
    case Cmd::None:
    case Cmd::Rtf:
    case Cmd::Transparent:
        break;
    case Cmd::Fonttbl:
        flushText();
        st_.dest = Dest::FontTable;
        fontName_.clear();
        break;
    case Cmd::Colortbl:
        flushText();
        st_.dest = Dest::ColorTable;
        colors_.clear();
        red_ = green_ = blue_ = 0;
        colorSet_ = false;
        break;
    case Cmd::SkipDest:
        flushText();
        st_.dest = Dest::Skip;
        break;
    case Cmd::Pn:
        st_.dest = Dest::Pn;
        pa.pn = ListDef{};
        break;
    case Cmd::ListTable:
        flushText();
        st_.dest = Dest::ListTable;
        break;
    case Cmd::ListOverrideTable:
        flushText();
        st_.dest = Dest::OverrideTable;
        break;
    case Cmd::ListText:
        flushText();
        st_.dest = Dest::ListText;
        listText_.clear();
        sawListText_ = true;
        break;
    case Cmd::Plain: ch = CharState{}; break;
    case Cmd::F: ch.font = v; break;
    case Cmd::Fs: if (param > 0) ch.halfPoints = static_cast<int>(std::min<long>(param, kMaxHalfPoints)); break;
    case Cmd::B: ch.bold = on; break;
    case Cmd::I: ch.italic = on; break;
    case Cmd::Ul: ch.underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline; break;
    case Cmd::UlNone: ch.underline = QTextCharFormat::NoUnderline; break;
    case Cmd::UlDot: ch.underline = on ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline; break;
    case Cmd::UlDash: ch.underline = on ? QTextCharFormat::DashUnderline : QTextCharFormat::NoUnderline; break;
    case Cmd::UlDashDot: ch.underline = on ? QTextCharFormat::DashDotLine : QTextCharFormat::NoUnderline; break;
    case Cmd::UlDashDotDot: ch.underline = on ? QTextCharFormat::DashDotDotLine : QTextCharFormat::NoUnderline; break;
    case Cmd::UlWave: ch.underline = on ? QTextCharFormat::WaveUnderline : QTextCharFormat::NoUnderline; break;
    case Cmd::Strike: ch.strike = on; break;
    case Cmd::Super: ch.valign = QTextCharFormat::AlignSuperScript; break;
    case Cmd::Sub: ch.valign = QTextCharFormat::AlignSubScript; break;
    case Cmd::NoSuperSub: ch.valign = QTextCharFormat::AlignNormal; break;
    case Cmd::Cf: ch.fg = hasParam ? v : -1; break;
    case Cmd::Cb: ch.bg = hasParam && param > 0 ? v : -1; break;
    case Cmd::Fcharset: break;
    case Cmd::Pard: pa = ParaState{}; break;
    case Cmd::Ql: pa.align = Qt::AlignLeft; break;
    case Cmd::Qr: pa.align = Qt::AlignRight; break;
    case Cmd::Qc: pa.align = Qt::AlignHCenter; break;
    case Cmd::Qj: pa.align = Qt::AlignJustify; break;
    case Cmd::Li: pa.li = v; break;
    case Cmd::Ri: pa.ri = v; break;
    case Cmd::Fi: pa.fi = v; break;
    case Cmd::Sb: pa.sb = std::max(0, v); break;
    case Cmd::Sa: pa.sa = std::max(0, v); break;
    case Cmd::Sl: pa.sl = v; break;
    case Cmd::Slmult: pa.slmult = on; break;
    case Cmd::Keepn: pa.keepn = on; break;
    case Cmd::Keep: pa.keep = on; break;
    case Cmd::Pagebb: pa.pagebb = on; break;
    case Cmd::Intbl: pa.intbl = true; break;
    case Cmd::Itap: pa.intbl = param > 0; break;
    case Cmd::Tqr: pa.nextTab = QTextOption::RightTab; break;
    case Cmd::Tqc: pa.nextTab = QTextOption::CenterTab; break;
    case Cmd::Tqdec: pa.nextTab = QTextOption::DelimiterTab; break;
    case Cmd::Tx:
        if (pa.tabs.size() < kMaxTabs && v >= 0) {
            QTextOption::Tab t(TwipsToUnits(v), pa.nextTab);
            if (pa.nextTab == QTextOption::DelimiterTab) t.delimiter = u'.';
            pa.tabs.append(t);
        }
        pa.nextTab = QTextOption::LeftTab;
        break;
    case Cmd::Ls: pa.ls = std::max(0, v); break;
    case Cmd::Ilvl: pa.ilvl = std::clamp(v, 0, 8); break;
    case Cmd::Par:
    case Cmd::Sect:
        endParagraph(false);
        break;
    case Cmd::Page:
        flushText();
        // the break starts the paragraph it stands in, or the next one
        if (!para_.runs.empty()) endParagraph(false);
        pageBreakNext_ = true;
        break;
    case Cmd::Line: text(QChar(QChar::LineSeparator)); break;
    case Cmd::Tab: text(QChar(u'\t')); break;
    case Cmd::Cell: endCell(); break;
    case Cmd::NestCell: endParagraph(true); break;
    case Cmd::RowEnd: endRow(); break;
    case Cmd::Char: text(QChar(info.ch)); break;
    case Cmd::U:
        text(QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param)));
        skipChars_ = st_.uc;
        break;
    case Cmd::Uc: st_.uc = static_cast<int>(std::clamp<long>(param, 0, 10)); break;
    case Cmd::Red:
    case Cmd::Green:
    case Cmd::Blue:
        break;
    case Cmd::Deff: deff_ = v; break;
    case Cmd::Paperw: setPage(0, param, false); break;
    case Cmd::Paperh: setPage(1, param, false); break;
    case Cmd::Margl: setPage(2, param, false); break;
    case Cmd::Margr: setPage(3, param, false); break;
    case Cmd::Margt: setPage(4, param, false); break;
    case Cmd::Margb: setPage(5, param, false); break;
    case Cmd::Landscape: setPage(6, 1, false); break;
    case Cmd::Pgwsxn: setPage(0, param, true); break;
    case Cmd::Pghsxn: setPage(1, param, true); break;
    case Cmd::Marglsxn: setPage(2, param, true); break;
    case Cmd::Margrsxn: setPage(3, param, true); break;
    case Cmd::Margtsxn: setPage(4, param, true); break;
    case Cmd::Margbsxn: setPage(5, param, true); break;
    case Cmd::Lndscpsxn: setPage(6, 1, true); break;
    case Cmd::Trowd: rowDef_ = RowDef{}; border_ = nullptr; break;
    case Cmd::Cellx:
        rowDef_.pending.right = std::max(0, v);
        if (rowDef_.cells.size() < static_cast<size_t>(kMaxCells)) rowDef_.cells.push_back(rowDef_.pending);
        rowDef_.pending = CellDef{};
        border_ = nullptr;
        break;
    case Cmd::Trgaph: rowDef_.gap = std::clamp(v, 0, 1440); break;
    case Cmd::Trleft: rowDef_.left = v; break;
    case Cmd::Trql: rowDef_.align = Qt::AlignLeft; break;
    case Cmd::Trqc: rowDef_.align = Qt::AlignHCenter; break;
    case Cmd::Trqr: rowDef_.align = Qt::AlignRight; break;
    case Cmd::Clbrdrt: border_ = &rowDef_.pending.top; *border_ = Border{}; border_->set = true; break;
    case Cmd::Clbrdrl: border_ = &rowDef_.pending.left; *border_ = Border{}; border_->set = true; break;
    case Cmd::Clbrdrb: border_ = &rowDef_.pending.bottom; *border_ = Border{}; border_->set = true; break;
    case Cmd::Clbrdrr: border_ = &rowDef_.pending.rightB; *border_ = Border{}; border_->set = true; break;
    case Cmd::OtherBorder: border_ = nullptr; break;
    case Cmd::Brdrs: if (border_) border_->style = QTextFrameFormat::BorderStyle_Solid; break;
    case Cmd::Brdrdb: if (border_) border_->style = QTextFrameFormat::BorderStyle_Double; break;
    case Cmd::Brdrdot: if (border_) border_->style = QTextFrameFormat::BorderStyle_Dotted; break;
    case Cmd::Brdrdash: if (border_) border_->style = QTextFrameFormat::BorderStyle_Dashed; break;
    case Cmd::Brdrnone: if (border_) border_->style = QTextFrameFormat::BorderStyle_None; break;
    case Cmd::Brdrw: if (border_) border_->width = std::clamp(v, 0, 255); break;
    case Cmd::Brdrcf: if (border_) border_->color = v; break;
    case Cmd::Clcbpat: rowDef_.pending.shade = v; break;
    case Cmd::Clvertalt: rowDef_.pending.valign = 0; break;
    case Cmd::Clvertalc: rowDef_.pending.valign = 1; break;
    case Cmd::Clvertalb: rowDef_.pending.valign = 2; break;
    case Cmd::Clmgf: break;
    case Cmd::Clmrg: rowDef_.pending.hmerge = true; break;
    case Cmd::Clvmgf: rowDef_.pending.vmergeFirst = true; break;
    case Cmd::Clvmrg: rowDef_.pending.vmerge = true; break;
    default:
        break;
    }
}

void Reader::endParagraph(bool cellEnd)
{
    flushText();
    Para p;
    p.runs = std::move(para_.runs);
    para_.runs.clear();
    const ParaState& pa = st_.para;
    if (pa.pn.on) {
        p.list = pa.pn;
        // the bullet's own character tells a circle or a square from a disc
        if (p.list.style == QTextListFormat::ListDisc && !p.list.prefix.isEmpty())
            p.list.style = inferList(p.list.prefix).style;
    } else if (const std::optional<ListDef> listed = pa.ls > 0 ? tableList(pa.ls, pa.ilvl) : std::nullopt) {
        // the list table says what the paragraph is; a level without a marker is none
        p.list = *listed;
    } else if (pa.ls > 0 || sawListText_) {
        QString shown = listText_;
        shown.remove(u'\t');
        // a marker of blanks alone (headings of an outline without numbers) is no list
        if (!sawListText_ || !shown.trimmed().isEmpty()) {
            p.list = inferList(listText_);
            p.list.ls = std::max(1, pa.ls);
            p.list.level = pa.ilvl;
        }
    }
    if (p.list.on && (p.list.style == QTextListFormat::ListDisc || p.list.style == QTextListFormat::ListCircle ||
                      p.list.style == QTextListFormat::ListSquare)) {
        p.list.prefix.clear();
        p.list.suffix.clear();
    }
    ParaState shown = pa;
    if (pageBreakNext_) shown.pagebb = true;
    pageBreakNext_ = false;
    if (!plain_) {
        p.block = blockFormat(shown, p.list.on);
        p.mark = charFormat(st_.chr);
    }
    listText_.clear();
    sawListText_ = false;
    if (cellEnd || pa.intbl) {
        cell_.paras.push_back(std::move(p));
        return;
    }
    if (!table_.empty() || !rowCells_.empty() || !cell_.paras.empty()) flushTable();
    emitParagraph(p);
}

void Reader::endCell()
{
    endParagraph(true);
    if (rowCells_.size() < static_cast<size_t>(kMaxCells)) {
        rowCells_.push_back(std::move(cell_));
    } else {
        for (Para& p : cell_.paras) rowCells_.back().paras.push_back(std::move(p));
    }
    cell_ = Cell{};
}

void Reader::endRow()
{
    flushText();
    if (!para_.runs.empty()) endCell();
    if (!cell_.paras.empty()) {
        rowCells_.push_back(std::move(cell_));
        cell_ = Cell{};
    }
    if (rowCells_.empty()) return;
    table_.push_back(Row{std::move(rowCells_), rowDef_});
    rowCells_.clear();
}

void Reader::insertRuns(QTextCursor& c, const Para& p)
{
    for (const Run& r : p.runs) c.insertText(r.text, r.fmt);
}

void Reader::applyList(QTextCursor& c, const ListDef& l)
{
    if (!l.on) {
        lastList_ = nullptr;
        return;
    }
    QTextListFormat lf;
    lf.setStyle(l.style);
    lf.setIndent(0);
    if (!l.prefix.isEmpty()) lf.setNumberPrefix(l.prefix);
    if (!l.suffix.isEmpty()) lf.setNumberSuffix(l.suffix);
    if (l.ls > 0) {
        QTextList*& list = lsLists_[{l.ls, l.level}];
        if (list && list->format() == lf) list->add(c.block());
        else list = c.createList(lf);
        lastList_ = nullptr;
        return;
    }
    if (lastList_ && lastListDef_ == l && lastList_->format() == lf &&
        lastList_->item(lastList_->count() - 1).next() == c.block())
        lastList_->add(c.block());
    else
        lastList_ = c.createList(lf);
    lastListDef_ = l;
}

void Reader::appendPlain(const Para& p)
{
    for (const Run& r : p.runs) plain_->append(r.text);
    plain_->append(QChar::ParagraphSeparator);
}

void Reader::emitParagraph(const Para& p)
{
    if (plain_) {
        appendPlain(p);
        return;
    }
    if (freshBlock_) {
        cursor_.setBlockFormat(p.block);
        cursor_.setBlockCharFormat(p.mark);
    } else {
        cursor_.insertBlock(p.block, p.mark);
    }
    freshBlock_ = false;
    firstBlock_ = false;
    insertRuns(cursor_, p);
    applyList(cursor_, p.list);
}

void Reader::fillCell(QTextTableCell cell, const std::vector<Para>& paras)
{
    QTextCursor c = cell.firstCursorPosition();
    bool first = true;
    QTextList* saved = lastList_;
    lastList_ = nullptr;
    for (const Para& p : paras) {
        if (first) {
            // The first block's character format is the cell's own format
            // (span, borders): add the mark's font to it, replace nothing.
            c.setBlockFormat(p.block);
            QTextCharFormat mark = p.mark;
            mark.clearProperty(QTextFormat::TextVerticalAlignment);
            c.mergeBlockCharFormat(mark);
        } else {
            c.insertBlock(p.block, p.mark);
        }
        first = false;
        insertRuns(c, p);
        applyList(c, p.list);
    }
    lastList_ = saved;
}

QTextFrameFormat::BorderStyle styleOf(const Border& b)
{
    return b.set ? b.style : QTextFrameFormat::BorderStyle_None;
}

void Reader::flushTable()
{
    if (!cell_.paras.empty() || !rowCells_.empty()) endRow();
    if (table_.empty()) return;
    std::vector<Row> rows = std::move(table_);
    table_.clear();

    // Columns: the boundaries of the row that defines the most cells.
    size_t widest = 0;
    int ncols = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].def.cells.size() > rows[widest].def.cells.size()) widest = r;
        ncols = std::max(ncols, static_cast<int>(rows[r].cells.size()));
    }
    std::vector<int> bounds;
    for (const CellDef& d : rows[widest].def.cells) bounds.push_back(d.right);
    ncols = std::max(ncols, static_cast<int>(bounds.size()));
    if (ncols == 0) return;
    const int left = rows[widest].def.left;
    // Boundaries out of order or on top of each other still make columns.
    for (size_t c = 0; c < bounds.size(); ++c)
        bounds[c] = std::max(bounds[c], (c == 0 ? left : bounds[c - 1]) + 1);
    int prev = left;
    QList<QTextLength> widths;
    for (int c = 0; c < ncols; ++c) {
        if (c < static_cast<int>(bounds.size())) {
            const int w = std::max(0, bounds[static_cast<size_t>(c)] - prev);
            prev = std::max(prev, bounds[static_cast<size_t>(c)]);
            widths.append(QTextLength(QTextLength::FixedLength, TwipsToUnits(w)));
        } else {
            widths.append(QTextLength(QTextLength::VariableLength, 0));
        }
    }

    // Place each row's cells on the columns; then make the table, merge and fill.
    struct Placed {
        int row, col, span;
        const Cell* cell;
        const CellDef* def;
        int rowSpan = 1;
    };
    std::vector<Placed> placed;
    std::vector<int> openVertical(static_cast<size_t>(ncols), -1);  // placed index of a vertical merge's first cell
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const Row& row = rows[static_cast<size_t>(r)];
        int col = 0;
        for (size_t i = 0; i < row.cells.size() && col < ncols; ++i) {
            const CellDef* def = i < row.def.cells.size() ? &row.def.cells[i] : nullptr;
            // the cell ends on the column boundary nearest its own
            int end = col;
            if (def && col < static_cast<int>(bounds.size())) {
                for (int k = col + 1; k < static_cast<int>(bounds.size()); ++k)
                    if (std::abs(bounds[static_cast<size_t>(k)] - def->right) <
                        std::abs(bounds[static_cast<size_t>(end)] - def->right))
                        end = k;
            }
            end = std::clamp(end, col, ncols - 1);
            if (def && def->hmerge && !placed.empty() && placed.back().row == r) {
                placed.back().span += end - col + 1;
                col = end + 1;
                continue;
            }
            if (def && def->vmerge && openVertical[static_cast<size_t>(col)] >= 0) {
                placed[static_cast<size_t>(openVertical[static_cast<size_t>(col)])].rowSpan =
                    r - placed[static_cast<size_t>(openVertical[static_cast<size_t>(col)])].row + 1;
                col = end + 1;
                continue;
            }
            placed.push_back(Placed{r, col, end - col + 1, &row.cells[i], def});
            openVertical[static_cast<size_t>(col)] = def && def->vmergeFirst ? static_cast<int>(placed.size()) - 1 : -1;
            col = end + 1;
        }
    }
    if (plain_) {
        for (const Placed& p : placed)
            for (const Para& para : p.cell->paras) appendPlain(para);
        return;
    }

    QTextTableFormat tf;
    tf.setBorder(0);
    tf.setCellSpacing(0);
    tf.setCellPadding(TwipsToUnits(rows[0].def.gap));
    tf.setBorderCollapse(true);
    tf.setColumnWidthConstraints(widths);
    if (rows[0].def.align != Qt::AlignLeft) tf.setAlignment(rows[0].def.align);
    if (left != 0) tf.setProperty(TableLeftTwips, left);

    QTextTable* table = cursor_.insertTable(static_cast<int>(rows.size()), ncols, tf);
    freshBlock_ = false;
    firstBlock_ = false;

    for (const Placed& p : placed) {
        QTextTableCell cell = table->cellAt(p.row, p.col);
        if (p.def) {
            QTextTableCellFormat cf = cell.format().toTableCellFormat();
            auto setBorder = [&](const Border& b, auto setWidth, auto setStyle, auto setBrush) {
                const QTextFrameFormat::BorderStyle s = styleOf(b);
                if (s == QTextFrameFormat::BorderStyle_None) return;
                (cf.*setWidth)(TwipsToUnits(b.width > 0 ? b.width : 10));
                (cf.*setStyle)(s);
                const QColor c = color(b.color);
                (cf.*setBrush)(QBrush(c.isValid() ? c : QColor(Qt::black)));
            };
            setBorder(p.def->top, &QTextTableCellFormat::setTopBorder, &QTextTableCellFormat::setTopBorderStyle,
                      &QTextTableCellFormat::setTopBorderBrush);
            setBorder(p.def->left, &QTextTableCellFormat::setLeftBorder, &QTextTableCellFormat::setLeftBorderStyle,
                      &QTextTableCellFormat::setLeftBorderBrush);
            setBorder(p.def->bottom, &QTextTableCellFormat::setBottomBorder,
                      &QTextTableCellFormat::setBottomBorderStyle, &QTextTableCellFormat::setBottomBorderBrush);
            setBorder(p.def->rightB, &QTextTableCellFormat::setRightBorder, &QTextTableCellFormat::setRightBorderStyle,
                      &QTextTableCellFormat::setRightBorderBrush);
            if (QColor c = color(p.def->shade); c.isValid()) cf.setBackground(c);
            if (p.def->valign == 1) cf.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            else if (p.def->valign == 2) cf.setVerticalAlignment(QTextCharFormat::AlignBottom);
            cell.setFormat(cf);
        }
    }
    // merging after the formats: setting a cell's format drops its span
    for (const Placed& p : placed)
        if (p.span > 1 || p.rowSpan > 1) table->mergeCells(p.row, p.col, p.rowSpan, p.span);
    for (const Placed& p : placed) fillCell(table->cellAt(p.row, p.col), p.cell->paras);
    cursor_.setPosition(table->lastPosition() + 1);
    freshBlock_ = true;
    lastList_ = nullptr;
}

void Reader::finish()
{
    flushText();
    while (!stack_.empty() && st_.dest != Dest::Text) pop();  // truncated inside a table or group
    flushText();
    if (!para_.runs.empty()) endParagraph(false);
    flushTable();
    if (doc_) SetPageSetup(*doc_, page_);
}

}  // namespace

namespace {
// Where "{\rtf" starts, after a byte order mark and blanks; -1 when it does not.
int RtfStart(const QByteArray& data)
{
    int i = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n')) ++i;
    return data.mid(i, 5) == "{\\rtf" ? i : -1;
}
}  // namespace

bool IsRtf(const QByteArray& data) { return RtfStart(data) >= 0; }

bool ReadRtf(const QByteArray& data, QTextDocument& doc)
{
    const int start = RtfStart(data);
    if (start < 0) {
        doc.clear();
        SetPageSetup(doc, PageSetup{});
        return false;
    }
    Reader(data, doc, start).run();
    return true;
}

bool ReadRtfText(const QByteArray& data, QString& text)
{
    text.clear();
    const int start = RtfStart(data);
    if (start < 0) return false;
    Reader(data, text, start).run();
    return true;
}

}  // namespace platform::richtext
