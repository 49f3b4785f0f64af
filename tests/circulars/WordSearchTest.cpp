/*
 * Drives the circulars window through its word search and the opening of listed documents, and
 * sets several ways of searching against each other. The WordSearchTest fixture fills FM_circ with
 * a small index and writes the files its rows name, some whole, some damaged, some absent. Its
 * tests open the window with RunCommand, act through Search and Open, then read the list, the
 * progress bar, the message boxes, the launcher and the shared editor. The tests on CircularsTest
 * use the sample set instead, and the final test needs no window at all.
 */
#include "CircularsFixture.h"

#include "circulars/WordSearch.h"
#include "controls/cmd.h"
#include "platform/editor/DocumentEditor.h"
#include "platform/os/Locations.h"
#include "shell/WindowHelpers.h"
#include "platform/utility/Container.h"
#include "platform/utility/ContainerPassword.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QProgressBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>

using circulars::frmCirculars;
using circulars::WordSearcher;

namespace {

// Builds a minimal RTF document, with each newline turned into a paragraph break. Each character
// becomes one byte and nothing is escaped, so the text must stay within one-byte characters and
// hold no braces or backslashes.
QByteArray Rtf(const QString& text)
{
    QByteArray body;
    // The blank after \par ends the control word; without it the next letter would be read as part
    // of its name.
    for (QChar c : text) body += c == u'\n' ? QByteArray("\\par ") : QByteArray(1, char(c.unicode()));
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 " + body + "\\par}";
}

// Background colours of the document's characters, one letter each: Y yellow, . none.
QString Marks(QTextDocument& doc)
{
    QString out;
    const QString text = doc.toPlainText();
    for (int i = 0; i < text.size(); ++i) {
        QTextCursor c(&doc);
        c.setPosition(i);
        // charFormat() describes the character before the cursor position, so the cursor has to
        // stand at i + 1 to report on character i.
        c.setPosition(i + 1, QTextCursor::KeepAnchor);
        const QBrush b = c.charFormat().background();
        out += b.style() != Qt::NoBrush && b.color() == QColor(255, 255, 0) ? u'Y' : u'.';
    }
    return out;
}

}  // namespace

