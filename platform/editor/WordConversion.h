#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

// A Word ".doc" file as RTF, converted by LibreOffice (`office`, the program
// found on the PATH). Starting LibreOffice takes well over a second, so:
//  - a conversion is kept in the Windows temporary folder under the document's
//    path, size and time, and read back while the document is unchanged;
//  - after a conversion one headless LibreOffice of our own is started in the
//    background; the next conversion is handed to it (a fraction of a second)
//    and a new one is started once it has ended. It ends with the application.
// Returns false with the reason in `error`.
bool ConvertWordToRtf(const QString& office, const QString& path, QByteArray* rtf, QString* error);

// Ends the background LibreOffice now; the next conversion starts another.
void StopWordConverter();

}  // namespace platform
