#include "ClientWindowsFixture.h"

#include "controls/cmd.h"
#include "forms/frmsave.h"
#include "platform/Error.h"
#include "platform/editor/ClientFormSave.h"
#include "platform/editor/DocumentEditor.h"
#include "platform/editor/SavedFormsFolder.h"
#include "platform/editor/SavedFormsIndex.h"
#include "platform/os/Files.h"
#include "platform/ui/Colors.h"
#include "support/FileSizeLimit.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <climits>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using platform::grid::FlexGrid;

namespace {
void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct KillPoint {
    const char* file;
    int stage;  // 0: written, not yet in place; 1: in place
};
KillPoint& killAt()
{
    static KillPoint k{};
    return k;
}
QString Today() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }
}  // namespace

class SavedForms : public ClientWindowsTest {
protected:
    QString folder;
    void SetUp() override
    {
        ClientWindowsTest::SetUp();
        AddStatus(QStringLiteral("01"), QStringLiteral("Individual "));
        AddClient(QStringLiteral("K1"), QStringLiteral("Kiran"), QString(), QString(), QStringLiteral("01"));
        folder = SaveFolder(QStringLiteral("K1"));
        QDir().mkpath(folder);
    }
    void WriteIndex(const QByteArray& bytes) { WriteFile(QStringLiteral("List.txt"), bytes); }
    void WriteFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(folder + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray ReadIndex() const
    {
        QFile f(folder + QStringLiteral("/List.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Filled Forms, then a pick of the client: the saved-forms window.
    forms::frmsave* OpenSaved()
    {
        Trigger(QStringLiteral("mnufilled"));
        Pick(1);
        Settle();
        return Open<forms::frmsave>(QStringLiteral("frmsave"));
    }
    QStringList Row(forms::frmsave* s, int row) const
    {
        return {s->Grid()->TextMatrix(row, 0), s->Grid()->TextMatrix(row, 1), s->Grid()->TextMatrix(row, 2)};
    }
    // The form names listed below the header, in the grid's order.
    static QStringList Listed(forms::frmsave* s)
    {
        QStringList listed;
        for (int r = 1; r < s->Grid()->Rows(); ++r) listed << s->Grid()->TextMatrix(r, 1);
        return listed;
    }
    // Deletes a row, answering the question Yes.
    void Delete(forms::frmsave* s, int row)
    {
        s->Grid()->SetRow(row);
        dialogs.answers.push_back(platform::vbYes);
        s->Command3_Click();
    }
    void CloseAll()
    {
        EXPECT_TRUE(shell::UnloadAllChildForms(w->MdiArea()));
        Settle();
    }
    // Runs `step` in a child process that is killed at `at` of its file writes.
    static void KilledAt(const KillPoint& at, const std::function<void()>& step)
    {
        killAt() = at;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::SetFileWriteHook([](const QString& path, int stage) {
                if (stage == killAt().stage && path.endsWith(u'/' + QString::fromLatin1(killAt().file))) raise(SIGKILL);
            });
            step();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    }
};

TEST_F(SavedForms, ListsTheIndexLines)
{
    WriteIndex("Affidavits,Form A,01/01/2026\r\n\r\nDeeds,Gift, deed,02/01/2026,x\r\nOnly\rCaf\xE9,Bill,3\n");
    forms::frmsave* s = OpenSaved();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), QString());
    EXPECT_EQ(s->Label1()->text(), QStringLiteral("Individual"));
    EXPECT_FALSE(s->Frame3()->isVisible());
    EXPECT_EQ(s->Grid()->Cols(), 3);
    EXPECT_EQ(Row(s, 0), QStringList({"CATEGORY", "FORM NAME", "SAVE DATE"}));
    EXPECT_NEAR(s->Grid()->ColWidth(0), 2000, 15);  // whole pixels
    EXPECT_NEAR(s->Grid()->ColWidth(1), 6450, 15);  // whole pixels
    EXPECT_NEAR(s->Grid()->ColWidth(2), 1500, 15);  // whole pixels
    ASSERT_EQ(s->Grid()->Rows(), 6);
    EXPECT_EQ(Row(s, 1), QStringList({"Affidavits", "Form A", "01/01/2026"}));
    EXPECT_EQ(Row(s, 2), QStringList({"", "", ""}));
    EXPECT_EQ(Row(s, 3), QStringList({"Deeds", "Gift", " deed"}));
    EXPECT_EQ(Row(s, 4), QStringList({"Only", "", ""}));
    EXPECT_EQ(Row(s, 5), QStringList({QStringLiteral("Caf\u00E9"), "Bill", "3"}));
}

TEST_F(SavedForms, NothingListedWithoutIndexOrInDirectMode)
{
    {
        forms::frmsave* s = OpenSaved();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Grid()->Rows(), 1);
    }
    WriteIndex("Affidavits,Form A,01/01/2026\r\n");
    WriteFile(QStringLiteral("Form A.qor"), "{\\rtf1 A}");
    CloseAll();
    // Blank Forms, then the client list from the status bar.
    Trigger(QStringLiteral("mnublank"));
    CloseAll();
    ASSERT_TRUE(shell::DirectMode);
    w->StBar_PanelDblClick(1);
    Pick(1);
    Settle();
    forms::frmsave* s = Open<forms::frmsave>(QStringLiteral("frmsave"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Grid()->Rows(), 1);
    for (controls::cmd* b : {s->Command2(), s->Command3()}) {
        dialogs.boxes.clear();
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].prompt, QStringLiteral("Record has been not Selected."));
        EXPECT_EQ(dialogs.boxes[0].icon(), platform::vbInformation);
    }
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Form A.qor")));
    EXPECT_TRUE(QDir(folder).exists());
}

