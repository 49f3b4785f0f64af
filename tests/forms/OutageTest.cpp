#include "FormsFixture.h"
#include "support/SecondServer.h"

#include "forms/Catalogue.h"
#include "platform/grid/FlexGrid.h"
#include "shell/Database.h"
#include "shell/Globals.h"

#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The forms window on a server of the test's own, which stops and comes back.
class FormsOutageTest : public FormsTest {
protected:
    SecondServer server;
    void SetUp() override
    {
        FormsTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(server.start());
        platform::db::Connection admin;
        admin.open(server.connectionString("mysql"));
        admin.execute(QString("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(database));
        shell::ServerPort = server.port();
        shell::ObjConnection().open(shell::BuildConnectionString(database));
        RunCatalogueSteps();
    }
    void closeForms()
    {
        if (forms::frmform* w = Window()) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->close();
            else w->close();
        }
        QTest::qWait(50);
    }
};

}  // namespace

TEST_F(FormsOutageTest, WhileTheServerIsAwayOneMessageSaysSoAndTheFormsComeBackWithIt)
{
    const QStringList categories = ListedCategories(OpenBlank());
    ASSERT_FALSE(categories.isEmpty());
    closeForms();
    dialogs.boxes.clear();

    ASSERT_TRUE(server.stop());
    OpenBlank();
    ASSERT_EQ(dialogs.boxes.size(), 1u) << dialogs.prompts().join("\n---\n").toStdString();
    const QString text = dialogs.boxes[0].prompt;
    EXPECT_TRUE(text.contains("The database server \"LOCALHOST\" (port " + server.port() + ") cannot be reached"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Your data is safe")) << text.toStdString();
    EXPECT_TRUE(text.contains("try again")) << text.toStdString();
    closeForms();
    dialogs.boxes.clear();

    // Back again: the same run of the program lists the catalogue.
    ASSERT_TRUE(server.start());
    forms::frmform* w = OpenBlank();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ListedCategories(w), categories);
    EXPECT_FALSE(ListedForms(w).isEmpty());
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.prompts().join("\n---\n").toStdString();
}

// The server goes while the forms window is open: choosing another category
// says so in one box, and never that no category is selected.
TEST_F(FormsOutageTest, AnotherCategoryWhileTheServerIsAwayGivesOneBox)
{
    forms::frmform* w = OpenBlank();
    const QStringList categories = ListedCategories(w);
    ASSERT_GE(categories.size(), 2);
    dialogs.boxes.clear();
    ASSERT_TRUE(server.stop());
    ASSERT_TRUE(SelectCategory(w, categories[1]));
    ASSERT_EQ(dialogs.boxes.size(), 1u) << dialogs.prompts().join("\n---\n").toStdString();
    // The first statement meets the broken link, or the server already away.
    const QString text = dialogs.boxes[0].prompt;
    EXPECT_TRUE(text.contains("\"LOCALHOST\" (port " + server.port() + ")")) << text.toStdString();
    EXPECT_TRUE(text.contains("try again")) << text.toStdString();
    EXPECT_TRUE(ListedForms(w).isEmpty());
    QTest::qWait(20);  // the next step may say it again

    ASSERT_TRUE(server.start());
    ASSERT_TRUE(SelectCategory(w, categories[0]));
    EXPECT_FALSE(ListedForms(w).isEmpty());
    EXPECT_EQ(dialogs.boxes.size(), 1u) << dialogs.prompts().join("\n---\n").toStdString();
}
