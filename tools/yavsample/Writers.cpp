#include "tools/yavsample/Writers.h"

#include "platform/text/Ansi.h"

#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <ctime>

namespace sample {
namespace {

QByteArray rtfText(const QString& s)
{
    QByteArray out;
    out.reserve(s.size() + 8);
    for (const QChar ch : s) {
        const ushort u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (const QByteArray a = platform::ToAnsi(QString(ch)); a.size() == 1 && a[0] != '?') {
            // In the code page: \'hh keeps the file readable by older readers.
            out += "\\'";
            out += QByteArray::number(uchar(a[0]), 16).rightJustified(2, '0');
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

void putU16(QByteArray& b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void putU32(QByteArray& b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }

QByteArray pdfString(const QString& s)
{
    QByteArray out = "(";
    for (char c : platform::ToAnsi(s)) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    return out + ')';
}

}  // namespace

QByteArray MakeRtf(const std::vector<Para>& paras, const std::vector<QStringList>& table)
{
    QByteArray out;
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033"
           "{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fcharset0 Arial;}"
           "{\\f2\\ftech\\fcharset2 Symbol;}}"
           "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue128;}";
    // the bullets are one list of the list table, \\ls1
    if (std::any_of(paras.begin(), paras.end(), [](const Para& p) { return p.kind == Para::Bullet; }))
        out += "{\\*\\listtable{\\list\\listtemplateid1\\listsimple{\\listlevel\\levelnfc23\\leveljc0\\levelfollow0"
               "\\levelstartat1{\\leveltext\\'01\\'b7;}{\\levelnumbers;}\\f2\\fi-360\\li720}{\\listname ;}\\listid1}}"
               "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}";
    out += "\\paperw11906\\paperh16838\\margl1440\\margr1440\\margt1440\\margb1440\n";
    for (const Para& p : paras) {
        switch (p.kind) {
        case Para::Heading:
            out += "\\pard\\qc\\sb120\\sa240\\keepn\\f1\\fs28\\b\\cf2 " + rtfText(p.text) + "\\b0\\cf0\\fs24\\f0\\par\n";
            break;
        case Para::Centered:
            out += "\\pard\\qc\\sa120\\f0\\fs24 " + rtfText(p.text) + "\\par\n";
            break;
        case Para::Bullet:
            out += "\\pard\\fi-360\\li720\\sa60\\ls1\\ilvl0\\f0\\fs24 {\\listtext\\f2\\'b7\\tab}" + rtfText(p.text) + "\\par\n";
            break;
        case Para::Body:
            out += "\\pard\\qj\\fi720\\sa120\\f0\\fs24 " + rtfText(p.text) + "\\par\n";
            break;
        }
    }
    if (!table.empty()) {
        for (const QStringList& row : table) {
            out += "\\trowd\\trgaph108";
            for (int c = 0; c < row.size(); ++c)
                out += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" +
                       QByteArray::number(2400 * (c + 1));
            out += '\n';
            for (const QString& cell : row) out += "\\pard\\intbl " + rtfText(cell) + "\\cell ";
            out += "\\row\n";
        }
        out += "\\pard\\par\n";
    }
    out += "}\n";
    return out;
}

QByteArray MakePdf(const QString& title, const QStringList& lines)
{
    constexpr int kLinesPerPage = 46;
    QStringList all;
    all << title << QString() << lines;
    std::vector<QByteArray> objects;  // object n is objects[n-1]
    const int pageCount = int((all.size() + kLinesPerPage - 1) / kLinesPerPage);
    // 1 catalog, 2 pages, 3 font, then per page: page, contents.
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    QByteArray kids;
    for (int p = 0; p < pageCount; ++p) kids += QByteArray::number(4 + 2 * p) + " 0 R ";
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pageCount) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    for (int p = 0; p < pageCount; ++p) {
        QByteArray content = "BT\n/F1 11 Tf\n14 TL\n56 790 Td\n";
        for (int i = p * kLinesPerPage; i < std::min<int>(all.size(), (p + 1) * kLinesPerPage); ++i)
            content += pdfString(all[i]) + " Tj T*\n";
        content += "ET\n";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> "
                          "/Contents " +
                          QByteArray::number(5 + 2 * p) + " 0 R >>");
        objects.push_back("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
                          "endstream");
    }
    QByteArray out = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    std::vector<qsizetype> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += QByteArray::number(qulonglong(i + 1)) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(qulonglong(objects.size() + 1)) + "\n0000000000 65535 f \n";
    for (qsizetype o : offsets) out += QByteArray::number(qlonglong(o)).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(qulonglong(objects.size() + 1)) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(qlonglong(xref)) + "\n%%EOF\n";
    return out;
}

namespace {

void putU8(QByteArray& b, int at, quint8 v) { b[at] = char(v); }
QByteArray u16(quint16 v)
{
    QByteArray b(2, '\0');
    putU16(b, 0, v);
    return b;
}
QByteArray u32(quint32 v)
{
    QByteArray b(4, '\0');
    putU32(b, 0, v);
    return b;
}
QByteArray utf16z(const QString& s)
{
    QByteArray b;
    for (QChar c : s) b += u16(c.unicode());
    return b + u16(0);
}

// The stylesheet: "Normal" (12 pt Times New Roman) at 0, "Default Paragraph
// Font" at 10, the fixed slots between them empty.
QByteArray wordStylesheet()
{
    constexpr int kStyles = 11;
    QByteArray stsh = u16(18);   // cbStshi
    stsh += u16(kStyles);        // cstd
    stsh += u16(10);             // cbSTDBaseInFile: the Word 97 base
    stsh += u16(1);              // fStdStylenamesWritten
    stsh += u16(91);             // stiMaxWhenSaved
    stsh += u16(15);             // istdMaxFixedWhenSaved
    stsh += u16(0);              // nVerBuiltInNamesWhenSaved
    stsh += u16(0) + u16(0) + u16(0);  // rgftcStandardChpStsh: font 0
    auto style = [](quint16 sti, quint16 stk, quint16 cupx, const QString& name, const QByteArray& upx) {
        QByteArray std = u16(sti) + u16(quint16(stk | (0x0FFF << 4))) + u16(quint16(cupx | (0 << 4)));
        std += u16(0) + u16(0);  // bchUpe, grfstd
        std += u16(quint16(name.size())) + utf16z(name);
        if (std.size() % 2) std += '\0';
        std += upx;
        putU16(std, 6, quint16(std.size()));
        return u16(quint16(std.size())) + std;
    };
    // paragraph: UPX of the paragraph (istd only), then of the characters
    const QByteArray chp = u16(0x4A43) + u16(24) + u16(0x4A4F) + u16(0);  // sprmCHps 12 pt, sprmCRgFtc0 font 0
    const QByteArray normal = u16(2) + u16(0) + u16(quint16(chp.size())) + chp;
    stsh += style(0, 1, 2, QStringLiteral("Normal"), normal);
    for (int i = 1; i < 10; ++i) stsh += u16(0);
    stsh += style(65, 2, 1, QStringLiteral("Default Paragraph Font"), u16(0));
    return stsh;
}

// The font table: Times New Roman and Arial, TrueType, Western.
QByteArray wordFonts()
{
    QByteArray sttb = u16(2) + u16(0);  // cData, cbExtra
    auto font = [](const QString& name, quint8 family) {
        QByteArray ffn(39, '\0');
        putU8(ffn, 0, quint8(0x02 | 0x04 | (family << 4)));  // prq variable, TrueType, family
        putU16(ffn, 1, 400);                                 // weight
        ffn += utf16z(name);
        return QByteArray(1, char(ffn.size())) + ffn;
    };
    sttb += font(QStringLiteral("Times New Roman"), 1);  // roman
    sttb += font(QStringLiteral("Arial"), 2);            // swiss
    return sttb;
}

// Document properties: the Word 97 size, default tab stops of half an inch.
QByteArray wordProperties()
{
    QByteArray dop(500, '\0');
    putU16(dop, 10, 720);  // dxaTab
    return dop;
}

// One formatted-disk page (512 bytes) of character runs: one run, default properties.
QByteArray chpxPage(quint32 fcFirst, quint32 fcLast)
{
    QByteArray page(512, '\0');
    putU32(page, 0, fcFirst);
    putU32(page, 4, fcLast);
    putU8(page, 8, 0);  // rgb: no CHPX, the style's properties
    putU8(page, 511, 1);
    return page;
}

// A page of paragraphs, all in "Normal": rgfc, then a BxPap per paragraph that
// points to one shared PAPX (istd 0).
QByteArray papxPage(const std::vector<quint32>& bounds)
{
    QByteArray page(512, '\0');
    const int count = int(bounds.size()) - 1;
    for (int i = 0; i <= count; ++i) putU32(page, 4 * i, bounds[size_t(i)]);
    constexpr int kPapxAt = 500;  // even, below the count byte
    page[kPapxAt] = 0;            // cb 0: the size follows in words
    page[kPapxAt + 1] = 1;        // one word: the istd
    putU16(page, kPapxAt + 2, 0);
    for (int i = 0; i < count; ++i) putU8(page, 4 * (count + 1) + 13 * i, kPapxAt / 2);
    putU8(page, 511, quint8(count));
    return page;
}

}  // namespace

QByteArray MakeDoc(const QStringList& paragraphs)
{
    // Text: one 8-bit piece, each paragraph ended by CR.
    QByteArray text;
    std::vector<int> ends;
    for (const QString& p : paragraphs) {
        text += platform::ToAnsi(p) + '\r';
        ends.push_back(int(text.size()));
    }
    if (text.isEmpty()) {
        text = "\r";
        ends.push_back(1);
    }

    // WordDocument stream: the FIB, the text at 0x800, then on 512-byte pages
    // the character and paragraph formatting and the section's properties.
    constexpr int kTextAt = 0x800;
    QByteArray word(kTextAt, '\0');
    putU16(word, 0, 0xA5EC);       // wIdent
    putU16(word, 2, 0x00C1);       // nFib: Word 97
    putU16(word, 6, 0x0409);       // lid
    putU16(word, 10, 0x1200);      // fWhichTblStm (1Table) | fExtChar
    putU16(word, 12, 0x00BF);      // nFibBack
    putU32(word, 24, kTextAt);     // fcMin (older readers)
    putU32(word, 28, kTextAt + quint32(text.size()));  // fcMac
    putU16(word, 32, 14);          // csw
    putU16(word, 62, 22);          // cslw
    putU16(word, 152, 93);         // cbRgFcLcb for Word 97
    word += text;
    word.append(QByteArray(int((512 - word.size() % 512) % 512), '\0'));

    const quint32 textFirst = kTextAt, textLast = kTextAt + quint32(text.size());
    const quint32 chpxPn = quint32(word.size() / 512);
    word += chpxPage(textFirst, textLast);
    // paragraphs in pages of at most 25 (4 + 17 bytes each, below the shared PAPX)
    std::vector<quint32> papxFirst, papxPn;
    for (size_t i = 0; i < ends.size(); i += 25) {
        std::vector<quint32> bounds = {i == 0 ? textFirst : textFirst + quint32(ends[i - 1])};
        for (size_t j = i; j < std::min(ends.size(), i + 25); ++j) bounds.push_back(textFirst + quint32(ends[j]));
        papxFirst.push_back(bounds.front());
        papxPn.push_back(quint32(word.size() / 512));
        word += papxPage(bounds);
    }
    // The section: A4, one-inch margins.
    QByteArray sepx = u16(0xB01F) + u16(11906) + u16(0xB020) + u16(16838) + u16(0xB021) + u16(1440) +
                      u16(0xB022) + u16(1440) + u16(0x9023) + u16(1440) + u16(0x9024) + u16(1440);
    const quint32 fcSepx = quint32(word.size());
    word += u16(quint16(sepx.size())) + sepx;
    putU32(word, 64, quint32(word.size()));          // cbMac
    putU32(word, 64 + 3 * 4, quint32(text.size()));  // ccpText

    // 1Table stream: stylesheet, section table, bin tables, fonts, properties, piece table.
    QByteArray table;
    auto place = [&](int index, const QByteArray& data) {
        putU32(word, 154 + index * 8, quint32(table.size()));
        putU32(word, 154 + index * 8 + 4, quint32(data.size()));
        table += data;
    };
    const QByteArray stsh = wordStylesheet();
    putU32(word, 154 + 0 * 8, 0);  // StshfOrig: the same stylesheet
    putU32(word, 154 + 0 * 8 + 4, quint32(stsh.size()));
    place(1, stsh);
    QByteArray sed = u16(0) + u32(fcSepx) + u16(0) + u32(0xFFFFFFFF);
    place(6, u32(0) + u32(quint32(text.size())) + sed);  // PlcfSed: one section
    place(12, u32(textFirst) + u32(textLast) + u32(chpxPn));  // PlcfBteChpx
    QByteArray btePapx;
    for (quint32 fc : papxFirst) btePapx += u32(fc);
    btePapx += u32(textLast);
    for (quint32 pn : papxPn) btePapx += u32(pn);
    place(13, btePapx);  // PlcfBtePapx
    place(15, wordFonts());
    place(31, wordProperties());
    // The piece table (Clx with one Pcdt).
    QByteArray plc(4 * 2 + 8, '\0');
    putU32(plc, 0, 0);
    putU32(plc, 4, quint32(text.size()));
    putU16(plc, 8, 0);                                     // PCD flags
    putU32(plc, 10, (quint32(kTextAt) * 2) | 0x40000000u);  // fc, compressed (8-bit) text
    putU16(plc, 14, 0);                                    // prm
    place(33, QByteArray(1, char(0x02)) + u32(quint32(plc.size())) + plc);

    // Both streams at least 4096 bytes, so they live in the big sectors and
    // the compound file needs no mini stream.
    auto padded = [](QByteArray b) {
        const int size = std::max<int>(4096, int((b.size() + 511) / 512 * 512));
        b.append(QByteArray(size - b.size(), '\0'));
        return b;
    };
    // The sizes recorded are the padded ones: a stream below the cutoff
    // would be looked for in the mini stream.
    const QByteArray wordData = padded(word), tableData = padded(table);
    const quint32 wordSize = quint32(wordData.size()), tableSize = quint32(tableData.size());
    const quint32 wordSectors = quint32(wordData.size() / 512), tableSectors = quint32(tableData.size() / 512);
    const quint32 total = 2 + wordSectors + tableSectors;  // FAT, directory, streams
    if (total > 128) return {};                             // one FAT sector only

    QByteArray header(512, '\0');
    const unsigned char sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(header.data(), sig, 8);
    putU16(header, 24, 0x003E);
    putU16(header, 26, 0x0003);
    putU16(header, 28, 0xFFFE);
    putU16(header, 30, 9);
    putU16(header, 32, 6);
    putU32(header, 44, 1);            // FAT sectors
    putU32(header, 48, 1);            // first directory sector
    putU32(header, 56, 0x1000);       // mini stream cutoff
    putU32(header, 60, 0xFFFFFFFE);   // no mini FAT
    putU32(header, 68, 0xFFFFFFFE);   // no DIFAT sectors
    putU32(header, 76, 0);            // DIFAT[0]: the FAT is sector 0
    for (int i = 1; i < 109; ++i) putU32(header, 76 + 4 * i, 0xFFFFFFFF);

    QByteArray fat(512, '\xff');
    putU32(fat, 0, 0xFFFFFFFD);  // the FAT itself
    putU32(fat, 4, 0xFFFFFFFE);  // directory: one sector
    auto chain = [&](quint32 first, quint32 count) {
        for (quint32 i = 0; i < count; ++i) putU32(fat, int(4 * (first + i)), i + 1 < count ? first + i + 1 : 0xFFFFFFFE);
    };
    chain(2, wordSectors);
    chain(2 + wordSectors, tableSectors);

    QByteArray dir(512, '\0');
    auto entry = [&](int index, const QString& name, quint8 type, quint8 color, quint32 left, quint32 right,
                     quint32 child, quint32 start, quint32 size) {
        const int at = index * 128;
        for (int i = 0; i < name.size(); ++i) putU16(dir, at + 2 * i, name[i].unicode());
        putU16(dir, at + 64, quint16(name.isEmpty() ? 0 : 2 * (name.size() + 1)));
        dir[at + 66] = char(type);
        dir[at + 67] = char(color);
        putU32(dir, at + 68, left);
        putU32(dir, at + 72, right);
        putU32(dir, at + 76, child);
        putU32(dir, at + 116, start);
        putU32(dir, at + 120, size);
    };
    constexpr quint32 none = 0xFFFFFFFF;
    entry(0, QStringLiteral("Root Entry"), 5, 1, none, none, 1, 0xFFFFFFFE, 0);
    // Siblings form a tree ordered by name length, then name: "1Table" < "WordDocument".
    entry(1, QStringLiteral("WordDocument"), 2, 1, 2, none, none, 2, wordSize);
    entry(2, QStringLiteral("1Table"), 2, 0, none, none, none, 2 + wordSectors, tableSize);
    entry(3, QString(), 0, 0, none, none, none, 0, 0);

    return header + fat + dir + wordData + tableData;
}

QString WriteRateChart(const QString& path)
{
    struct Slab { const char* range; const char* rate; };
    struct Chart { const char* name; const char* heading; std::vector<Slab> slabs; };
    const std::vector<Chart> charts = {
        {"Individual", "Individuals below 60 years - A.Y. 2017-18",
         {{"Up to Rs. 2,50,000", "Nil"}, {"Rs. 2,50,001 to Rs. 5,00,000", "10%"},
          {"Rs. 5,00,001 to Rs. 10,00,000", "20%"}, {"Above Rs. 10,00,000", "30%"}}},
        {"Senior Citizen", "Resident senior citizens (60 to 80 years) - A.Y. 2017-18",
         {{"Up to Rs. 3,00,000", "Nil"}, {"Rs. 3,00,001 to Rs. 5,00,000", "10%"},
          {"Rs. 5,00,001 to Rs. 10,00,000", "20%"}, {"Above Rs. 10,00,000", "30%"}}},
        {"Super Senior", "Resident super senior citizens (above 80 years) - A.Y. 2017-18",
         {{"Up to Rs. 5,00,000", "Nil"}, {"Rs. 5,00,001 to Rs. 10,00,000", "20%"}, {"Above Rs. 10,00,000", "30%"}}},
        {"Firms and Companies", "Firms, LLPs and companies - A.Y. 2017-18",
         {{"Partnership firm / LLP", "30%"}, {"Domestic company (turnover up to Rs. 5 crore)", "29%"},
          {"Other domestic company", "30%"}, {"Foreign company", "40%"}}},
    };
    std::vector<XlsSheet> sheets;
    for (const Chart& c : charts) {
        XlsSheet s{QString::fromLatin1(c.name), {46, 16, 16}, {}};
        auto put = [&s](int row, int col, const char* text, XlsCell::Look look) {
            s.cells.push_back({row, col, QString::fromLatin1(text), look});
        };
        put(0, 0, c.heading, XlsCell::Title);
        put(2, 0, "Total income", XlsCell::Heading);
        put(2, 1, "Rate of tax", XlsCell::Heading);
        put(2, 2, "Education cess", XlsCell::Heading);
        int r = 3;
        for (const Slab& slab : c.slabs) {
            put(r, 0, slab.range, XlsCell::Bordered);
            put(r, 1, slab.rate, XlsCell::Bordered);
            put(r, 2, "3% of tax", XlsCell::Bordered);
            ++r;
        }
        put(r + 1, 0, "Surcharge: 15% where total income exceeds Rs. 1 crore.", XlsCell::Plain);
        sheets.push_back(s);
    }
    const QByteArray bytes = MakeXls(sheets);
    if (bytes.isEmpty()) return QStringLiteral("cannot lay out ") + path;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, f.errorString());
    return {};
}

}  // namespace sample
