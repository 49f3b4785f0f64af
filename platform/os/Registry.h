#pragma once
#include <QString>
#include <cstdint>

namespace platform::registry {

// An emulated registry of string values, kept in one file beside the settings.
// The calls answer with the Windows result codes.
constexpr long ERROR_SUCCESS = 0;
constexpr long ERROR_FILE_NOT_FOUND = 2;
constexpr long ERROR_INVALID_HANDLE = 6;
constexpr long ERROR_MORE_DATA = 234;
constexpr long ERROR_CANTWRITE = 1013;  // the registry's file could not be written; it stays as it was

constexpr uint32_t KEY_READ = 0x20019;
constexpr uint32_t KEY_WRITE = 0x20006;
constexpr uint32_t REG_SZ = 1;

constexpr uint32_t HKEY_CLASSES_ROOT = 0x80000000u;
constexpr uint32_t HKEY_CURRENT_USER = 0x80000001u;
constexpr uint32_t HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr uint32_t HKEY_USERS = 0x80000003u;
constexpr uint32_t HKEY_PERFORMANCE_DATA = 0x80000004u;
constexpr uint32_t HKEY_CURRENT_CONFIG = 0x80000005u;
constexpr uint32_t HKEY_DYN_DATA = 0x80000006u;

long RegOpenKeyEx(uint32_t root, const QString& subKey, uint32_t access, uint32_t* handle);
// Reads a string value into a buffer of bufferChars characters (the NUL
// included, as the ANSI call counts bytes); *length gets the characters copied with the NUL.
long RegQueryValueEx(uint32_t handle, const QString& name, QString* buffer, uint32_t bufferChars, uint32_t* length);
// Stores `length` characters of data as a REG_SZ value.
long RegSetValueEx(uint32_t handle, const QString& name, uint32_t type, const QString& data, uint32_t length);
long RegCloseKey(uint32_t handle);
// Creates a key (and its parents); used by installers and tests.
long RegCreateKey(uint32_t root, const QString& subKey);

QString RegistryFile();
void SetRegistryFile(const QString& path);

}  // namespace platform::registry
