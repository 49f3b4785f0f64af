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
