#include "platform/os/Settings.h"

#include "platform/Error.h"
#include "platform/os/Files.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>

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

namespace {
// QSettings keeps a change that it could not write in a cache of its own and
// writes it with the next use of the same file, and it gives no reason for a
// failure. So each use works on a private copy of the file under a name never
// used again, and a change goes back whole through WriteFileWhole.
class PrivateCopy {
public:
    explicit PrivateCopy(const QString& file) : file_(file)
    {
        path_ = dir_.filePath(QStringLiteral("settings.ini"));
        errno = 0;
        QFile in(file);
        if (!dir_.isValid()) reason_ = QStringLiteral("no temporary folder for the change");
        else if (in.exists() && !in.copy(path_)) reason_ = errno ? QString::fromLocal8Bit(std::strerror(errno)) : in.errorString();
    }
    bool ok() const { return reason_.isEmpty(); }
    const QString& path() const { return path_; }
    [[noreturn]] void fail(const QString& reason) const
    {
        throw Error(QStringLiteral("Cannot write %1: %2.").arg(QDir::toNativeSeparators(file_), reason));
    }
    void change(const std::function<void(QSettings&)>& step)
    {
        if (!ok()) fail(reason_);
        {
            QSettings s(path_, QSettings::IniFormat);
            step(s);
            errno = 0;
            s.sync();
            if (s.status() != QSettings::NoError)
                fail(errno ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("not written"));
        }
        QFile copy(path_);
        if (!copy.exists()) return;  // nothing to keep: no file before and none after
        if (!copy.open(QIODevice::ReadOnly)) fail(copy.errorString());
        WriteFileWhole(file_, copy.readAll());
    }

private:
    QString file_;
    QTemporaryDir dir_;
    QString path_;
    QString reason_;
};
}  // namespace

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue)
{
    const PrivateCopy copy(fileFor(app));
    // without room for the copy, the file itself is read
    QSettings s(copy.ok() ? copy.path() : fileFor(app), QSettings::IniFormat);
    return s.value(keyOf(section, key), defaultValue).toString();
}

void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value)
{
    PrivateCopy(fileFor(app)).change([&](QSettings& s) { s.setValue(keyOf(section, key), value); });
}

void DeleteSetting(const QString& app, const QString& section, const QString& key)
{
    PrivateCopy(fileFor(app)).change([&](QSettings& s) { s.remove(keyOf(section, key)); });
}

}  // namespace platform