TEST_F(SavedForms, OpenHandsTheDocumentToTheEditor)
{
    WriteIndex("Affidavits,Form A,01/01/2026\r\nAffidavits,,01/01/2026\r\n");
    WriteFile(QStringLiteral("Form A.qor"), "{\\rtf1 Hello}");
    forms::frmsave* s = OpenSaved();
    ASSERT_NE(s, nullptr);
    // The header row, and a row without a form name, are no selection.
    for (int row : {0, 2}) {
        dialogs.boxes.clear();
        s->Grid()->SetRow(row);
        s->Command2_Click();
        ASSERT_EQ(dialogs.boxes.size(), 1u) << row;
        EXPECT_EQ(dialogs.boxes[0].prompt, QStringLiteral("Record has been not Selected."));
    }
    s->Grid()->SetRow(1);
    dialogs.boxes.clear();
    QTest::keyClick(s->Grid(), Qt::Key_Return);
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(QFileInfo(shell::ObjEditor().DocumentPath()).canonicalFilePath(),
              QFileInfo(folder + QStringLiteral("/Form A.qor")).canonicalFilePath());
    EXPECT_TRUE(shell::ObjEditor().Document().toPlainText().contains(QStringLiteral("Hello")));
    EXPECT_TRUE(shell::ObjEditor().Window()->isVisible());
    shell::ObjEditor().Window()->hide();
}

