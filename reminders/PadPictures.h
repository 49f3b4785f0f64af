#pragma once
#include <QPixmap>
#include <QString>

namespace reminders {

// The pad's pictures by key: the header strip ("header"), the switches
// ("imgCloseH", "imgCloseB", "imgDown", "imgUp"), the toolbar icons ("Open"
// to "Align Right", "lt" for the bullets) and the export button ("Export").
QPixmap PadPicture(const QString& key);

}  // namespace reminders
