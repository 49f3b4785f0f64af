#pragma once
#include "forms/CurrentClient.h"
#include "forms/frmform.h"
#include "support/FakeDialogs.h"
#include "support/FakeLauncher.h"
#include "support/SampleWorld.h"
#include "support/TestEnv.h"

#include <QString>
#include <memory>

namespace platform::grid {
class FlexGrid;
}

// A fresh sample data set, the catalogue restored on the test database, the
// main window with the forms window's opener registered.
class FormsTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a main-window menu command by its key.
    void RunCommand(const QString& key);
    // The open forms window, or nullptr.
    forms::frmform* Window() const { return forms::FormsWindow(); }
    // Opens the forms window in blank, modify or client mode as the commands do.
    forms::frmform* OpenBlank();
    forms::frmform* OpenModify();
    // A stand-in client list with one client row selected (code, name, status).
    platform::grid::FlexGrid* OpenClientList(const QString& code, const QString& name, const QString& status);
    forms::frmform* OpenClientMode(const QString& code = QStringLiteral("C001"));

    // Selects a category by name; false when it is not listed.
    bool SelectCategory(forms::frmform* w, const QString& name);
    // Selects a form row of the forms grid by its (upper-case) name.
    bool SelectForm(forms::frmform* w, const QString& name);
    QStringList ListedForms(forms::frmform* w) const;
    QStringList ListedCategories(forms::frmform* w) const;

    long long Count(const QString& sql, const QVariantList& params = {});
    QString Text(const QString& sql, const QVariantList& params = {});
    void Exec(const QString& sql, const QVariantList& params = {});
    // Inserts a form row of the user's and returns its frmid.
    long long AddFormRow(long long catId, const QString& name, const QString& frmpath);
    long long AddCategoryRow(const QString& name);

    QString Root() const;  // DataPath or its suite level
    QString File(const QString& relative) const { return Root() + u'/' + relative; }

    FakeDialogs dialogs;
    std::unique_ptr<FakeLauncher> launcher;
};
