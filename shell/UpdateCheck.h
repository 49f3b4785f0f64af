#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

bool CheckForUpdate(const QString& productKey);
void ShowWhatsNew();
void ShowShortcutKeys();

// The texts behind them.
QString VersionHistoryText();
QVector<QStringList> ShortcutKeyTable();  // rows of menu, item, key
// The maker's support folder beside the data folder, and the updater's download page.
QString SupportFolder();
QString UpdaterDownloadAddress();
// A pending updater ("update.TMP") is installed only with a valid detached
// signature beside it ("update.TMP.sig") from the key in the installation's settings.
QString UpdaterPublicKey();
bool PendingUpdaterIsSigned(const QString& path);
