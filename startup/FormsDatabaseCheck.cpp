#include "startup/FormsDatabaseCheck.h"

#include "circulars/CircularIndex.h"
#include "forms/Catalogue.h"
#include "shell/Database.h"
#include "shell/Globals.h"

namespace startup {

void CheckFormsDatabase()
{
    // Each column upgrade follows its table's CREATE at once, so the restores
    // always find the flag column; categories come before their forms and the
    // circular index last.
    forms::CreateCategoryTable();
    shell::AddColumnIfMissing(QStringLiteral("FM_Category"), QStringLiteral("IsMasterRec"), QStringLiteral("Tinyint(1) NOT NULL"),
                       QStringLiteral("0"), QStringLiteral("N"));
    forms::CreateFormsTable();
    forms::UpgradeFormsTable();
    shell::AddRowKeyIfMissing(QStringLiteral("FM_Forms"));
    shell::ObjConnection().execute(circulars::kCreateCircularTable);
    shell::AddColumnIfMissing(QStringLiteral("FM_circ"), QStringLiteral("DocType"), QStringLiteral("varchar(1) NOT NULL"),
                       QStringLiteral("C"), QStringLiteral("C"));
    // Before the index reload, whose delete a replica then applies by key.
    shell::AddRowKeyIfMissing(QStringLiteral("FM_circ"));
    forms::MarkShippedCategories();
    forms::RestoreShippedCategories();
    forms::RenameNewItrCategory();
    forms::RestoreShippedForms();
    circulars::LoadCircularIndexes();
}

}  // namespace startup
