#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace platform::db {
class Connection;
}

namespace platform::client {

// The suite's client tables as this system reads them: listemp (one row per
// client), listempassesyear (the same columns per assessment year) and
// listfill (the suite's code lists, such as the 'Status' names). The encoded
// columns hold the server's ENCODE output followed by "a", so they are binary.
QStringList PlainClientColumns();    // cCodeNo first
QStringList EncodedClientColumns();  // the 29, in their decoding order

// cResiStatus holds a code; the forms give its text: "02" Non Resident, "03"
// Resident But not Ordinarily Resident, and any other value, none included,
// Resident. The master offers the three texts and stores "01" for Resident.
struct ResidentialStatus {
    const char* code;
    const char* text;
};
const std::vector<ResidentialStatus>& ResidentialStatuses();  // Resident first
QString ResidentialStatusText(const QString& code);

// Creates the three tables where they are missing. database: a checked name
// (quoted as an identifier), or empty for the connection's own database.
void CreateClientTables(db::Connection& connection, const QString& database = {});

}  // namespace platform::client
