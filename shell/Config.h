#pragma once
#include <QString>
#include <cstdint>

namespace shell {

// The settings file, the LAN settings file and the registry string values.

QString ReadSetting(const QString& key);
void ReadLanSetting(const QString& productKey);

// Where config.lan lives: the parent folder of the program folder. An existing
// file is found without regard to case.
QString LanSettingFile();
// The line appended or written when config.lan has none for the key.
QString DefaultLanLine(const QString& productKey);
// The time of day in the error log, in the system's time format.
QString LogTimeFormat();
// True for a name that may go into CREATE DATABASE as a quoted identifier.
bool IsPlainIdentifier(const QString& name);

uint32_t RootKeyHandle(const QString& name);
void SplitRegPath(QString& path, uint32_t& rootHandle);
QString RegReadString(const QString& fullKeyPath, const QString& valueName);
void RegWriteString(const QString& fullKeyPath, const QString& valueName, const QString& text);

// Module state of the registry operations.
extern uint32_t RegKeyHandle;
extern uint32_t RegRootHandle;
extern uint32_t RegDataLength;
extern QString RegDataBuffer;
extern long RegResult;

}  // namespace shell