TEST_F(SavedForms, DeleteRewritesTheIndexLineByLine)
{
    const QByteArray other = "Deeds,Gift, deed,02/01/2026";
    WriteIndex("Affidavits,Form A,01/01/2026\r\n" + other + "\r\nAffidavits,Form A,03/01/2026\r\n");
    WriteFile(QStringLiteral("Form A.qor"), "{\\rtf1 A}");
    WriteFile(QStringLiteral("Gift.qor"), "{\\rtf1 G}");
    forms::frmsave* s = OpenSaved();
    ASSERT_NE(s, nullptr);

    // No: nothing goes, the list is read again.
    s->Grid()->SetRow(1);
    dialogs.answers.push_back(platform::vbNo);
    dialogs.boxes.clear();
    QTest::mouseClick(s->Command3(), Qt::LeftButton);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, QStringLiteral("Are you sure want to Delete this form"));
    EXPECT_EQ(dialogs.boxes[0].buttons(), platform::vbYesNo);
    EXPECT_EQ(dialogs.boxes[0].icon(), 0);
    EXPECT_EQ(s->Grid()->Rows(), 4);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Form A.qor")));

    // Yes: the line goes; the other lines stay as they were, and the document
    // stays while another line still names it.
    s->Grid()->SetRow(1);
    dialogs.answers.push_back(platform::vbYes);
    QTest::mouseClick(s->Command3(), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Form A.qor")));
    EXPECT_EQ(ReadIndex(), other + "\r\nAffidavits,Form A,03/01/2026\r\n");
    ASSERT_EQ(s->Grid()->Rows(), 3);
    EXPECT_EQ(s->Grid()->TextMatrix(2, 1), QStringLiteral("Form A"));

    // Deleting the last line that names it: its document goes with it.
    Delete(s, 2);
    EXPECT_EQ(ReadIndex(), other + "\r\n");
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Form A.qor")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Gift.qor")));

    // The last one: its document, the index and the client's folder disappear.
    Delete(s, 1);
    EXPECT_EQ(s->Grid()->Rows(), 1);
    EXPECT_FALSE(QDir(folder).exists());

    // The next pick of the client no longer opens the saved forms.
    CloseAll();
    Trigger(QStringLiteral("mnufilled"));
    Pick(1);
    Settle();
    EXPECT_FALSE(IsOpen(QStringLiteral("frmsave")));
    EXPECT_EQ(formsOpenings.size(), 1u);
}