// A small data folder of hand-made documents.
class WordSearchTest : public CircularsTest {
protected:
    void SetUp() override
    {
        // Seven rows are of kind C and two of kind N. Only C-1 and C-6 get a readable container
        // with the word in it, so a search of the circulars for "assessee" must give exactly those
        // two. C-6 has the higher id but the older date, which tells date order from id order.
        CircularsTest::SetUp();
        shell::ObjConnection().execute(
            "insert into FM_circ values"
            " (1, 'Holds the word', 'C-1', '03/02/2001', 'C'),"
            " (2, 'Damaged container', 'C-2', '01/02/2001', 'C'),"
            " (3, 'No document at all', 'C-3', '02/02/2001', 'C'),"
            " (4, 'Editor document only', 'C-4', '04/02/2001', 'C'),"
            " (5, 'Word document only', 'C-5', '05/02/2001', 'C'),"
            " (6, 'Also holds it', 'C-6', '06/01/1999', 'C'),"
            " (7, 'Wrong password', 'C-7', '07/02/2001', 'C'),"
            " (8, 'A notification', 'N-8', '08/02/2001', 'N'),"
            " (9, 'Word only', 'N-8705', '09/02/2001', 'N')");
        Put("C-1", Rtf("Circular one\nThe assessee shall file Form 10 in time."));
        // Cut to its first 50 bytes, the container can no longer be unpacked, although the word
        // was in the document that went into it.
        env->write("data/Yav Data/Reports/Circular/C-2.hex", platform::container::Pack(Rtf("assessee"), platform::ContainerPassword()).left(50));
        env->write("data/Yav Data/Reports/Circular/C-4.qor", Rtf("The assessee reads this."));
        env->write("data/Yav Data/Reports/Circular/C-5.doc", "assessee");
        Put("C-6", Rtf("ASSESSEE in capitals"));
        // This container is whole but packed under a different password, so it fails for another
        // reason than C-2.
        env->write("data/Yav Data/Reports/Circular/C-7.hex", platform::container::Pack(Rtf("assessee"), "Z999zz"));
        Put("N-8", Rtf("assessee in a notification"), "Notification");
    }
    // Packs the document under the password the program itself uses and names it as an index row
    // would, without the extension. Putting a name again replaces its document.
    void Put(const QString& name, const QByteArray& document, const QString& folder = "Circular")
    {
        env->write("data/Yav Data/Reports/" + folder + "/" + name + ".hex",
                   platform::container::Pack(document, platform::ContainerPassword()));
    }
    // Where a container's document is unpacked when it is opened from the list.
    QString TempDocument() const { return platform::Locations::WindowsFolder() + "/TEMP/tmp.qor"; }
    // Goes through the real button. The click returns when the search has ended, so callers can
    // read the results at once; events are still handled meanwhile, which the timers of a later
    // test depend on.
    void Search(frmCirculars* w, const QString& word)
    {
        w->txtSearch()->setText(word);
        QTest::mouseClick(w->cmdSearch(), Qt::LeftButton);
    }
    // Finds the row among those listed at the moment, so a filter that hides the row makes this
    // fail. That is why callers set the year first. The ASSERT leaves only this helper, not the
    // test that called it.
    void Open(frmCirculars* w, const QString& frmPath)
    {
        const int row = ListedPaths().indexOf(frmPath);
        ASSERT_GE(row, 0) << frmPath.toStdString();
        w->ListView1()->SelectRow(row);
        w->ListView1_DblClick();
    }
};

TEST_F(WordSearchTest, AnEmptyWordIsRefused)
{
    frmCirculars* w = RunCommand("mnucirc");
    ASSERT_NE(w, nullptr);
    const QStringList before = ListedPaths();
    // Text made of blanks alone counts as no word, just like an empty box.
    for (const char* word : {"", "    "}) {
        // Emptied on each pass, so that the size of 1 below counts this refusal alone.
        dialogs->boxes.clear();
        Search(w, QString::fromLatin1(word));
        ASSERT_EQ(dialogs->boxes.size(), 1u) << "[" << word << "]";
        EXPECT_EQ(dialogs->boxes[0].prompt, "No word found for search.");
        EXPECT_EQ(dialogs->boxes[0].icon(), platform::vbInformation);
        EXPECT_EQ(ListedPaths(), before);
        EXPECT_TRUE(w->cmdExit()->isEnabled());
    }
}

