#include "platform/utility/ContainerPassword.h"

#include "platform/os/Settings.h"

namespace platform {

QString ContainerPassword()
{
    // The one place that holds the shipped value; an installation may set its own.
    static const QString shipped = QStringLiteral("V583kt");
    return GetSetting(QStringLiteral("YavForm"), QStringLiteral("Installation"), QStringLiteral("ContainerPassword"),
                      shipped);
}

}  // namespace platform
