#include "FormsFixture.h"

#include "platform/editor/DocumentEditor.h"
#include "shell/Components.h"
#include "shell/Globals.h"
#include "shell/MDIMain.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>

namespace {

// Every file under a folder with its bytes.
QMap<QString, QByteArray> FilesUnder(const QString& folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        out.insert(path, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
    }
    return out;
}

}  // namespace

// The toolbar's "Qor Word Editor" is the user's own empty document, whatever
// the editor showed before: what is typed there never lands in a template or a
// client's filled form.
class EditorToolbar : public FormsTest {
protected:
    platform::DocumentEditor& Editor() { return shell::ObjEditor(); }
    QTextEdit* Text() { return Editor().Window()->findChild<QTextEdit*>("txtDocument"); }
    void Action(const char* name)
    {
        auto* a = Editor().Window()->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }
    void ClickQorWordEditor()
    {
        QToolBar* bar = shell::MainWindow().Toolbar1();
        auto* button = bar->findChild<QAction*>("Toolbar1Button8");
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->toolTip(), "Qor Word Editor");
        QTest::mouseClick(bar->widgetForAction(button), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // AGREEMENT's frm7 in the forms window, as the user double-clicks it.
    void OpenFrm7(forms::frmform* w)
    {
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(SelectCategory(w, "AGREEMENT"));
        ASSERT_TRUE(SelectForm(w, "AGREEMENT BETWEEN A COMPANY AND MANAGER"));
        w->Grid_DblClick();
        ASSERT_TRUE(Editor().Window()->isVisible());
    }
    void Type(const QString& text)
    {
        QTextEdit* t = Text();
        ASSERT_NE(t, nullptr);
        t->moveCursor(QTextCursor::End);
        QTest::keyClicks(t, text);
    }
    void ExpectEmptyWithoutTarget()
    {
        EXPECT_TRUE(Editor().Window()->isVisible());
        EXPECT_TRUE(Editor().Document().isEmpty());
        EXPECT_FALSE(Editor().Document().isModified());
        EXPECT_FALSE(Editor().HasSaveTarget());
        EXPECT_EQ(Editor().SavePath(), QString());
        EXPECT_EQ(Editor().DocumentPath(), QString());
        EXPECT_TRUE(Editor().SaveAsOffered());
        EXPECT_TRUE(Editor().AllowEdit());
        EXPECT_TRUE(Editor().Window()->windowTitle().contains(" - Untitled"))
            << Editor().Window()->windowTitle().toStdString();
    }
};

TEST_F(EditorToolbar, AfterEditingATemplateTheButtonShowsAnEmptyDocumentThatSavesWhereTheUserSays)
{
    OpenFrm7(OpenModify());
    const QString copy = File("NewReport/AGREEMENT/frm7.qor");
    ASSERT_TRUE(Editor().SavePath().endsWith("NewReport/AGREEMENT/frm7.qor")) << Editor().SavePath().toStdString();
    Type("Clause added by the practice.");
    Action("actSave");
    ASSERT_TRUE(dialogs.boxes.empty()) << dialogs.prompts().join(" | ").toStdString();
    const QMap<QString, QByteArray> templates = FilesUnder(File("NewReport"));
    ASSERT_EQ(templates.keys(), QStringList{copy});

    ClickQorWordEditor();
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.prompts().join(" | ").toStdString();
    ExpectEmptyWithoutTarget();

    // The letter typed there asks where to go and goes only there.
    Type("L");
    const QString letter = env->path("letters/letter.qor");
    QDir().mkpath(env->path("letters"));
    dialogs.files.push_back(letter);
    Action("actSave");
    ASSERT_EQ(dialogs.fileBoxes.size(), 1u);
    // it asks in the user's own folders, not in the folder the program was started from
    const QString asked = dialogs.fileBoxes[0].folder;
    EXPECT_TRUE(QFileInfo(asked).isDir()) << asked.toStdString();
    EXPECT_NE(QDir(asked), QDir::current()) << asked.toStdString();
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.prompts().join(" | ").toStdString();
    EXPECT_EQ(FilesUnder(File("NewReport")), templates);
    EXPECT_FALSE(QDir(shell::DataPath + "/SaveForm").exists() && !QDir(shell::DataPath + "/SaveForm").isEmpty());
    QFile f(letter);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("{\\rtf"));
    EXPECT_TRUE(bytes.contains("L"));
    EXPECT_FALSE(bytes.contains("Clause added by the practice."));
}

// A changed filled form on show is first offered for saving to its client's
// folder; No drops it, Cancel keeps it on show with its target.
TEST_F(EditorToolbar, AChangedFilledFormIsOfferedForSavingFirst)
{
    const struct {
        const char* name;
        int answer;
        bool savedForm;  // the filled form is in the client's folder afterwards
        bool emptied;    // the editor then shows the empty document
    } cases[] = {{"yes", platform::vbYes, true, true},
                 {"no", platform::vbNo, false, true},
                 {"cancel", platform::vbCancel, false, false}};
    const QString folder = shell::DataPath + "/SaveForm/C001";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(shell::DataPath + "/SaveForm").removeRecursively();
        dialogs.boxes.clear();
        dialogs.fileBoxes.clear();
        OpenFrm7(OpenClientMode("C001"));
        ASSERT_TRUE(Editor().HasSaveTarget());
        Type("Witness: R. Mehta");
        dialogs.answers.push_back(c.answer);
        ClickQorWordEditor();
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].prompt, "Do you want to save the changes to the document?");
        const QMap<QString, QByteArray> saved = FilesUnder(folder);
        if (c.savedForm) {
            ASSERT_EQ(saved.size(), 2);
            EXPECT_TRUE(saved.contains(folder + "/List.txt"));
            for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
                if (!it.key().endsWith("List.txt")) {
                    EXPECT_TRUE(it.value().contains("Witness: R. Mehta"));
                }
            }
            EXPECT_EQ(saved.value(folder + "/List.txt").count('\n'), 1);
        } else {
            EXPECT_TRUE(saved.isEmpty());
        }
        if (!c.emptied) {
            EXPECT_TRUE(Editor().Window()->isVisible());
            EXPECT_TRUE(Editor().HasSaveTarget());
            EXPECT_TRUE(Editor().Document().isModified());
            EXPECT_TRUE(Editor().Document().toPlainText().contains("Witness: R. Mehta"));
            Editor().Document().setModified(false);  // leaves without another question
            continue;
        }
        ExpectEmptyWithoutTarget();
        // What is typed now is the user's own: Save asks where; declined, nothing is written.
        Type("A letter");
        dialogs.files.push_back(QString());
        Action("actSave");
        EXPECT_EQ(dialogs.fileBoxes.size(), 1u);
        EXPECT_EQ(FilesUnder(folder), saved);
        EXPECT_TRUE(FilesUnder(File("NewReport")).isEmpty());
        Editor().Document().setModified(false);
    }
}
