#pragma once
#include <QString>
#include <QStringList>

namespace platform {

// The windows are designed in Windows faces (Verdana, Tahoma, Arial, MS Sans
// Serif, Times New Roman), which a Debian desktop does not have. Each is given
// the free face nearest to it in width: Liberation for Arial and Times New
// Roman, Wine's Tahoma for Tahoma, DejaVu Sans (Bitstream Vera, drawn on
// Verdana's metrics) for Verdana, Liberation Sans for MS Sans Serif.
// Call once after the application object exists.
void InstallScreenFonts();

// The faces that stand in for a designed face, nearest first (empty for a
// face that needs none).
QStringList StandInFaces(const QString& designed);

}  // namespace platform
