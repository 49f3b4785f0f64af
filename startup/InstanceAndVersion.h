#pragma once
#include <QString>

bool ActivatePreviousInstance();
void WriteVersionIni(const QString& productKey);
bool CheckDatabaseVersion();
