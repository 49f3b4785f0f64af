#include "platform/os/Settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace platform {
namespace {
QString& folderOverride()
{
    static QString f;
    return f;
}
QString fileFor(const QString& app)
{
    QString name = app;
    name.replace(u'/', u'_').replace(u'\\', u'_');
    return SettingsStoreFolder() + u'/' + name + QStringLiteral(".ini");
}
QString keyOf(const QString& section, const QString& key)
{
    // QSettings treats '/' as a group separator: keep the names whole.
    QString s = section, k = key;
    s.replace(u'/', u'\\');
    k.replace(u'/', u'\\');
    return s + u'/' + k;
}
}  // namespace

QString SettingsStoreFolder()
{
    QString f = folderOverride();
    if (f.isEmpty()) {
        f = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        if (f.isEmpty()) f = QDir::homePath() + QStringLiteral("/.config");
        f += QStringLiteral("/yavform");
    }
    QDir().mkpath(f);
    return f;
}

void SetSettingsStoreFolder(const QString& folder) { folderOverride() = folder; }

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue)
{
    QSettings s(fileFor(app), QSettings::IniFormat);
    return s.value(keyOf(section, key), defaultValue).toString();
}

void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value)
{
    QSettings s(fileFor(app), QSettings::IniFormat);
    s.setValue(keyOf(section, key), value);
    s.sync();
}

void DeleteSetting(const QString& app, const QString& section, const QString& key)
{
    QSettings s(fileFor(app), QSettings::IniFormat);
    s.remove(keyOf(section, key));
    s.sync();
}

}  // namespace platform
