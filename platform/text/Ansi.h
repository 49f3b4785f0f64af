#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

// The system's ANSI code page (Windows-1252) for the files that are kept in it.
// Characters that the code page cannot hold become '?'.
QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& bytes);

}  // namespace platform
