#include "shell/Branding.h"

#include "platform/Error.h"
#include "platform/os/Files.h"
#include "platform/os/Paths.h"
#include "shell/Globals.h"

#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPixmap>

namespace shell {

void LoadBrandingPicture(const QString& kind, QWidget* target)
{
    if (EditionCode.toUpper() != QStringLiteral("QORPRODUCT130") || !target) return;
    QString name;
    if (kind == QStringLiteral("SPLASH")) name = QStringLiteral("\\splash.jpg");
    else if (kind == QStringLiteral("WALLPAPER")) name = QStringLiteral("\\FMWALLPAPER.jpg");
    else if (kind == QStringLiteral("ICON")) name = QStringLiteral("\\icon.ico");
    else return;
    const QString path = platform::NativePath(SettingsFolder + name);
    if (!platform::FileExists(path)) return;
    if (kind == QStringLiteral("ICON")) {
        QIcon icon(path);
        if (icon.isNull() || icon.availableSizes().isEmpty())
            throw platform::Error(QStringLiteral("Invalid picture: ") + path, 481);
        target->setWindowIcon(icon);
        return;
    }
    QPixmap picture(path);
    if (picture.isNull()) throw platform::Error(QStringLiteral("Invalid picture: ") + path, 481);
    target->setProperty("Picture", picture);
    if (auto* label = qobject_cast<QLabel*>(target)) label->setPixmap(picture);
    QMdiArea* area = qobject_cast<QMdiArea*>(target);
    if (!area) if (auto* main = qobject_cast<QMainWindow*>(target)) area = qobject_cast<QMdiArea*>(main->centralWidget());
    if (area) area->setBackground(QBrush(picture));
}

}  // namespace shell
