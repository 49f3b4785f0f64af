#pragma once
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "shell/Globals.h"

#include <QString>
#include <QStringList>

namespace forms {

// The catalogue tables FM_Category and FM_Forms and the restore of their
// shipped rows. The start-up check runs CheckCatalogueTables, then (after the
// circular table's own upgrade) RestoreShippedCatalogue. Every step runs on the
// given connection (the shared one unless told) and throws
// platform::db::DbError when a statement fails.
//
// Several computers may run the check at the same moment on one server (or on
// the nodes of a cluster): the shipped rows are judged by their keys, never by
// a count; every insert names the key it fills and cannot double a row; a
// conflict with another computer's check is answered by reading again.

// The CREATE statements, as sent.
extern const QString kCreateCategoryTable;
extern const QString kCreateFormsTable;

// Both CREATE statements, each followed by its flag-column upgrade, the forms
// table's row key and its shipped-form key.
void CheckCatalogueTables(platform::db::Connection& c = shell::ObjConnection());

void CreateCategoryTable(platform::db::Connection& c = shell::ObjConnection());
void CreateFormsTable(platform::db::Connection& c = shell::ObjConnection());

// Adds the flag column to FM_Forms when it is missing (filled with 0, as for
// FM_Category). In the run that adds it, the rows that match a shipped form by
// category and name are marked as shipped, so that the restore replaces them
// instead of keeping them beside the new ones.
void UpgradeFormsTable(platform::db::Connection& c = shell::ObjConnection());
// The marking that UpgradeFormsTable does in that run.
void MarkFormerShippedForms(platform::db::Connection& c = shell::ObjConnection());

// The invisible column of FM_Forms that holds a shipped row's category (NULL on
// the user's rows), and its unique key with frmid: no two shipped rows of one
// category and frmid, whoever writes them. `select *` and inserts without a
// column list do not see it.
inline constexpr const char* kShippedKeyColumn = "yav_shipped_cat";
// Gives FM_Forms that key when it lacks it; doubled shipped rows, which would
// refuse it, are cleared first (the restore writes them again). A table that
// cannot take the key (no right to alter it) goes on without it.
void AddShippedFormKey(platform::db::Connection& c = shell::ObjConnection());

// Marks, restores and renames the shipped categories and restores the shipped
// forms, in this order. A deadlock, a duplicate key or a missing category met
// because another computer runs the same check (or deletes a category) makes
// it read again and go on, a bounded number of times; after that the start
// goes on and the next start repairs what is left.
void RestoreShippedCatalogue(platform::db::Connection& c = shell::ObjConnection());

// The steps of RestoreShippedCatalogue, each safe to run again:
// Marks ids 1 to 32 as shipped when the table has rows.
void MarkShippedCategories(platform::db::Connection& c = shell::ObjConnection());
// Makes each of ids 1 to 33 its shipped category: a missing one is inserted,
// one of the shipped name is marked. A category of the user's that holds a
// shipped id (another name) moves, with its own forms, to a free id first. A
// marked copy of a shipped category under another id (left by an earlier
// release) hands its user's forms to the shipped one and goes.
void RestoreShippedCategories(platform::db::Connection& c = shell::ObjConnection());
// Category 28 is inserted under its former name; this gives it its name.
void RenameNewItrCategory(platform::db::Connection& c = shell::ObjConnection());
// Makes the shipped rows of FM_Forms exactly the 995 shipped forms, each once:
// a marked row that differs from its shipped form, or that doubles it, is
// replaced; a marked row that is no shipped form goes; a missing one is
// inserted. The user's rows (flag NULL or 0) stay in every category.
void RestoreShippedForms(platform::db::Connection& c = shell::ObjConnection());

// Whether a failure is one that another computer's work at the same moment
// causes: a deadlock or lock wait, a duplicate key, a missing or still
// referenced category. Reading again and retrying answers it.
bool IsConflictWithAnotherComputer(const platform::db::DbError& e);

// The id of the category whose name is exactly `name`. The server compares
// names without regard to case, where the user's "audit" would find the
// shipped AUDIT; of two rows of the very same name the user's own is taken.
// Throws DbError when no category has that name.
long long CategoryIdOf(const QString& name);

// The name under which category 28 is inserted, and its name after the rename.
extern const QString kFormerNewItrName;
extern const QString kNewItrName;

// The catalogue as the forms window and its dialogs read and change it. Each
// throws platform::db::DbError when its statement fails.

// Every category, by name.
platform::db::Recordset CategoriesByName();
// Every category name, in the server's order.
QStringList CategoryNames();
// The categories whose name is `name`, compared without regard to case and
// trailing blanks.
long long CountCategoriesNamed(const QString& name);
// One more than the highest category id (1 for none).
long long NextCategoryId();
void AddCategory(long long catId, const QString& name);
void DeleteCategoryRow(long long catId);
// Deletes a category's forms and then the category. A start on another
// computer that brings back a shipped form in between makes it delete again.
void DeleteCategory(long long catId);

// The names of a category's forms in capitals, by name; with a keyword, only
// the names that hold it.
platform::db::Recordset FormNamesOf(long long catId, const QString& keyword = {});
// The statement FormNamesOf sends for a keyword.
extern const QString kFormSearchQuery;

// A form's catalogue row.
struct CatalogueForm {
    long catId = 0;
    QString frmpath;
    QString frmname;
};
// The first row of the forms named `name`. Throws DbError when there is none.
CatalogueForm FormByName(const QString& name);
// One more than the highest form id (1 for none).
long long NextFormId();
void AddForm(long long frmid, long long catId, const QString& frmname, const QString& frmpath);
void DeleteFormsOfCategory(long long catId);
// Deletes the forms named `name` in the categories after `lastProtected`.
void DeleteFormNamed(const QString& name, long long lastProtected);

}  // namespace forms
