// An Excel 97 workbook (BIFF8 in a compound file), so that a file named
// ".xls" is what its name says.
#include "tools/yavsample/Writers.h"

#include <QtEndian>
#include <cstring>

namespace sample {

namespace {

void u16(QByteArray& b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}
void u32(QByteArray& b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}
void record(QByteArray& out, quint16 type, const QByteArray& body)
{
    u16(out, type);
    u16(out, quint16(body.size()));
    out += body;
}
// Latin-1 text as an 8-bit BIFF8 string: the length in one byte (short) or two.
QByteArray text8(const QString& s, bool shortLength)
{
    QByteArray b;
    const QByteArray latin = s.toLatin1();
    if (shortLength) b.append(char(latin.size()));
    else u16(b, quint16(latin.size()));
    b.append('\0');  // 8-bit characters
    return b + latin;
}

QByteArray bof(quint16 kind)
{
    QByteArray b;
    u16(b, 0x0600);  // BIFF8
    u16(b, kind);    // 0x0005 workbook globals, 0x0010 worksheet
    u16(b, 0x0DBB);
    u16(b, 0x07CC);
    u32(b, 0);
    u32(b, 0x06);
    return b;
}

QByteArray font(int twentieths, bool bold)
{
    QByteArray b;
    u16(b, quint16(twentieths));
    u16(b, 0);
    u16(b, 0x7FFF);             // automatic colour
    u16(b, bold ? 700 : 400);
    u16(b, 0);
    b.append(4, '\0');          // underline, family, character set, reserved
    return b + text8(QStringLiteral("Arial"), true);
}

// An XF: font, style or cell, horizontal alignment, thin borders, a fill colour index (0: none).
QByteArray xf(quint16 fontIndex, bool style, bool borders, quint8 fill)
{
    QByteArray b;
    u16(b, fontIndex);
    u16(b, 0);                                     // General
    u16(b, style ? 0xFFF5 : 0x0001);               // style XFs have no parent; cells lock and take XF 0
    b.append(char(0x20));                          // bottom aligned, general
    b.append(char(0));
    b.append(char(0));
    b.append(char(style ? 0 : 0xF8));              // the attribute groups a cell sets itself
    const quint32 line = borders ? 1 : 0, colour = 8;
    u32(b, line | (line << 4) | (line << 8) | (line << 12) | (colour << 16) | (colour << 23));
    u32(b, (borders ? colour | (colour << 7) : 0) | (fill ? (1u << 26) : 0));
    u16(b, quint16((fill ? fill : 0x40) | (0x41 << 7)));
    return b;
}

// The compound file around one stream. Padded to 4096 bytes, the stream lives
// in the big sectors and the file needs no mini stream.
QByteArray compoundFile(const QString& streamName, QByteArray stream)
{
    const int size = std::max<int>(4096, int((stream.size() + 511) / 512 * 512));
    stream.append(QByteArray(size - stream.size(), '\0'));
    const quint32 sectors = quint32(stream.size() / 512);
    if (2 + sectors > 128) return {};  // one FAT sector only

    QByteArray header;
    const unsigned char sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    header.append(reinterpret_cast<const char*>(sig), 8);
    header.append(16, '\0');     // class id
    u16(header, 0x003E);
    u16(header, 0x0003);
    u16(header, 0xFFFE);
    u16(header, 9);              // 512-byte sectors
    u16(header, 6);              // 64-byte mini sectors
    header.append(10, '\0');
    u32(header, 1);              // FAT sectors
    u32(header, 1);              // first directory sector
    u32(header, 0);
    u32(header, 0x1000);         // mini stream cutoff
    u32(header, 0xFFFFFFFE);     // no mini FAT
    u32(header, 0);
    u32(header, 0xFFFFFFFE);     // no DIFAT sectors
    u32(header, 0);
    u32(header, 0);              // DIFAT[0]: the FAT is sector 0
    while (header.size() < 512) u32(header, 0xFFFFFFFF);

    QByteArray fat;
    u32(fat, 0xFFFFFFFD);        // the FAT itself
    u32(fat, 0xFFFFFFFE);        // the directory: one sector
    for (quint32 i = 0; i < sectors; ++i) u32(fat, i + 1 < sectors ? 3 + i : 0xFFFFFFFE);
    while (fat.size() < 512) u32(fat, 0xFFFFFFFF);

    QByteArray dir(512, '\0');
    auto entry = [&](int index, const QString& name, quint8 type, quint8 colour, quint32 child, quint32 start, quint32 len) {
        const int at = index * 128;
        for (int i = 0; i < name.size(); ++i) qToLittleEndian(quint16(name[i].unicode()), dir.data() + at + 2 * i);
        qToLittleEndian(quint16(name.isEmpty() ? 0 : 2 * (name.size() + 1)), dir.data() + at + 64);
        dir[at + 66] = char(type);
        dir[at + 67] = char(colour);
        qToLittleEndian(quint32(0xFFFFFFFF), dir.data() + at + 68);
        qToLittleEndian(quint32(0xFFFFFFFF), dir.data() + at + 72);
        qToLittleEndian(child, dir.data() + at + 76);
        qToLittleEndian(start, dir.data() + at + 116);
        qToLittleEndian(len, dir.data() + at + 120);
    };
    entry(0, QStringLiteral("Root Entry"), 5, 1, 1, 0xFFFFFFFE, 0);
    entry(1, streamName, 2, 1, 0xFFFFFFFF, 2, quint32(stream.size()));
    for (int i = 2; i < 4; ++i) {
        entry(i, QString(), 0, 0, 0xFFFFFFFF, 0, 0);
    }
    return header + fat + dir + stream;
}

}  // namespace

QByteArray MakeXls(const std::vector<XlsSheet>& sheets)
{
    // Workbook globals: fonts 0-3 plain and 5-6 bold (index 4 is never used),
    // the 15 style XFs, then the cell XFs of XlsCell::Look.
    QByteArray globals;
    record(globals, 0x0809, bof(0x0005));
    {
        QByteArray b;
        u16(b, 1252);
        record(globals, 0x0042, b);  // CODEPAGE
        QByteArray w;
        for (quint16 v : {0, 0, 0x3000, 0x1E00, 0x38, 0, 0, 1, 0x258}) u16(w, v);
        record(globals, 0x003D, w);  // WINDOW1
    }
    for (int i = 0; i < 4; ++i) record(globals, 0x0031, font(200, false));
    record(globals, 0x0031, font(200, true));   // 5: headings
    record(globals, 0x0031, font(280, true));   // 6: titles
    for (int i = 0; i < 15; ++i) record(globals, 0x00E0, xf(0, true, false, 0));
    record(globals, 0x00E0, xf(0, false, false, 0));   // 15: plain
    record(globals, 0x00E0, xf(5, false, true, 0x2C)); // 16: heading cell, bordered and filled
    record(globals, 0x00E0, xf(0, false, true, 0));    // 17: bordered cell
    record(globals, 0x00E0, xf(6, false, false, 0));   // 18: title
    {
        QByteArray s;
        u16(s, 0x8000);
        s.append(char(0));
        s.append(char(0xFF));
        record(globals, 0x0293, s);  // STYLE: Normal
    }
    QList<int> sheetOffsetsAt;
    for (const XlsSheet& sh : sheets) {
        QByteArray b;
        u32(b, 0);  // patched below
        u16(b, 0);
        b += text8(sh.name, true);
        sheetOffsetsAt << int(globals.size() + 4);
        record(globals, 0x0085, b);  // BOUNDSHEET
    }
    record(globals, 0x000A, {});

    QByteArray stream = globals;
    for (qsizetype s = 0; s < qsizetype(sheets.size()); ++s) {
        const XlsSheet& sh = sheets[size_t(s)];
        qToLittleEndian(quint32(stream.size()), stream.data() + sheetOffsetsAt[int(s)]);
        QByteArray out;
        record(out, 0x0809, bof(0x0010));
        int rows = 0, cols = 0;
        for (const XlsCell& c : sh.cells) {
            rows = std::max(rows, c.row + 1);
            cols = std::max(cols, c.col + 1);
        }
        QByteArray dim;
        u32(dim, 0);
        u32(dim, quint32(rows));
        u16(dim, 0);
        u16(dim, quint16(cols));
        u16(dim, 0);
        record(out, 0x0200, dim);  // DIMENSIONS
        for (int c = 0; c < int(sh.widths.size()); ++c) {
            QByteArray ci;
            u16(ci, quint16(c));
            u16(ci, quint16(c));
            u16(ci, quint16(sh.widths[size_t(c)] * 256));
            u16(ci, 15);
            u16(ci, 0);
            u16(ci, 0);
            record(out, 0x007D, ci);  // COLINFO
        }
        for (const XlsCell& c : sh.cells) {
            QByteArray l;
            u16(l, quint16(c.row));
            u16(l, quint16(c.col));
            u16(l, quint16(15 + int(c.look)));
            l += text8(c.text, false);
            record(out, 0x0204, l);  // LABEL
        }
        QByteArray w2;
        u16(w2, s == 0 ? 0x06B6 : 0x04B6);
        u16(w2, 0);
        u16(w2, 0);
        u32(w2, 0x40);
        u16(w2, 0);
        u16(w2, 0);
        u32(w2, 0);
        record(out, 0x023E, w2);  // WINDOW2
        record(out, 0x000A, {});
        stream += out;
    }
    return compoundFile(QStringLiteral("Workbook"), stream);
}

}  // namespace sample
