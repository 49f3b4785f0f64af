#pragma once
#include <QIcon>

namespace shell {

// The main window's own pictures, painted rather than shipped.
// The menu and tool pictures, 1 to 10 (the main window's image list).
QIcon DrawMenuIcon(int index);
// The main window's icon.
QIcon DrawWindowIcon();
// The Facebook ("f") or Twitter ("t") button of the tool bar.
QIcon DrawSocialIcon(bool facebook);

}  // namespace shell
