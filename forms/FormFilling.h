#pragma once
#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace forms {

// Filling a form with the current client's particulars.

// The labels of the field markers in the order the filler searches them (49
// entries; "Full Address(OA)", "Full Address(RA)" and "Sex" stand twice).
const QStringList& FillerLabels();
// Passes over the label table.
constexpr int kFillerPasses = 10;

// Drops the empty and one-blank pieces of a comma list, then a lone "-", a
// trailing and then a leading "-". An absent value fails: nullopt.
std::optional<QString> CleanAddress(const std::optional<QString>& value);

// The client's rows: A from listemp, B from listempassesyear when it has one,
// each with every column and the decoded client columns.
struct ClientRows {
    std::optional<platform::db::Recordset> a, b;
    std::optional<QString> status;  // listfill's name of row A's status
};
// Reads the rows of a client code (a failed query counts as no row).
ClientRows ReadClientRows(const QString& code);
// The value of a marker ("#PAN#") from the rows; nullopt when it fails.
std::optional<QString> MarkerValue(const QString& marker, const ClientRows& rows);

}  // namespace forms
