#include "circulars/CircularsWindows.h"

#include "circulars/frmCirculars.h"
#include "shell/MDIMain.h"
#include "shell/MainCommands.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace circulars {

void RegisterCircularsWindows()
{
    shell::RegisterWindowOpener(QStringLiteral("frmCirculars"), []() -> QWidget* {
        auto* w = new circulars::frmCirculars;
        shell::MDIMain& main = shell::MainWindow();
        // At the area's size from the start: a passing smaller size would push the splitter in.
        w->resize(main.MdiArea()->viewport()->size());
        // The load steps measure the main window's area, so they run before the window shows in it.
        w->Form_Load();
        QMdiSubWindow* sub = main.AddChildWindow(w);
        // Maximised, without a control box.
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        sub->showMaximized();
        return w;
    });
}

}  // namespace circulars
