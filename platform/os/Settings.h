#pragma once
#include <QString>

namespace platform {

// Per-user settings by application, section and key (GetSetting / SaveSetting),
// kept in one INI file per application in the user's config folder. Saving and
// deleting throw platform::Error naming the file when it cannot be written; the
// earlier file then stays as it was.
QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue = {});
void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);
void DeleteSetting(const QString& app, const QString& section, const QString& key);

// The folder of the settings files; tests point it at a temporary folder.
QString SettingsStoreFolder();
void SetSettingsStoreFolder(const QString& folder);

}  // namespace platform
