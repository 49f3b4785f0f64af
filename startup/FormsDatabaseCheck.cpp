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
    forms::CheckCatalogueTables();
    shell::ObjConnection().execute(circulars::kCreateCircularTable);
    shell::AddColumnIfMissing(QStringLiteral("FM_circ"), QStringLiteral("DocType"), QStringLiteral("varchar(1) NOT NULL"),
                       QStringLiteral("C"), QStringLiteral("C"));
    // Before the index reload, whose delete a replica then applies by key.
    shell::AddRowKeyIfMissing(QStringLiteral("FM_circ"));
    forms::RestoreShippedCatalogue();
    circulars::LoadCircularIndexes();
}

}  // namespace startup
