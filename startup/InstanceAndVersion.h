#pragma once
#include <QString>

namespace startup {

bool ActivatePreviousInstance();
void WriteVersionIni(const QString& productKey);
bool CheckDatabaseVersion();

}  // namespace startup
