#include "startup/FormsDatabaseCheck.h"

#include "circulars/CircularIndex.h"
#include "forms/Catalogue.h"
#include "shell/Database.h"
#include "shell/Globals.h"

void CheckFormsDatabase()
{
    // Each column upgrade follows its table's CREATE at once, so the restores
    // always find the flag column; categories come before their forms and the
    // circular index last.
    CreateCategoryTable();
    AddColumnIfMissing(QStringLiteral("FM_Category"), QStringLiteral("IsMasterRec"), QStringLiteral("Tinyint(1) NOT NULL"),
                       QStringLiteral("0"), QStringLiteral("N"));
    CreateFormsTable();
    UpgradeFormsTable();
    ObjConnection().execute(kCreateCircularTable);
    AddColumnIfMissing(QStringLiteral("FM_circ"), QStringLiteral("DocType"), QStringLiteral("varchar(1) NOT NULL"),
                       QStringLiteral("C"), QStringLiteral("C"));
    MarkShippedCategories();
    RestoreShippedCategories();
    RenameNewItrCategory();
    RestoreShippedForms();
    LoadCircularIndexes();
}