// Deleting a row removes its own document (for a line of more than three
// pieces, the document of the pieces between the category and the last, when
// it exists) and only when no other line still names it; Open takes the same one.
TEST_F(SavedForms, DeleteRemovesOnlyTheRowsOwnDocumentThatNoOtherLineNames)
{
    const QByteArray a = "AFFIDAVIT,a,31/12/2026", ab = "AFFIDAVIT,a,b,31/12/2026", dup = "X,Form A,01/01/2026";
    const struct {
        const char* name;
        QByteArray index;
        QStringList files;
        int row;
        const char* opens;  // the text of the document Open shows for the row
        QByteArray indexAfter;
        QStringList filesAfter;
    } cases[] = {
        {"the comma name's own", a + "\r\n" + ab + "\r\n", {"a,b.qor", "a.qor"}, 2, "Comma", a + "\r\n", {"a.qor"}},
        {"the plain name's own", a + "\r\n" + ab + "\r\n", {"a,b.qor", "a.qor"}, 1, "Plain", ab + "\r\n",
         {"a,b.qor"}},
        {"a comma name without its document", a + "\r\n" + ab + "\r\n", {"a.qor"}, 2, "Plain", a + "\r\n",
         {"a.qor"}},
        {"one of three equal lines", dup + "\r\n" + dup + "\r\n" + dup + "\r\n", {"Form A.qor"}, 2, "FormA",
         dup + "\r\n" + dup + "\r\n", {"Form A.qor"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        WriteIndex(c.index);
        for (const QString& f : c.files)
            WriteFile(f, f == u"a,b.qor" ? "{\\rtf1 Comma}" : f == u"a.qor" ? "{\\rtf1 Plain}" : "{\\rtf1 FormA}");
        forms::frmsave* s = OpenSaved();
        ASSERT_NE(s, nullptr);
        s->Grid()->SetRow(c.row);
        s->Command2_Click();
        EXPECT_EQ(shell::ObjEditor().Document().toPlainText().trimmed(), QString::fromLatin1(c.opens));
        shell::ObjEditor().Window()->hide();
        Delete(s, c.row);
        EXPECT_EQ(ReadIndex(), c.indexAfter);
        QStringList files = QDir(folder).entryList({QStringLiteral("*.qor")}, QDir::Files, QDir::Name);
        EXPECT_EQ(files, c.filesAfter);
        CloseAll();
    }
}

TEST_F(SavedForms, FolderWithUnlistedDocumentsStays)
{
    WriteIndex("Affidavits,Form A,01/01/2026\r\n");
    WriteFile(QStringLiteral("Form A.qor"), "{\\rtf1 A}");
    WriteFile(QStringLiteral("Mine.qor"), "{\\rtf1 M}");
    forms::frmsave* s = OpenSaved();
    ASSERT_NE(s, nullptr);
    Delete(s, 1);
    // the document without a line is still listed, so its folder stays
    ASSERT_EQ(s->Grid()->Rows(), 2);
    EXPECT_EQ(s->Grid()->TextMatrix(1, 1), QStringLiteral("Mine"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Mine.qor")));
    EXPECT_EQ(ReadIndex(), QByteArray());
}

// A save cut short between the document and its line (or a lost List.txt)
// leaves documents without a line: they are listed after the lines, by file.
TEST_F(SavedForms, DocumentsWithoutALineAreListedToo)
{
    WriteIndex("Affidavits,Form A,01/01/2026\r\nDeeds,Form B,02/01/2026\r\n");
    WriteFile(QStringLiteral("Form A.qor"), "{\\rtf1 A}");
    WriteFile(QStringLiteral("FORM B.qor"), "{\\rtf1 B}");  // the line's name in another case finds it
    WriteFile(QStringLiteral("form a.QOR"), "{\\rtf1 a}");  // "Form A" finds the file of its exact name
    WriteFile(QStringLiteral("Zeta.qor"), "{\\rtf1 Zeta}");
    WriteFile(QStringLiteral("beta.qor"), "{\\rtf1 Beta}");
    WriteFile(QStringLiteral("notes.txt"), "not a form");
    WriteFile(QStringLiteral("Gamma.qor.Xy12Ab"), "a temporary file");
    const QDateTime when(QDate(2026, 3, 4), QTime(10, 0));
    for (const char* name : {"Zeta.qor", "beta.qor"}) {
        QFile f(folder + u'/' + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    forms::frmsave* s = OpenSaved();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->Grid()->Rows(), 6);
    EXPECT_EQ(Row(s, 1), QStringList({"Affidavits", "Form A", "01/01/2026"}));
    EXPECT_EQ(Row(s, 2), QStringList({"Deeds", "Form B", "02/01/2026"}));
    EXPECT_EQ(Row(s, 3), QStringList({"", "beta", "04/03/2026"}));
    EXPECT_EQ(s->Grid()->TextMatrix(4, 1), QStringLiteral("form a"));
    EXPECT_EQ(Row(s, 5), QStringList({"", "Zeta", "04/03/2026"}));

    s->Grid()->SetRow(5);
    s->Command2_Click();
    EXPECT_TRUE(shell::ObjEditor().Document().toPlainText().contains(QStringLiteral("Zeta")));
    shell::ObjEditor().Window()->hide();

    // deleting one removes its document; the index keeps its lines
    Delete(s, 3);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/beta.qor")));
    EXPECT_EQ(ReadIndex(), "Affidavits,Form A,01/01/2026\r\nDeeds,Form B,02/01/2026\r\n");
    ASSERT_EQ(s->Grid()->Rows(), 5);
    EXPECT_EQ(s->Grid()->TextMatrix(3, 1), QStringLiteral("form a"));

    // without any List.txt the documents are still listed
    QFile::remove(folder + QStringLiteral("/List.txt"));
    CloseAll();
    s = OpenSaved();
    ASSERT_NE(s, nullptr);
    QStringList listed = Listed(s);
    listed.sort();
    EXPECT_EQ(listed, QStringList({"FORM B", "Form A", "Zeta", "form a"}));
}

// The index is written before the document goes: when it cannot be written,
// the form stays, listed, and a message says which file failed and why.
TEST_F(SavedForms, DeleteOnAFullDiskKeepsTheFormAndSaysWhy)
{
    QByteArray index;
    for (int i = 0; i < 200; ++i) index += "Affidavits,Form " + QByteArray::number(i) + ",01/01/2026\r\n";
    WriteIndex(index);
    WriteFile(QStringLiteral("Form 0.qor"), "{\\rtf1 A}");
    forms::frmsave* s = OpenSaved();
    ASSERT_NE(s, nullptr);
    s->Grid()->SetRow(1);
    dialogs.answers.push_back(platform::vbYes);
    dialogs.boxes.clear();
    {
        FileSizeLimit full(1000);
        s->Command3_Click();
    }
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Form 0.qor")));
    EXPECT_EQ(ReadIndex(), index);
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[1].prompt,
              "Cannot write " + QDir::toNativeSeparators(folder + "/List.txt") + ": File too large.");
    EXPECT_EQ(dialogs.boxes[1].icon(), platform::vbCritical);
    EXPECT_EQ(s->Grid()->Rows(), 201);
    EXPECT_EQ(s->Grid()->TextMatrix(1, 1), QStringLiteral("Form 0"));
}

// The editor saves a filled form in a child process that is killed at each
// point of its two writes: no kill loses an earlier line, and every document on
// disk is listed.
TEST_F(SavedForms, AKillAtAnyPointOfASaveLosesNoForm)
{
    const QByteArray earlier = "Affidavits,Form A,01/01/2026\r\n";
    const QString blank = env->write(QStringLiteral("Reports/Deeds/Gift deed.qor"), "{\\rtf1 Gift}");
    const KillPoint points[] = {{"Gift deed.qor", 0}, {"Gift deed.qor", 1}, {"List.txt", 0}, {"List.txt", 1}};
    for (const KillPoint& p : points) {
        SCOPED_TRACE(std::string(p.file) + " " + std::to_string(p.stage));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        WriteIndex(earlier);
        WriteFile(QStringLiteral("Form A.qor"), "{\\rtf1 A}");
        ASSERT_NO_FATAL_FAILURE(KilledAt(p, [&] {
            try {
                platform::DocumentEditor editor;
                EXPECT_TRUE(editor.OpenDocument(blank));
                editor.SetClientSaveTarget(shell::DataPath, QStringLiteral("K1"), QStringLiteral("Deeds"));
                editor.Save();
            } catch (...) {
            }
        }));

        const bool documentInPlace = !(p.stage == 0 && QLatin1String(p.file) == QLatin1String("Gift deed.qor"));
        const bool lineInPlace = p.stage == 1 && QLatin1String(p.file) == QLatin1String("List.txt");
        EXPECT_EQ(QFile::exists(folder + QStringLiteral("/Gift deed.qor")), documentInPlace);
        EXPECT_EQ(ReadIndex(), lineInPlace ? earlier + "Deeds,Gift deed," + Today().toLatin1() + "\r\n" : earlier);

        forms::frmsave* s = OpenSaved();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(Listed(s), documentInPlace ? QStringList({"Form A", "Gift deed"}) : QStringList({"Form A"}));
        CloseAll();
    }
}

// Deleting writes the index before it removes the document: a kill in between
// leaves the document listed from the folder, never a line without its form
// nor a form without a line that no window shows.
TEST_F(SavedForms, AKillWhileDeletingLeavesTheFormListed)
{
    const KillPoint points[] = {{"List.txt", 0}, {"List.txt", 1}};
    for (const KillPoint& p : points) {
        SCOPED_TRACE(p.stage);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        WriteIndex("Affidavits,Form A,01/01/2026\r\nDeeds,Gift,02/01/2026\r\n");
        WriteFile(QStringLiteral("Form A.qor"), "{\\rtf1 A}");
        WriteFile(QStringLiteral("Gift.qor"), "{\\rtf1 G}");
        forms::frmsave* s = OpenSaved();
        ASSERT_NE(s, nullptr);
        s->Grid()->SetRow(1);
        dialogs.answers.push_back(platform::vbYes);
        ASSERT_NO_FATAL_FAILURE(KilledAt(p, [&] { s->Command3_Click(); }));
        dialogs.answers.clear();
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Form A.qor")));
        EXPECT_EQ(ReadIndex(), p.stage == 1 ? QByteArray("Deeds,Gift,02/01/2026\r\n")
                                            : QByteArray("Affidavits,Form A,01/01/2026\r\nDeeds,Gift,02/01/2026\r\n"));
        CloseAll();
        s = OpenSaved();
        ASSERT_NE(s, nullptr);
        QStringList listed = Listed(s);
        listed.sort();
        EXPECT_EQ(listed, QStringList({"Form A", "Gift"}));
        CloseAll();
    }
}

TEST_F(SavedForms, NamesFromTheIndexStayInTheClientsFolder)
{
    const QString victim = shell::DataPath + QStringLiteral("/victim.qor");
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    WriteIndex("X,..\\..\\victim,1\r\nX,../../victim,1\r\n");
    forms::frmsave* s = OpenSaved();
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 2; ++i) {
        Delete(s, 1);
    }
    EXPECT_TRUE(QFile::exists(victim));
    s->Grid()->SetRow(1);
    s->Command2_Click();
    EXPECT_FALSE(shell::ObjEditorExists() && shell::ObjEditor().DocumentPath().contains(QStringLiteral("victim")));
}

TEST_F(SavedForms, NewFormOpensTheFormsWindowForTheClientAndBackCloses)
{
    WriteIndex("Affidavits,Form A,01/01/2026\r\n");
    forms::frmsave* s = OpenSaved();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Command1()->Caption(), QStringLiteral("&New Form"));
    shell::DirectMode = true;
    QTest::mouseClick(s->Command1(), Qt::LeftButton);
    Settle();
    ASSERT_EQ(formsOpenings.size(), 1u);
    EXPECT_FALSE(formsOpenings[0].directMode);
    EXPECT_TRUE(formsOpenings[0].clientMode);
    EXPECT_FALSE(IsOpen(QStringLiteral("frmsave")));
    EXPECT_NE(List(), nullptr);
    EXPECT_EQ(forms::CurrentClientRow().TrimmedCode(), QStringLiteral("K1"));

    for (const bool esc : {false, true}) {
        CloseAll();
        forms::frmsave* again = OpenSaved();
        ASSERT_NE(again, nullptr);
        if (esc) QTest::keyClick(again->Grid(), Qt::Key_Escape);
        else QTest::mouseClick(again->Command4(), Qt::LeftButton);
        Settle();
        EXPECT_FALSE(IsOpen(QStringLiteral("frmsave"))) << esc;
        EXPECT_NE(List(), nullptr);
    }
}

TEST_F(SavedForms, LoadCreatesTheSaveFormFolder)
{
    QDir(shell::DataPath + QStringLiteral("/SaveForm")).removeRecursively();
    shell::RegisterWindowOpener(QStringLiteral("frmList"), forms::OpenClientList);
    Trigger(QStringLiteral("mnufilled"));
    QWidget* s = shell::OpenRegisteredWindow(QStringLiteral("frmsave"));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(QDir(shell::DataPath + QStringLiteral("/SaveForm")).exists());
}

namespace {
// The horizontal extent of the text pixels (darker than mid grey) inside a rectangle.
std::pair<int, int> InkSpan(const QImage& img, const QRect& r)
{
    int lo = INT_MAX, hi = -1;
    for (int y = r.top() + 2; y < r.bottom() - 1; ++y)
        for (int x = r.left() + 1; x < r.right() - 1; ++x)
            if (qGray(img.pixel(x, y)) < 100) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    return {lo, hi};
}
}  // namespace

TEST_F(SavedForms, HeaderCellsAreCentredDataCellsAreNot)
{
    WriteIndex("Affidavits,Form A,01/01/2026\r\n");
    forms::frmsave* s = OpenSaved();
    ASSERT_NE(s, nullptr);
    FlexGrid* grid = s->Grid();
    grid->SetRow(0);  // no selection colours in the data row
    const QImage img = grid->viewport()->grab().toImage();
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(grid->FixedAlignment(c), platform::grid::flexAlignCenterCenter);
        const QRect header = grid->visualRect(grid->model()->index(0, c));
        const auto [lo, hi] = InkSpan(img, header);
        ASSERT_GE(hi, lo);
        EXPECT_NEAR((lo + hi) / 2.0, header.center().x(), 3.0);
        const QRect data = grid->visualRect(grid->model()->index(1, c));
        const auto [dlo, dhi] = InkSpan(img, data);
        ASSERT_GE(dhi, dlo);
        EXPECT_LT(dlo - data.left(), 8);
    }
}

// The title strip shows the client's status on its own colour, and every
// header cell takes the grid look's bold.
TEST_F(SavedForms, TitleStripAndBoldHeaders)
{
    forms::frmsave* s = OpenSaved();
    ASSERT_NE(s, nullptr);
    Settle();
    QLabel* strip = s->Label1();
    EXPECT_TRUE(strip->isVisible());
    EXPECT_GT(strip->width(), 0);
    EXPECT_GT(strip->height(), 0);
    EXPECT_EQ(strip->text(), "Individual");
    const QImage img = strip->grab().toImage();
    EXPECT_EQ(img.pixelColor(2, 2), platform::OleColor(0x008080FFu));
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(s->Grid()->Cell(platform::grid::flexcpFontBold, 0, c).toBool()) << c;
}

namespace {
platform::ClientFormSave Elsewhere(const QString& folder, const QString& name)
{
    platform::ClientFormSave save;
    save.folder = folder;
    save.name = name;
    save.category = QStringLiteral("Deeds");
    save.document = "{\\rtf1 " + name.toLatin1() + "}";
    return save;
}
}  // namespace

// The window was opened before another computer saved one form, deleted
// another and dated a third anew: a delete here removes only its own line from
// List.txt as it is now; the new form stays listed, the one deleted elsewhere
// does not come back, and a form already deleted elsewhere is said so. After
// each delete the list shows the folder as it is.
TEST_F(SavedForms, ADeleteWorksOnListTxtAsItIsNow)
{
    WriteIndex("Deeds,Form A,01/01/2026\r\nDeeds,Form B,02/01/2026\r\nDeeds,Form C,03/01/2026\r\n");
    for (const char* name : {"Form A.qor", "Form B.qor", "Form C.qor"}) WriteFile(QLatin1String(name), "{\\rtf1 x}");
    forms::frmsave* s = OpenSaved();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(Listed(s), QStringList({"Form A", "Form B", "Form C"}));

    // On the other computer: a new form, Form B deleted, Form C saved again today.
    ASSERT_TRUE(platform::SaveClientForm(Elsewhere(folder, QStringLiteral("New"))).has_value());
    const QByteArray today = Today().toLatin1();
    WriteIndex("Deeds,Form A,01/01/2026\r\nDeeds,Form C," + today + "\r\nDeeds,New," + today + "\r\n");
    QFile::remove(folder + QStringLiteral("/Form B.qor"));

    dialogs.boxes.clear();
    Delete(s, 1);  // Form A
    EXPECT_EQ(ReadIndex(), "Deeds,Form C," + today + "\r\nDeeds,New," + today + "\r\n");
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Form A.qor")));
    EXPECT_EQ(Listed(s), QStringList({"Form C", "New"}));
    EXPECT_EQ(dialogs.boxes.size(), 1u);  // the question only

    // A window still showing what it read earlier: its Form B is gone, its
    // Form C line was dated anew elsewhere and is deleted all the same.
    CloseAll();
    WriteIndex("Deeds,Form B,02/01/2026\r\nDeeds,Form C,03/01/2026\r\nDeeds,New," + today + "\r\n");
    s = OpenSaved();
    ASSERT_NE(s, nullptr);
    WriteIndex("Deeds,Form C," + today + "\r\nDeeds,New," + today + "\r\n");
    dialogs.boxes.clear();
    Delete(s, 1);  // Form B, deleted elsewhere
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[1].prompt, QStringLiteral("This form has already been deleted on another computer."));
    EXPECT_EQ(dialogs.boxes[1].icon(), platform::vbInformation);
    EXPECT_EQ(Listed(s), QStringList({"Form C", "New"}));
    EXPECT_EQ(ReadIndex(), "Deeds,Form C," + today + "\r\nDeeds,New," + today + "\r\n");

    CloseAll();
    WriteIndex("Deeds,Form C,03/01/2026\r\nDeeds,New," + today + "\r\n");
    s = OpenSaved();
    ASSERT_NE(s, nullptr);
    WriteIndex("Deeds,Form C," + today + "\r\nDeeds,New," + today + "\r\n");
    Delete(s, 1);  // Form C, its line dated anew meanwhile
    EXPECT_EQ(ReadIndex(), "Deeds,New," + today + "\r\n");
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Form C.qor")));
    EXPECT_EQ(Listed(s), QStringList({"New"}));
    EXPECT_FALSE(QFile::exists(platform::SavedFormsFolder::LockFile(folder)));
}