TEST_F(WordSearchTest, ListsTheReadableContainersThatHoldTheWordOldestFirst)
{
    frmCirculars* w = RunCommand("mnucirc");
    ASSERT_NE(w, nullptr);
    // Filters of the window do not narrow the search.
    w->CmbYear()->setCurrentText("2001");
    w->txtContain()->setText("Damaged");
    ASSERT_EQ(ListedPaths(), QStringList{"C-2"});
    // The shared editor keeps what it shows.
    env->write("mine.qor", Rtf("My own letter"));
    EXPECT_TRUE(shell::ObjEditor().OpenDocument(env->path("mine.qor")));

    // The blanks around the word are dropped and case is ignored: "Assessee" matches "ASSESSEE" in
    // C-6 and "assessee" in C-1. Both rows would be hidden by the heading filter set above, and
    // C-6 by the year as well.
    Search(w, "  Assessee ");
    EXPECT_EQ(ListedPaths(), (QStringList{"C-6", "C-1"}));
    EXPECT_EQ(w->ListView1()->ItemText(1), "Holds the word");
    EXPECT_EQ(w->ListView1()->SubItem(1, 1), "03/02/2001");
    EXPECT_EQ(w->ListView1()->SubItem(1, 3), "C");
    EXPECT_EQ(Label5Text(), "2 file(s) found");
    // The bar counts every circular row, including those with no container to read: 7 rows for 2
    // matches.
    EXPECT_EQ(w->PB()->maximum(), 7);
    EXPECT_EQ(w->PB()->value(), 7);
    EXPECT_EQ(w->PB_lbl()->text(), "Finding the word in 7 files...");
    EXPECT_FALSE(w->PB()->isVisible());
    EXPECT_FALSE(w->PB_lbl()->isVisible());
    EXPECT_TRUE(w->cmdExit()->isEnabled());
    // A null override cursor means that every busy cursor set during the search was taken back.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // C-2 and C-7 cannot be unpacked, yet a search passes over them without a message; only
    // opening them reports the failure.
    EXPECT_TRUE(dialogs->boxes.empty());
    // The search must leave the shared editor alone: both the path and the text are still those of
    // the letter opened before it.
    EXPECT_EQ(shell::ObjEditor().DocumentPath(), QFileInfo(env->path("mine.qor")).absoluteFilePath());
    EXPECT_EQ(shell::ObjEditor().EditorText().Text(), "My own letter");

    // A word that no document holds.
    Search(w, "nowhere to be found");
    EXPECT_TRUE(ListedPaths().isEmpty());
    EXPECT_EQ(Label5Text(), "0 file(s) found");
}

TEST_F(WordSearchTest, AKindWithoutRowsClearsTheListAndKeepsTheCount)
{
    frmCirculars* w = RunCommand("mnucirc");
    ASSERT_NE(w, nullptr);
    Search(w, "assessee");
    ASSERT_EQ(Label5Text(), "2 file(s) found");
    // No row has this kind letter: nothing is searched, the count stays.
    w->StartWordSearch("X", "assessee");
    EXPECT_TRUE(ListedPaths().isEmpty());
    EXPECT_EQ(Label5Text(), "2 file(s) found");
    EXPECT_EQ(w->PB()->maximum(), 0);
    EXPECT_FALSE(w->PB()->isVisible());
    EXPECT_TRUE(w->cmdExit()->isEnabled());
}

TEST_F(WordSearchTest, OpeningAContainerMarksEveryMatchOfTheSearchText)
{
    // Replaces the fixture's C-1 with a text whose matches overlap. "aa" is found at 0, 1 and 2
    // and again at 7 and 8, which colours characters 0 to 3 and 7 to 9. A search that jumped past
    // each match would miss the one at 8 and leave the last letter unmarked.
    Put("C-1", Rtf("aaaa b AAA"));
    frmCirculars* w = RunCommand("mnucirc");
    ASSERT_NE(w, nullptr);
    w->CmbYear()->setCurrentText("2001");
    w->txtSearch()->setText(" aa ");
    Open(w, "C-1");
    EXPECT_EQ(shell::ObjEditor().DocumentPath().toLower(), QFileInfo(TempDocument()).absoluteFilePath().toLower());
    EXPECT_TRUE(shell::ObjEditor().Window()->isVisible());
    // The caption names the circular, not the temporary copy it was unpacked into.
    EXPECT_TRUE(shell::ObjEditor().Window()->windowTitle().contains(" - C-1")) << shell::ObjEditor().Window()->windowTitle().toStdString();
    EXPECT_FALSE(shell::ObjEditor().Window()->windowTitle().contains("tmp")) << shell::ObjEditor().Window()->windowTitle().toStdString();
    // Overlapping matches too: each search starts one after the last match's start.
    EXPECT_EQ(Marks(shell::ObjEditor().Document()), "YYYY...YYY");
    // Marking must not show in the state of the editor: the caret is back at the start, nothing is
    // selected, and the document does not count as changed.
    EXPECT_EQ(shell::ObjEditor().EditorText().SelStart(), 0);
    EXPECT_EQ(shell::ObjEditor().EditorText().SelLength(), 0);
    EXPECT_FALSE(shell::ObjEditor().Document().isModified());

    // An empty search box: the document shows unmarked.
    w->txtSearch()->setText("  ");
    // Opening the same circular again must start from a fresh copy, with none of the earlier
    // colour left in it.
    Open(w, "C-1");
    EXPECT_EQ(Marks(shell::ObjEditor().Document()), "..........");
    EXPECT_TRUE(dialogs->boxes.empty());
}

