#include "platform/os/Registry.h"

#include "platform/Error.h"
#include "platform/os/Files.h"
#include "platform/os/Settings.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>

namespace platform::registry {
namespace {

QString& fileOverride()
{
    static QString f;
    return f;
}

QString rootName(uint32_t root)
{
    switch (root) {
    case HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS: return QStringLiteral("HKEY_USERS");
    case HKEY_PERFORMANCE_DATA: return QStringLiteral("HKEY_PERFORMANCE_DATA");
    case HKEY_CURRENT_CONFIG: return QStringLiteral("HKEY_CURRENT_CONFIG");
    case HKEY_DYN_DATA: return QStringLiteral("HKEY_DYN_DATA");
    default: return {};
    }
}

// Key paths are compared without regard to case, as Windows does.
QString keyId(uint32_t root, const QString& subKey)
{
    QString s = subKey;
    while (s.endsWith(u'\\')) s.chop(1);
    return (rootName(root) + u'\\' + s).toUpper();
}

QJsonObject load()
{
    QFile f(RegistryFile());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The whole registry is one file: a write that fails part way must leave the
// earlier one, or every key would be lost with it.
long store(const QJsonObject& o)
{
    try {
        WriteFileWhole(RegistryFile(), QJsonDocument(o).toJson());
        return ERROR_SUCCESS;
    } catch (const Error&) {
        return ERROR_CANTWRITE;
    }
}

struct Open {
    QString id;
    uint32_t access;
};
std::map<uint32_t, Open>& handles()
{
    static std::map<uint32_t, Open> h;
    return h;
}
uint32_t g_next = 0x100;

}  // namespace

QString RegistryFile()
{
    if (!fileOverride().isEmpty()) return fileOverride();
    return SettingsStoreFolder() + QStringLiteral("/registry.json");
}

void SetRegistryFile(const QString& path) { fileOverride() = path; }

long RegCreateKey(uint32_t root, const QString& subKey)
{
    if (rootName(root).isEmpty()) return ERROR_INVALID_HANDLE;
    QJsonObject o = load();
    QStringList parts = subKey.split(u'\\', Qt::SkipEmptyParts);
    QString path;
    for (const QString& p : parts) {
        path = path.isEmpty() ? p : path + u'\\' + p;
        QString id = keyId(root, path);
        if (!o.contains(id)) o.insert(id, QJsonObject());
    }
    return store(o);
}

long RegOpenKeyEx(uint32_t root, const QString& subKey, uint32_t access, uint32_t* handle)
{
    if (rootName(root).isEmpty()) return ERROR_INVALID_HANDLE;
    QString id = keyId(root, subKey);
    if (!subKey.isEmpty() && !load().contains(id)) return ERROR_FILE_NOT_FOUND;
    uint32_t h = g_next++;
    handles()[h] = Open{id, access};
    *handle = h;
    return ERROR_SUCCESS;
}

long RegQueryValueEx(uint32_t handle, const QString& name, QString* buffer, uint32_t bufferChars, uint32_t* length)
{
    auto it = handles().find(handle);
    if (it == handles().end()) return ERROR_INVALID_HANDLE;
    QJsonObject key = load().value(it->second.id).toObject();
    QString lookup;
    for (auto v = key.begin(); v != key.end(); ++v)
        if (v.key().compare(name, Qt::CaseInsensitive) == 0) { lookup = v.key(); break; }
    if (lookup.isNull()) return ERROR_FILE_NOT_FOUND;
    QString value = key.value(lookup).toString();
    uint32_t need = static_cast<uint32_t>(value.size()) + 1;
    if (length) *length = need;
    if (need > bufferChars) return ERROR_MORE_DATA;
    // The buffer keeps its own characters after the copied text and its NUL.
    QString b = buffer->leftJustified(static_cast<int>(bufferChars), u' ', true);
    b.replace(0, static_cast<int>(need), value + QChar(0));
    *buffer = b;
    return ERROR_SUCCESS;
}

long RegSetValueEx(uint32_t handle, const QString& name, uint32_t, const QString& data, uint32_t length)
{
    auto it = handles().find(handle);
    if (it == handles().end()) return ERROR_INVALID_HANDLE;
    QJsonObject o = load();
    QJsonObject key = o.value(it->second.id).toObject();
    key.insert(name, data.left(static_cast<int>(length)));
    o.insert(it->second.id, key);
    return store(o);
}

long RegCloseKey(uint32_t handle)
{
    return handles().erase(handle) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

}  // namespace platform::registry
