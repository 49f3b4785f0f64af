/*
 * Builds the starting state for form tests: an external generator writes the sample data, the
 * shell globals are pointed at it, and the catalogue is either restored or deliberately doubled on
 * the open connection.
 */
#include "SampleWorld.h"

#include "TestEnv.h"
#include "forms/Catalogue.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Globals.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

void GenerateSample(const QString& folder)
{
    QProcess gen;
    gen.start(QStringLiteral(YAV_BUILD_DIR) + "/bin/yavsample", {folder});
    // Allows two minutes. FAIL leaves only this function, so UseSampleData carries on after a
    // failure.
    if (!gen.waitForFinished(120000) || gen.exitCode() != 0)
        FAIL() << "yavsample failed: " << gen.readAllStandardError().toStdString();
}

void UseSampleData(const TestEnv& env)
{
    shell::DataPath = env.path(QStringLiteral("data/Yav Data"));
    GenerateSample(shell::DataPath);
    shell::SettingsFolder = env.path(QStringLiteral("windows/system32/qorsetting"));
    QDir().mkpath(shell::SettingsFolder);
    shell::ProductTitle = QStringLiteral("Yav Form");
    platform::SetAppTitle(shell::ProductTitle);
    shell::ServerName = QStringLiteral("LOCALHOST");
}

void RunCatalogueSteps()
{
    forms::CheckCatalogueTables();
    forms::RestoreShippedCatalogue();
}

void DoubleTheShippedCatalogue()
{
    auto& c = shell::ObjConnection();
    // The key and its column go before the copies are added, as the table is to hold each shipped
    // form twice.
    c.execute(QStringLiteral("alter table FM_Forms drop key yav_shipped_form, drop column ") +
              QString::fromLatin1(forms::kShippedKeyColumn));
    c.execute(QStringLiteral("insert into FM_Forms (frmname, frmid, frmpath, cat_id, IsMasterRec) "
                             "select frmname, frmid, frmpath, cat_id, 1 from FM_Forms where IsMasterRec=1"));
    const long long first = c.execute(QStringLiteral("select max(cat_id)+1 from FM_Category")).field(0).toLongLong();
    // With a highest id of 40, first is 41 and the shift 40, so category 1 becomes 41 and category
    // 33 becomes 73.
    c.execute(QStringLiteral("insert into FM_Category (cat_id, catname, IsMasterRec) "
                             "select cat_id+?, catname, 1 from FM_Category where IsMasterRec=1 and cat_id between 1 and 33"),
              {first - 1});
}