TEST_F(WordSearchTest, OpeningTakesTheEditorOrWordDocumentWhenThereIsNoContainer)
{
    frmCirculars* w = RunCommand("mnucirc");
    ASSERT_NE(w, nullptr);
    w->CmbYear()->setCurrentText("2001");
    w->txtSearch()->setText("assessee");
    Open(w, "C-4");
    // An editor document is opened where it lies, not through the temporary copy. It holds the
    // search word and still stays unmarked, as marking belongs to containers.
    EXPECT_EQ(shell::ObjEditor().DocumentPath(), QFileInfo(shell::DataPath + "/Reports/Circular/C-4.qor").absoluteFilePath());
    EXPECT_EQ(Marks(shell::ObjEditor().Document()).count(u'Y'), 0);  // nothing marked
    Open(w, "C-5");
    ASSERT_EQ(launcher->opened.size(), 1);
    EXPECT_TRUE(launcher->opened[0].endsWith("/Reports/Circular/C-5.doc")) << launcher->opened[0].toStdString();
    // No document at all.
    Open(w, "C-3");
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_EQ(dialogs->boxes[0].prompt, "File Not Found");
    EXPECT_EQ(dialogs->boxes[0].icon(), platform::vbInformation);
    // Enter in the list opens too; with no row selected the circular road finds nothing.
    w->txtContain()->setText("no heading holds this");
    QTest::keyClick(w->ListView1()->Report(), Qt::Key_Return);
    // The boxes are not cleared after C-3, so this second message brings the count to 2.
    ASSERT_EQ(dialogs->boxes.size(), 2u);
    EXPECT_EQ(dialogs->boxes[1].prompt, "File Not Found");
}

TEST_F(WordSearchTest, AnIndexPathOutOfTheKindsFolderIsNotFound)
{
    // Beside the data folder: what a row naming "../../../secret" would reach.
    for (const char* ext : {".qor", ".doc"}) env->write(QString("data/secret") + ext, Rtf("assessee secret"));
    // The container carries the right password and the search word, so nothing but the check on
    // its path can keep it from being opened or found. Three steps up from Reports/Circular lead
    // to the folder where it is written.
    env->write("data/secret.hex", platform::container::Pack(Rtf("assessee secret"), platform::ContainerPassword()));
    shell::ObjConnection().execute("insert into FM_circ values (10, 'Outside', '../../../secret', '10/02/2001', 'C'),"
                            " (11, 'Absolute', '/etc/hostname', '11/02/2001', 'C')");
    frmCirculars* w = RunCommand("mnucirc");
    ASSERT_NE(w, nullptr);
    w->CmbYear()->setCurrentText("2001");
    for (const char* path : {"../../../secret", "/etc/hostname"}) {
        dialogs->boxes.clear();
        Open(w, path);
        ASSERT_EQ(dialogs->boxes.size(), 1u) << path;
        EXPECT_EQ(dialogs->boxes[0].prompt, "File Not Found");
        EXPECT_TRUE(launcher->opened.isEmpty());
        // ObjEditorExists() is asked first, so that ObjEditor() is not called when no editor has
        // been made.
        EXPECT_FALSE(shell::ObjEditorExists() && shell::ObjEditor().EditorText().Text().contains("secret")) << path;
    }
    // nor does the word search read it
    Search(w, "assessee");
    EXPECT_FALSE(ListedPaths().contains("../../../secret"));
    // Finding C-1 shows that the search really ran, so the absence of the outside row means
    // something.
    EXPECT_TRUE(ListedPaths().contains("C-1"));
}

