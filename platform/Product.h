#pragma once
#include <QString>

namespace platform {

// The product's own name: the default title of its boxes, the title that
// marks the product's own edition, and its folder inside a suite's data folder.
inline QString ProductName() { return QStringLiteral("Yav Form"); }

}  // namespace platform
