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
//    and a new one is started once it has ended;
//  - the other Word documents of the folder are converted into the cache by
//    one LibreOffice in the background, once per folder and run.
// The background offices end with the application.
// Returns false with the reason in `error`.
bool ConvertWordToRtf(const QString& office, const QString& path, QByteArray* rtf, QString* error);

// Ends the background offices now; the next conversion starts them again.
void StopWordConverter();

// The single-instance socket LibreOffice makes for a profile folder: in /tmp,
// named after the user and the MD5 of the profile's URL in UTF-16, each byte
// in hex without a leading zero. Removed when an office of ours has ended.
QString OfficePipePath(const QString& profile);

}  // namespace platform