// A form reopened from the window and saved again: the window then shows
// List.txt as it is, with what other computers saved meanwhile.
TEST_F(SavedForms, TheListFollowsASaveOfAFormOpenedFromIt)
{
    WriteIndex("Deeds,Form A,01/01/2026\r\n");
    WriteFile(QStringLiteral("Form A.qor"), "{\\rtf1 A}");
    forms::frmsave* s = OpenSaved();
    ASSERT_NE(s, nullptr);
    s->Grid()->SetRow(1);
    s->Command2_Click();
    ASSERT_TRUE(platform::SaveClientForm(Elsewhere(folder, QStringLiteral("Other"))).has_value());
    ASSERT_TRUE(shell::ObjEditor().Save());
    shell::ObjEditor().Window()->hide();
    EXPECT_EQ(Row(s, 1), QStringList({"Deeds", "Form A", Today()}));
    EXPECT_EQ(Listed(s), QStringList({"Form A", "Other"}));
    EXPECT_EQ(s->Grid()->Row(), 1);
}

// One copy deletes forms through its window while another saves new ones, at
// once and a few milliseconds apart: every deleted form is gone with its line,
// every saved one is listed once and there, nothing else changes.
TEST_F(SavedForms, DeletesHereAndSavesElsewhereAtOnceLoseNothing)
{
    constexpr int kForms = 30;
    QByteArray index;
    for (int i = 0; i < kForms; ++i) {
        index += "Deeds,Old " + QByteArray::number(i) + ",01/01/2026\r\n";
        WriteFile(QStringLiteral("Old %1.qor").arg(i), "{\\rtf1 old}");
    }
    WriteIndex(index);
    forms::frmsave* s = OpenSaved();
    ASSERT_NE(s, nullptr);
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    const pid_t saver = fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        ::alarm(120);
        ::close(gate[1]);
        char byte;
        (void)!::read(gate[0], &byte, 1);
        bool ok = true;
        for (int i = 0; i < kForms && ok; ++i) {
            try {
                ok = platform::SaveClientForm(Elsewhere(folder, QStringLiteral("New %1").arg(i))).has_value();
            } catch (const platform::Error&) {
                ok = false;
            }
            if (i % 3 == 0) ::usleep(2000);
        }
        _exit(ok ? 0 : 1);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    // every even old form, each found by its name in the list as it is then
    for (int i = 0; i < kForms; i += 2) {
        const QStringList listed = Listed(s);
        const int row = int(listed.indexOf(QStringLiteral("Old %1").arg(i))) + 1;
        ASSERT_GT(row, 0) << i;
        Delete(s, row);
        if (i % 4 == 0) ::usleep(1500);
    }
    int status = 0;
    ASSERT_EQ(waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    QStringList expected;
    for (int i = 1; i < kForms; i += 2) expected << QStringLiteral("Old %1").arg(i);
    for (int i = 0; i < kForms; ++i) expected << QStringLiteral("New %1").arg(i);
    QStringList lines;
    for (const platform::SavedFormsLine& line : platform::ReadSavedFormsIndex(ReadIndex())) lines << line.fields[1];
    QStringList sortedLines = lines, sortedExpected = expected;
    sortedLines.sort();
    sortedExpected.sort();
    EXPECT_EQ(sortedLines, sortedExpected);
    QStringList documents = QDir(folder).entryList({QStringLiteral("*.qor")}, QDir::Files);
    for (QString& d : documents) d.chop(4);
    documents.sort();
    EXPECT_EQ(documents, sortedExpected);
    CloseAll();
    s = OpenSaved();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Listed(s), lines);
}
