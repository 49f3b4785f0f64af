#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// Small hand-written document formats for the sample data set.
namespace sample {

// A paragraph of a generated document.
struct Para {
    enum Kind { Heading, Centered, Body, Bullet };
    Kind kind = Body;
    QString text;
};

// An RTF document (the editor's ".qor"), Windows-1252 with \uN for the rest.
QByteArray MakeRtf(const std::vector<Para>& paras, const std::vector<QStringList>& table = {});

// A one-page-per-screenful PDF with Helvetica text.
QByteArray MakePdf(const QString& title, const QStringList& lines);

// A Word 97 document: a compound file with a WordDocument and a 1Table stream
// holding the text in one piece and every table a reader looks for (style
// sheet, section table, character and paragraph formatting, fonts, document
// properties), each paragraph in the style "Normal".
QByteArray MakeDoc(const QStringList& paragraphs);

// An Excel 97 workbook (.xls: BIFF8 in a compound file) of text cells.
struct XlsCell {
    enum Look { Plain = 0, Heading = 1, Bordered = 2, Title = 3 };
    int row = 0, col = 0;
    QString text;  // Latin-1
    Look look = Plain;
};
struct XlsSheet {
    QString name;
    std::vector<double> widths;  // characters, from column A
    std::vector<XlsCell> cells;
};
QByteArray MakeXls(const std::vector<XlsSheet>& sheets);

// Writes the rate chart workbook (.xls); returns an error text, empty on success.
QString WriteRateChart(const QString& path);

}  // namespace sample
