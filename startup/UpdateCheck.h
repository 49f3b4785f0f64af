#pragma once
#include <QString>

namespace startup {

bool CheckForUpdate(const QString& productKey);

// The updater's download page.
QString UpdaterDownloadAddress();
// A pending updater ("update.TMP") is installed only with a valid detached
// signature beside it ("update.TMP.sig") from the key in the installation's settings.
QString UpdaterPublicKey();
bool PendingUpdaterIsSigned(const QString& path);

}  // namespace startup
