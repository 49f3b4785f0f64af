/*
 * Builds the world in which the forms tests run: sample data and a restored catalogue below, the
 * real main window above. The openers either trigger a menu command by its key or set the shell's
 * mode flags and open the window by its registered name. Selectors and listers find and read grid
 * rows by their text, while the database helpers use the shell's shared connection, so a test can
 * compare the screen with the tables. SetUp has to run first, since openers and database helpers
 * lean on the state it prepares.
 */
#include "FormsFixture.h"
#include "support/FormsSteps.h"

#include "forms/Catalogue.h"
#include "forms/FormsWindows.h"
#include "platform/grid/FlexGrid.h"
#include "platform/menu/SmartMenu.h"
#include "platform/ui/Dialogs.h"
#include "shell/Components.h"
#include "shell/Database.h"
#include "shell/Globals.h"
#include "shell/MDIMain.h"
#include "shell/MainCommands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>

void FormsTest::SetUp()
{
    DbTest::SetUp();
    launcher = std::make_unique<FakeLauncher>();
    UseSampleData(*env);
    RunCatalogueSteps();
    forms::RegisterFormsWindows();
    shell::MDIMain& main = shell::MainWindow();
    main.resize(1100, 760);
    main.show();
    // A fatal failure here makes GoogleTest skip the test body, so no test acts on a window that
    // was not shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
}

void FormsTest::TearDown()
{
    // Windows go first, while the launcher and the base fixture's environment still exist.
    ReleaseShellWindows();
    launcher.reset();
    DbTest::TearDown();
}

// With DataPath "/d", suite mode gives "/d/Yav Form", so File("Reports/X") lies one level deeper
// than otherwise.
QString FormsTest::Root() const { return shell::SuiteMode ? shell::DataPath + QStringLiteral("/Yav Form") : shell::DataPath; }

void FormsTest::RunCommand(const QString& key)
{
    platform::menu::MenuTool* tool = shell::MainWindow().SmartMenu()->FindTool(key);
    // The assertion leaves only this helper, not the calling test, which is why tests check the
    // returned window for null.
    ASSERT_NE(tool, nullptr) << key.toStdString();
    tool->Action()->trigger();
}

forms::frmform* FormsTest::OpenBlank()
{
    RunCommand(QStringLiteral("mnublank"));
    return Window();
}

forms::frmform* FormsTest::OpenModify()
{
    RunCommand(QStringLiteral("mnuedit"));
    return Window();
}

namespace {

// Stands in for the client list: its grid's selected row is the current client.
class StandInClientList : public QWidget, public forms::CurrentClientHolder {
public:
    platform::grid::FlexGrid* grid = new platform::grid::FlexGrid(this);
    forms::ClientListRow SelectedClient() const override { return forms::ClientOnRow(*grid); }
};

}  // namespace

platform::grid::FlexGrid* FormsTest::OpenClientList(const QString& code, const QString& name, const QString& status)
{
    auto* list = new StandInClientList;
    list->setObjectName(QStringLiteral("frmList"));
    auto* grid = list->grid;
    grid->setObjectName(QStringLiteral("vsfEmpList"));
    grid->SetFixedCols(0);
    grid->SetCols(7);
    grid->SetRows(2);
    grid->SetTextMatrix(0, 0, QStringLiteral("Code No"));
    grid->SetTextMatrix(1, 0, code);
    grid->SetTextMatrix(1, 1, name);
    grid->SetTextMatrix(1, 2, status);
    shell::MainWindow().AddChildWindow(list);
    // Row 0 holds the heading and row 1 the client, so this makes that client the current one.
    grid->SetRow(1);
    return grid;
}

forms::frmform* FormsTest::OpenClientMode(const QString& code)
{
    // No menu command runs on this path, so the three mode flags are set by hand before the window
    // opens.
    shell::edform = false;
    shell::ClientMode = true;
    shell::DirectMode = false;
    OpenClientList(code, QStringLiteral("Asha Rao"), QStringLiteral("Individual"));
    return qobject_cast<forms::frmform*>(shell::OpenRegisteredWindow(QStringLiteral("frmform")));
}

bool FormsTest::SelectCategory(forms::frmform* w, const QString& name)
{
    for (int r = 0; r < w->Category()->Rows(); ++r)
        if (w->Category()->TextMatrix(r, 0) == name) {
            w->Category()->SetRow(r);
            // The match is exact, letter case included, and the first match wins; true also needs
            // the grid to have accepted the row.
            return w->Category()->Row() == r;
        }
    return false;
}

bool FormsTest::SelectForm(forms::frmform* w, const QString& name)
{
    for (int r = 0; r < w->Grid()->Rows(); ++r)
        if (w->Grid()->TextMatrix(r, 1) == name) {
            w->Grid()->SetRow(r);
            return w->Grid()->Row() == r;
        }
    return false;
}

QStringList FormsTest::ListedForms(forms::frmform* w) const
{
    QStringList out;
    for (int r = 0; r < w->Grid()->Rows(); ++r) out << w->Grid()->TextMatrix(r, 1);
    return out;
}

QStringList FormsTest::ListedCategories(forms::frmform* w) const
{
    QStringList out;
    for (int r = 0; r < w->Category()->Rows(); ++r) out << w->Category()->TextMatrix(r, 0);
    return out;
}

long long FormsTest::Count(const QString& sql, const QVariantList& params)
{
    // Reads the first field of the first record as a number, so it also serves for max(...)+1 and
    // id lookups.
    return shell::ObjConnection().execute(sql, params).field(0).toLongLong();
}

QString FormsTest::Text(const QString& sql, const QVariantList& params)
{
    auto rs = shell::ObjConnection().execute(sql, params);
    return rs.eof() ? QString() : rs.field(0).text();
}

void FormsTest::Exec(const QString& sql, const QVariantList& params) { shell::ObjConnection().execute(sql, params); }

long long FormsTest::AddFormRow(long long catId, const QString& name, const QString& frmpath)
{
    const long long id = Count(QStringLiteral("select max(frmid)+1 from FM_Forms"));
    Exec(QStringLiteral("insert into FM_Forms (frmid, cat_id, frmname, frmpath) values (?, ?, ?, ?)"),
         {id, catId, name, frmpath});
    return id;
}

long long FormsTest::AddCategoryRow(const QString& name)
{
    const long long id = Count(QStringLiteral("select max(cat_id)+1 from FM_Category"));
    Exec(QStringLiteral("insert into FM_Category (cat_id, catname) values (?, ?)"), {id, name});
    // A category is a row plus a folder under Reports; mkpath also succeeds when the folder is
    // already there.
    QDir().mkpath(File(QStringLiteral("Reports/") + name));
    return id;
}
