#pragma once
#include <QString>

bool CheckForUpdate(const QString& productKey);
void ShowWhatsNew();
void ShowShortcutKeys();