TEST_F(WordSearchTest, ADamagedContainerSaysWhyAndTheEditorKeepsItsDocument)
{
    frmCirculars* w = RunCommand("mnucirc");
    ASSERT_NE(w, nullptr);
    w->CmbYear()->setCurrentText("2001");
    // A good document is opened first, so that both the temporary file and the editor have content
    // that a failed opening could spoil.
    Open(w, "C-1");
    ASSERT_TRUE(shell::ObjEditor().EditorText().Text().startsWith("Circular one"));
    auto temp = [&] {
        QFile f(TempDocument());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray unpacked = temp();
    // The lambda returns an empty array when the file cannot be read; without this check, two
    // failed reads would compare as equal.
    ASSERT_FALSE(unpacked.isEmpty());
    for (const char* damaged : {"C-2", "C-7"}) {
        dialogs->boxes.clear();
        Open(w, damaged);
        ASSERT_EQ(dialogs->boxes.size(), 1u) << damaged;
        EXPECT_EQ(dialogs->boxes[0].icon(), platform::vbExclamation);
        EXPECT_FALSE(dialogs->boxes[0].prompt.isEmpty());
        // the temporary document is not replaced, and the editor shows what it showed
        EXPECT_EQ(temp(), unpacked) << damaged;
        EXPECT_TRUE(shell::ObjEditor().EditorText().Text().startsWith("Circular one")) << damaged;
    }
}

// A Word document that nothing opened (no program for it, or the file is not
// there) is named in a box, on the circulars' road and the notifications' own.
TEST_F(WordSearchTest, AWordDocumentThatNothingOpenedIsNamedInABox)
{
    const struct {
        const char* command;
        const char* name;
        const char* file;
    } cases[] = {
        {"mnucirc", "C-5", "/Reports/Circular/C-5.doc"},
        {"mnunotif", "N-8705", "/Reports/Notification/N-8705.doc"},
    };
    // The test launcher still records the path it is given but reports failure, so both the path
    // and the message can be checked.
    launcher->openSucceeds = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmCirculars* w = RunCommand(c.command);
        ASSERT_NE(w, nullptr);
        w->CmbYear()->setCurrentText("2001");
        dialogs->boxes.clear();
        launcher->opened.clear();
        Open(w, c.name);
        ASSERT_EQ(launcher->opened.size(), 1);
        EXPECT_TRUE(launcher->opened[0].endsWith(c.file)) << launcher->opened[0].toStdString();
        ASSERT_EQ(dialogs->boxes.size(), 1u);
        EXPECT_EQ(dialogs->boxes[0].prompt,
                  "Could not open " + launcher->opened[0] + "\r\nNo program on this computer is set up to open it.");
        EXPECT_EQ(dialogs->boxes[0].icon(), platform::vbExclamation);
    }
    // N-8706 is handed over without a look: with no file there the desktop's own launcher says so.
    launcher.reset();
    platform::DesktopLauncher desktop;
    platform::Launcher::Install(&desktop);
    shell::ObjConnection().execute("insert into FM_circ values (10, 'Word only too', 'N-8706', '10/02/2001', 'N')");
    frmCirculars* w = RunCommand("mnunotif");
    ASSERT_NE(w, nullptr);
    w->CmbYear()->setCurrentText("2001");
    dialogs->boxes.clear();
    Open(w, "N-8706");
    // The launcher is a local object, so it is taken out of use before it goes out of scope, and
    // ahead of the ASSERT below, which could leave the test early.
    platform::Launcher::Install(nullptr);
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_TRUE(dialogs->boxes[0].prompt.startsWith("Could not open "));
    EXPECT_TRUE(dialogs->boxes[0].prompt.endsWith("/Reports/Notification/N-8706.doc\r\nThe file does not exist."))
        << dialogs->boxes[0].prompt.toStdString();
}

