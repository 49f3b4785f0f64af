#pragma once
#include <QString>

namespace forms {

// How a form opens: PDF return and company forms through the desktop, the
// rest in the document editor (blank, for modification or filled) or, for a
// user's own workbook or PDF, through the forms window's OLE container.

// The name of the temporary document that containers are unpacked into.
inline const QString kTempDocumentName = QStringLiteral("tmp.qor");
// The folder of the temporary document: the Windows folder's "TEMP".
QString TempDocumentFolder();
QString TempDocumentPath();

// A path of the template tree: ROOT\part1\part2...; the category and the file
// name pieces must each be one name (throws platform::Error otherwise).
QString TreePath(const QString& area, const QString& category, const QString& fileName);

// A user's own file: category above 30 and a path with an extension.
bool IsUsersOwnFile(const QString& frmpath, long catId);

// Where a form of the catalogue goes when it is double-clicked.
enum class PdfRoad { None, NewItr, Roc, PdfForms };
PdfRoad PdfRoadOf(const QString& frmpath, long catId, const QString& category);
// The PDF file of a road.
QString PdfPath(PdfRoad road, const QString& frmpath);

}  // namespace forms
