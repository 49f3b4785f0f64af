#pragma once
#include <QString>

namespace shell {

// Whether the suite's current user holds one right, looked up in the suite's
// user-rights table. Any failure answers False; nothing is shown or logged.

// The name of the suite's user-rights table, a setting of the installation:
// "YavForm" \ "Installation" \ "UserRightsTable".
QString UserRightsTable();

// rightsColumn: the column's 0-based place in the table; position: 1 to 4.
bool HasUserRight(int rightsColumn, int position);
// The four lowest binary digits, lowest first, blanks beyond the highest digit.
QString RightsToBits(double value);
// "<length>:" and each character shifted up by the length; throws
// platform::Error for a name longer than 21 characters or a code above 255.
QString EncodeUserName(const QString& name);

}  // namespace shell
