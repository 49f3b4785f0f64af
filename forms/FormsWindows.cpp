#include "forms/FormsWindows.h"

#include "forms/frmform.h"
#include "shell/MDIMain.h"
#include "shell/MainCommands.h"

#include <QMdiArea>
#include <QMdiSubWindow>

// The forms window: made, put into the main window's area (no control box),
// loaded and activated.
static QWidget* OpenFormsWindow()
{
    auto* w = new frmform;
    MDIMain& main = MainWindow();
    QMdiSubWindow* sub = main.ShowChildWithoutControlBox(w);
    QObject::connect(main.MdiArea(), &QMdiArea::subWindowActivated, w, [w, sub](QMdiSubWindow* active) {
        if (active == sub) w->Form_Activate();
    });
    w->Form_Load();
    w->Form_Activate();
    return w;
}

void RegisterFormsWindows() { RegisterWindowOpener(QStringLiteral("frmform"), OpenFormsWindow); }