TEST_F(WordSearchTest, TheWordOnlyNotificationsGoToTheShellUnchecked)
{
    frmCirculars* w = RunCommand("mnunotif");
    ASSERT_NE(w, nullptr);
    w->CmbYear()->setCurrentText("2001");
    Open(w, "N-8705");
    EXPECT_EQ(launcher->opened.size(), 1);
    // The fixture writes no file for N-8705, yet its path reaches the launcher and no box appears:
    // the program does not look for the file first. N-8 below has a container and takes the usual
    // way into the editor.
    EXPECT_TRUE(launcher->opened.value(0).endsWith("/Reports/Notification/N-8705.doc"));
    EXPECT_TRUE(dialogs->boxes.empty());
    Open(w, "N-8");
    EXPECT_EQ(shell::ObjEditor().EditorText().Text(), "assessee in a notification");
    EXPECT_TRUE(shell::ObjEditor().Window()->windowTitle().contains(" - N-8")) << shell::ObjEditor().Window()->windowTitle().toStdString();
    EXPECT_FALSE(shell::ObjEditor().Window()->windowTitle().contains("tmp")) << shell::ObjEditor().Window()->windowTitle().toStdString();
}

TEST_F(WordSearchTest, SuiteModeReadsUnderTheSuiteFolder)
{
    const QString suiteRoot = shell::DataPath;
    shell::DataPath = env->path("suite");
    // The target's parent folder must exist before the rename, which does not create it.
    QDir().mkpath(shell::DataPath);
    // Moves the whole data folder under the suite folder, so that C-1 now lies in suite/Yav
    // Form/Reports/Circular. If the window read directly under DataPath, it would find no
    // documents there.
    ASSERT_TRUE(QDir().rename(suiteRoot, env->path("suite/Yav Form")));
    shell::SuiteMode = true;
    frmCirculars* w = RunCommand("mnucirc");
    ASSERT_NE(w, nullptr);
    Search(w, "assessee");
    EXPECT_EQ(ListedPaths(), (QStringList{"C-6", "C-1"}));
    Open(w, "C-1");
    EXPECT_TRUE(shell::ObjEditor().EditorText().Text().contains("Form 10"));
}

