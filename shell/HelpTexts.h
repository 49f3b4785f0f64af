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

// Opens the help file (given to the system, not part of it) through the
// desktop; when it is not there, says that it is not installed and where it
// was looked for.
void OpenHelpFile(const QString& path);

}  // namespace shell
