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
    forms::CreateCategoryTable();
    shell::AddColumnIfMissing("FM_Category", "IsMasterRec", "Tinyint(1) NOT NULL", "0", "N");
    forms::CreateFormsTable();
    forms::UpgradeFormsTable();
    forms::MarkShippedCategories();
    forms::RestoreShippedCategories();
    forms::RenameNewItrCategory();
    forms::RestoreShippedForms();
}