TEST_F(WordSearchTest, TheWindowStaysUsableAndMayCloseDuringASearch)
{
    frmCirculars* w = RunCommand("mnucirc");
    ASSERT_NE(w, nullptr);
    // While the search runs the exit is disabled and the filters work.
    bool exitDisabled = false;
    // Starts at -1, so that a callback that never ran cannot be mistaken for an empty list.
    int filtered = -1;
    // A timer of zero fires as soon as events are next handled, which here happens inside the
    // click that Search makes. The filter "Wrong" matches one heading, that of row 7.
    QTimer::singleShot(0, w, [&] {
        exitDisabled = !w->cmdExit()->isEnabled();
        w->txtContain()->setText("Wrong");
        filtered = w->ListView1()->Count();
    });
    Search(w, "assessee");
    EXPECT_TRUE(exitDisabled);
    EXPECT_EQ(filtered, 1);
    EXPECT_TRUE(w->cmdExit()->isEnabled());

    // A main-window command closes the window in the middle of a search.
    QTimer::singleShot(0, main, [this] { EXPECT_TRUE(shell::UnloadAllChildForms(main->MdiArea())); });
    Search(w, "assessee");
    // Deferred deletions otherwise wait for an event loop to take them, so they are forced here
    // before asking whether the window is gone. From here on w must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The search decrypts in memory; the documented road goes through the
// temporary document. Over the whole sample set both find the same rows.
TEST_F(CircularsTest, InMemoryRoadFindsWhatTheTemporaryDocumentRoadFinds)
{
    UseSampleSet();
    platform::db::Recordset rs = shell::ObjConnection().execute("select FrmPath, DocType from FM_circ order by DocType, id");
    WordSearcher fast(shell::ObjUtility(), WordSearcher::Road::InMemory);
    WordSearcher slow(shell::ObjUtility(), WordSearcher::Road::TemporaryDocument);
    int rows = 0, found = 0, step = 0;
    for (; !rs.eof(); rs.moveNext()) {
        // Every seventh row keeps the run short and still crosses both kinds.
        if (step++ % 7) continue;
        const QString folder = circulars::CircularsDocumentFolder(rs.field(1).text());
        for (const char* word : {"Meera Iyer", "section 119", "C-8"}) {
            const bool a = fast.ContainerHolds(folder, rs.field(0).text(), QString::fromLatin1(word));
            const bool b = slow.ContainerHolds(folder, rs.field(0).text(), QString::fromLatin1(word));
            EXPECT_EQ(a, b) << rs.field(0).text().toStdString() << " " << word;
            found += a;
        }
        ++rows;
    }
    EXPECT_GT(rows, 1400);
    // Two searches that found nothing would also agree, so enough real matches are required as
    // well.
    EXPECT_GT(found, 100);
}

TEST_F(CircularsTest, WordSearchOverTheSampleCirculars)
{
    UseSampleSet();
    frmCirculars* w = RunCommand("mnucirc");
    ASSERT_NE(w, nullptr);
    w->txtSearch()->setText("Meera Iyer");
    QTest::mouseClick(w->cmdSearch(), Qt::LeftButton);
    const QStringList paths = ListedPaths();
    EXPECT_GT(paths.size(), 50);
    // Fewer than all circulars must be listed, or the search would not be narrowing anything.
    EXPECT_LT(paths.size(), circulars::kCircularTotal);
    EXPECT_FALSE(paths.contains("C-7700"));  // an editor document only
    EXPECT_FALSE(paths.contains("C-7701"));  // a Word document only
    EXPECT_EQ(Label5Text(), QString::number(paths.size()) + " file(s) found");
    EXPECT_EQ(w->PB()->maximum(), circulars::kCircularTotal);
    // Opening a found one shows the name marked.
    w->ListView1()->SelectRow(0);
    w->ListView1_DblClick();
    const QString marks = Marks(shell::ObjEditor().Document());
    // The name is ten characters long, blank included, and cannot overlap itself, so whole matches
    // give a multiple of ten coloured characters.
    EXPECT_EQ(marks.count(u'Y') % 10, 0);
    EXPECT_GE(marks.count(u'Y'), 10);
}

// The window searches the documents' text on every core; the rows it lists
// are those that opening each container in an editor and finding the word
// gives, in the same order, over every row of both kinds of the sample set.
TEST_F(CircularsTest, WindowListsWhatTheEditorFindsOverTheSampleSet)
{
    UseSampleSet();
    frmCirculars* w = RunCommand("mnucirc");
    ASSERT_NE(w, nullptr);
    // The yardstick goes through the containers one at a time with ContainerHolds, while the
    // window runs its own search over the same rows.
    WordSearcher editor(shell::ObjUtility(), WordSearcher::Road::InMemory);
    const struct {
        const char* kind;
        const char* word;
    } cases[] = {{"N", "Meera Iyer"}, {"C", "mEERA iYER"}, {"C", "section 119"}, {"N", "C-8"}};
    int total = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.word);
        const QString kind = QString::fromLatin1(c.kind);
        const QString word = QString::fromLatin1(c.word);
        QStringList expected;
        platform::db::Recordset rs = shell::ObjConnection().execute(
            QStringLiteral("select FrmPath from FM_circ where doctype=?") + circulars::kCircularOrder, {kind});
        for (; !rs.eof(); rs.moveNext())
            if (editor.ContainerHolds(circulars::CircularsDocumentFolder(kind), rs.field(0).text(), word))
                expected << rs.field(0).text();
        w->StartWordSearch(kind, word);
        const QStringList listed = ListedPaths();
        EXPECT_EQ(listed, expected);
        EXPECT_EQ(Label5Text(), QString::number(expected.size()) + " file(s) found");
        EXPECT_EQ(w->PB()->value(), w->PB()->maximum());
        EXPECT_FALSE(w->PB()->isVisible());
        EXPECT_TRUE(w->cmdExit()->isEnabled());
        total += int(listed.size());
    }
    // Keeps the comparison from passing on empty lists alone.
    EXPECT_GT(total, 200);
}

