#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

namespace shell {

// The Help menu's version history and shortcut table.
void ShowWhatsNew();
void ShowShortcutKeys();

// The texts behind them.
QString VersionHistoryText();
QVector<QStringList> ShortcutKeyTable();  // rows of menu, item, key
// The maker's support folder beside the data folder.
QString SupportFolder();

}  // namespace shell
