#include "shell/mdlConnect.h"

#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "shell/Config.h"
#include "shell/Database.h"
#include "shell/Globals.h"

#include <QApplication>
#include <QLabel>

int Main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::db::EnsureOdbcSysIni();
    try {
        ProductTitle = QStringLiteral("Yav Form");
        platform::SetAppTitle(ProductTitle);
        ReadLanSetting(kProductKey);
        OpenConnection();
        QLabel w(QStringLiteral("Form Manager"));
        w.setWindowTitle(ProductTitle);
        w.resize(400, 200);
        w.show();
        return app.exec();
    } catch (const ProgramEnd& end) {
        return end.code;
    }
}