// The search reads a document's text without the editor; it finds what the
// editor's Find(word, 1, 0) finds in the same file.
TEST(DocumentHoldsWord, FindsWhatTheEditorFinds)
{
    TestEnv env;
    // The two leading bytes mark little-endian UTF-16. The text has 23 characters of two bytes
    // each, hence 46, which leaves out the closing zero. The cast keeps the machine's byte order,
    // so the mark fits on little-endian machines.
    const QByteArray utf16 = QByteArray("\xFF\xFE", 2) +
                             QByteArray(reinterpret_cast<const char*>(u"Form 10 by the Assess\u00E9e"), 46);
    // Words are UTF-8 whatever the encoding of the document. Some literals are split because a hex
    // escape swallows every hex digit after it: "\xb9" followed directly by "100" would be read as
    // one number. The binary case gives its length, 12, because it contains zero bytes.
    const struct {
        const char* name;
        QByteArray document;
        const char* word;  // UTF-8
        bool holds;
    } cases[] = {
        {"rtf, case ignored", Rtf("The assessee shall file Form 10."), "ASSESSEE SHALL", true},
        {"rtf, across paragraphs", Rtf("The assessee\nshall file"), "assessee shall", false},
        {"rtf, no-break space matches a blank", "{\\rtf1 Form\\~10 in time\\par}", "Form 10", true},
        {"rtf, table cell", "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl one\\cell two words\\cell\\row}", "two words", true},
        {"rtf, across cells", "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl one\\cell two\\cell\\row}", "onetwo", false},
        {"rtf, hidden destination", "{\\rtf1{\\*\\comment secret}shown\\par}", "secret", false},
        {"rtf, code page and unicode", "{\\rtf1 Caf\\'e9 \\u8377?100\\par}", "caf\xc3\xa9 \xe2\x82\xb9" "100", true},
        {"utf-8 text", "Seen by the Assessee\r\nline two", "assessee", true},
        {"utf-8 text, across lines", "one\r\ntwo", "one\ntwo", false},
        {"ansi text", "Caf\xe9 au lait", "caf\xc3\xa9 au", true},
        {"utf-16 text", utf16, "assess\xc3\xa9" "e", true},
        {"not a document", QByteArray("PK\x03\x04\0\0binary", 12), "PK", false},
        {"word absent", Rtf("Nothing here"), "assessee", false},
    };
    platform::DocumentEditor editor;
    const QString path = env.path("doc.qor");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString word = QString::fromUtf8(c.word);
        EXPECT_EQ(circulars::DocumentHoldsWord(c.document, word), c.holds);
        env.write("doc.qor", c.document);
        // Stays false when the editor throws on a document it cannot load, so a refusal counts as
        // not holding the word.
        bool editorHolds = false;
        try {
            // Empties the editor first, or a failed opening would leave the previous case's text
            // there to be searched.
            editor.EditorText().SetText(QString());
            EXPECT_TRUE(editor.OpenDocument(path));
            editorHolds = editor.EditorText().Find(word, 1, 0) > 0;
        } catch (...) {
        }
        // Both ways are held to the same expected value, so they cannot pass by agreeing on a
        // wrong answer.
        EXPECT_EQ(editorHolds, c.holds);
    }
}
