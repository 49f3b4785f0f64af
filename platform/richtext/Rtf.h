#pragma once
#include <QByteArray>
#include <QTextFormat>

class QTextDocument;

namespace platform::richtext {

// Page of a document in twips, kept as properties of the QTextDocument so
// that it survives reading, editing and writing. A document without them has
// the RTF defaults (US Letter, 1800 left and right, 1440 top and bottom).
struct PageSetup {
    int paperWidth = 12240;
    int paperHeight = 15840;
    int marginLeft = 1800;
    int marginRight = 1800;
    int marginTop = 1440;
    int marginBottom = 1440;
    bool landscape = false;
    bool operator==(const PageSetup&) const = default;
};
PageSetup GetPageSetup(const QTextDocument& doc);
void SetPageSetup(QTextDocument& doc, const PageSetup& page);

// Format properties that QTextDocument has no member of its own for.
enum Property : int {
    KeepWithNext = QTextFormat::UserProperty + 0x5201,  // block: bool
    FirstIndentTwips = QTextFormat::UserProperty + 0x5202,  // block in a list: RTF \fi
    TableLeftTwips = QTextFormat::UserProperty + 0x5203,  // table: RTF \trleft
};

// Twips <-> document units (pixels at 96 DPI); RTF lengths are whole twips.
constexpr double kTwipsPerUnit = 15.0;
inline double TwipsToUnits(int twips) { return twips / kTwipsPerUnit; }
int UnitsToTwips(double units);

// True when the bytes start like an RTF document ("{\rtf", after blanks).
bool IsRtf(const QByteArray& data);

// Replaces the document's content with the RTF text. Damaged or truncated RTF
// loads as far as it can be read; it never throws or crashes. Returns false
// (and leaves an empty document) when the data is not RTF at all.
bool ReadRtf(const QByteArray& data, QTextDocument& doc);

// The text that ReadRtf would give the document, without building one: each
// paragraph's text (table cells included) followed by QChar::ParagraphSeparator.
// False (and empty text) when the data is not RTF.
bool ReadRtfText(const QByteArray& data, QString& text);

// The document as RTF (code page 1252, \uN for the rest), ASCII only.
QByteArray WriteRtf(const QTextDocument& doc);

}  // namespace platform::richtext
