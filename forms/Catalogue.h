#pragma once
#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>

namespace forms {

// The catalogue tables FM_Category and FM_Forms and the restore of their
// shipped rows. The start-up check calls these in this order:
//   CreateCategoryTable, AddColumnIfMissing(FM_Category ...), CreateFormsTable,
//   UpgradeFormsTable, MarkShippedCategories, RestoreShippedCategories,
//   RenameNewItrCategory, RestoreShippedForms.
// Every step runs on ObjConnection() and throws platform::db::DbError when a
// statement fails; none handles errors of its own.

// The CREATE statements, as sent.
extern const QString kCreateCategoryTable;
extern const QString kCreateFormsTable;

void CreateCategoryTable();
void CreateFormsTable();

// Adds the flag column to FM_Forms when it is missing (filled with 0, as for
// FM_Category). In the run that adds it, the rows that match a shipped form by
// category and name are marked as shipped, so that the restore replaces them
// instead of keeping them beside the new ones.
void UpgradeFormsTable();
// The marking that UpgradeFormsTable does in that run.
void MarkFormerShippedForms();

// Marks ids 1 to 32 as shipped when the table has rows.
void MarkShippedCategories();
// When fewer than 33 categories are marked: replaces the marked rows by the 33
// shipped ones. A category of the user's that holds a shipped id moves, with
// its own forms, to a free id first.
void RestoreShippedCategories();
// Category 28 is inserted under its former name; this gives it its name.
void RenameNewItrCategory();
// Calls SeedFormsCatalogue when the shipped forms are not exactly 995.
void RestoreShippedForms();
// Replaces the shipped rows of FM_Forms by the 995 shipped forms.
void SeedFormsCatalogue();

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
