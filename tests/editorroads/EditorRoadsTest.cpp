// Every road that puts another document into the editor, taken through the
// windows a practitioner uses, with typed and unsaved text on show: Cancel
// keeps it and the window that asked, Yes saves it to its own place first, No
// drops it, and an untouched document (a fresh fill too) goes unasked.
#include "circulars/CircularIndex.h"
#include "circulars/CircularsWindows.h"
#include "circulars/ListView.h"
#include "circulars/frmCirculars.h"
#include "forms/Catalogue.h"
#include "forms/ClientWindows.h"
#include "forms/FormsWindows.h"
#include "forms/frmList.h"
#include "forms/frmform.h"
#include "forms/frmsave.h"
#include "platform/client/ClientTables.h"
#include "platform/editor/DocumentEditor.h"
#include "platform/grid/FlexGrid.h"
#include "platform/menu/SmartMenu.h"
#include "platform/richtext/Rtf.h"
#include "platform/text/Ansi.h"
#include "shell/ClientFields.h"
#include "shell/Components.h"
#include "shell/Database.h"
#include "shell/Globals.h"
#include "shell/MDIMain.h"
#include "shell/MainCommands.h"
#include "shell/WindowHelpers.h"
#include "support/FakeDialogs.h"
#include "support/FakeLauncher.h"
#include "support/FormsSteps.h"
#include "support/SampleWorld.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Compared whole with the prompt of the first box, so a change of even one character in the
// editor's question fails the asked cases.
const QString kQuestion = QStringLiteral("Do you want to save the changes to the document?");
// Typed over the start document and later looked for in the next one, so it must be a sentence
// that no document opened by a road contains.
const QString kTyped = QStringLiteral("Typed by the practitioner. ");
// Shipped forms of the sample set: AFFIDAVIT's frm18 (a template and a
// container) and GIFT's frm12 (a template only).
const QString kAffidavit = QStringLiteral("SIMPLE AFFIDAVIT");
const QString kGift = QStringLiteral("GIFT OF A PIECE OF LAND");

// The date as a List.txt row carries it, day and month in two digits: 5 March 2026 gives
// 05/03/2026.
QByteArray Today() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toLatin1(); }

// Lets a click or command finish. processEvents() called outside an event loop leaves
// deleteLater() requests waiting, so these are sent separately; without that a closed window could
// still be found by Child().
void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The document on show when the road is taken, and where its Yes saves it.
enum class Start { FilledForm, SavedForm, Template, NewDocument };
// What is done to the start document and which button is pressed. Untouched types nothing and
// expects no box. The values index kAnswers, so both lists must keep the same order.
enum class Answer { Untouched, Cancel, Yes, No };
const char* const kAnswers[] = {"Untouched", "Cancel", "Yes", "No"};
// GoogleTest finds this through the enum's namespace and prints the word in place of the raw value
// when a case fails.
void PrintTo(Answer a, std::ostream* os) { *os << kAnswers[int(a)]; }

class EditorRoads;

// One row of the table. The test shows `start`, runs `prepare`, types, records the state and only
// then runs `take`, so `prepare` must leave the start document on show.
struct Road {
    const char* name;
    Start start;
    // Brings up the window the road starts from, as the user would.
    std::function<void(EditorRoads&)> prepare;
    // The single step that asks for the next document. Whatever it changes in windows or files
    // counts as the road's own effect, because the snapshots are taken just before it.
    std::function<void(EditorRoads&)> take;
    // The next document's caption or text holds this.
    const char* next;
};

// The parameter is a row number in roads() and an Answer. Each case builds the whole world anew in
// SetUp, so no saved file or open window passes from one case to the next.
class EditorRoads : public DbTest, public ::testing::WithParamInterface<std::tuple<int, Answer>> {
public:
    // Static because the instantiation and CaseName read the table while no fixture object exists.
    static const std::vector<Road>& roads();

    FakeDialogs dialogs;
    std::unique_ptr<FakeLauncher> launcher;

    // Tables come before the client rows that go into them, and the main window is shown last. A
    // failed ASSERT here makes GoogleTest skip the test body.
    void SetUp() override
    {
        DbTest::SetUp();
        launcher = std::make_unique<FakeLauncher>();
        UseSampleData(*env);
        RunCatalogueSteps();
        forms::RegisterFormsWindows();
        forms::RegisterClientWindows();
        circulars::RegisterCircularsWindows();
        platform::client::CreateClientTables(shell::ObjConnection());
        // The code 01 is the one AddClient puts in each client's cStatus.
        Exec(QStringLiteral("insert into listfill (cType, cCode, cName) values ('Status', '01', 'Individual')"));
        AddClient(QStringLiteral("C001"), QStringLiteral("Asha"));
        AddClient(QStringLiteral("C002"), QStringLiteral("Kiran"));
        AddClient(QStringLiteral("C003"), QStringLiteral("Meera"));
        // C002 has a saved form.
        QDir().mkpath(Folder(QStringLiteral("C002")));
        Write(Folder(QStringLiteral("C002")) + QStringLiteral("/Deed.qor"), "{\\rtf1 Deed of gift by Kiran.\\par}");
        // The row belongs to Deed.qor above. Its fixed date lets a Yes be seen, since ListAfterYes
        // expects the same row with today's date.
        Write(Folder(QStringLiteral("C002")) + QStringLiteral("/List.txt"), "GIFT,Deed,01/01/2026\r\n");
        // The Save As target of a new document lies here, and Files() watches the folder too.
        QDir().mkpath(env->path(QStringLiteral("letters")));
        shell::MDIMain& main = shell::MainWindow();
        main.resize(1100, 760);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    }
    void TearDown() override
    {
        // A case may end with typed text still unsaved, so the flag is cleared before the windows
        // go. The check comes first so that the editor is only fetched when there is one.
        if (shell::ObjEditorExists()) shell::ObjEditor().Document().setModified(false);
        ReleaseShellWindows();
        launcher.reset();
        DbTest::TearDown();
    }

    void Exec(const QString& sql, const QVariantList& params = {}) { shell::ObjConnection().execute(sql, params); }
    // Inserts one client the way the database holds it: a column that is stored encoded has its
    // placeholder wrapped in the encoding expression, the others a plain "?". Values are bound by
    // position, so `cols` and `vals` must stay in the same order.
    void AddClient(const QString& code, const QString& name)
    {
        const QStringList cols{QStringLiteral("cCodeNo"), QStringLiteral("cName"), QStringLiteral("cStatus")};
        const QVariantList vals{code, name, QStringLiteral("01")};
        QStringList exprs;
        for (const QString& col : cols) {
            QString q = QStringLiteral("?");
            exprs << (shell::IsEncodedClientColumn(col) ? shell::EncodeFieldExpr(q, QStringLiteral("False")) : q);
        }
        Exec(QStringLiteral("insert into listemp (%1) values (%2)").arg(cols.join(u','), exprs.join(u',')), vals);
    }
    // The ASSERT leaves only this function; a caller carries on after a failed open, though the
    // test is already marked as failed.
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    // Only builds the path. SetUp makes the folder of C002 but not that of C001, so saving a
    // filled form for C001 has to make it.
    QString Folder(const QString& code) const { return shell::DataPath + QStringLiteral("/SaveForm/") + code; }
    // Every file the user's saves could touch, with its bytes.
    QMap<QString, QByteArray> Files() const
    {
        // Keyed by full path. Expected entries are inserted under the paths TargetOf builds, so
        // these must be spelled exactly as the iterator spells them or one file would appear under
        // two keys.
        QMap<QString, QByteArray> out;
        for (const QString& top : {shell::DataPath + QStringLiteral("/SaveForm"), shell::DataPath + QStringLiteral("/NewReport"),
                                   env->path(QStringLiteral("letters"))}) {
            // A folder that does not exist simply adds no entries, so this also works before the
            // first save.
            QDirIterator it(top, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                out.insert(path, Read(path));
            }
        }
        return out;
    }

    // ---- the windows, as the user drives them

    QMdiArea* Area() const { return shell::MainWindow().MdiArea(); }
    // Finds an open window by its type, the first in the area's list, and gives null when there is
    // none. Look it up again after a step that may close windows instead of keeping the pointer.
    template <typename T>
    T* Child() const
    {
        for (QMdiSubWindow* sub : Area()->subWindowList())
            if (auto* w = qobject_cast<T*>(sub->widget())) return w;
        return nullptr;
    }
    // Triggers the menu tool's own action, so the command takes the same way as a click on the
    // menu. An unknown key is a fatal failure that names the key.
    void RunCommand(const char* key)
    {
        platform::menu::MenuTool* tool = shell::MainWindow().SmartMenu()->FindTool(QString::fromLatin1(key));
        ASSERT_NE(tool, nullptr) << key;
        tool->Action()->trigger();
        Settle();
    }
    // Filled Forms, then a double-click on the client's row.
    void PickClient(const QString& code)
    {
        RunCommand("mnufilled");
        auto* list = Child<forms::frmList>();
        ASSERT_NE(list, nullptr);
        ASSERT_NO_FATAL_FAILURE(DoubleClickClientRow(*list, code));
        Settle();
    }
    // Selects without opening; DoubleClickForm does that. The category is set first and the form
    // grid read afterwards, matching the exact text in column 0 of the one and column 1 of the
    // other. A name that is not listed fails the test.
    void SelectForm(const QString& category, const QString& form)
    {
        forms::frmform* w = Child<forms::frmform>();
        ASSERT_NE(w, nullptr);
        bool found = false;
        for (int r = 0; r < w->Category()->Rows() && !found; ++r)
            if (w->Category()->TextMatrix(r, 0) == category) {
                w->Category()->SetRow(r);
                found = true;
            }
        ASSERT_TRUE(found) << category.toStdString();
        for (int r = 0; r < w->Grid()->Rows(); ++r)
            if (w->Grid()->TextMatrix(r, 1) == form) {
                w->Grid()->SetRow(r);
                return;
            }
        FAIL() << form.toStdString();
    }
    // Calls the grid's handler directly on the row SelectForm left selected. Whether a filled,
    // blank or original form opens depends on the command that brought the window up.
    void DoubleClickForm()
    {
        forms::frmform* w = Child<forms::frmform>();
        ASSERT_NE(w, nullptr);
        w->Grid_DblClick();
        Settle();
    }
    // The search begins at row 1, so row 0 can never be selected.
    void SelectSavedForm(const QString& form)
    {
        forms::frmsave* s = Child<forms::frmsave>();
        ASSERT_NE(s, nullptr);
        for (int r = 1; r < s->Grid()->Rows(); ++r)
            if (s->Grid()->TextMatrix(r, 1) == form) {
                s->Grid()->SetRow(r);
                return;
            }
        FAIL() << form.toStdString();
    }
    void ClickToolbar(int index)
    {
        shell::MainWindow().Toolbar1_ButtonClick(index);
        Settle();
    }

    platform::DocumentEditor& Editor() { return shell::ObjEditor(); }
    // Looked up by object name at each call, so it gives the text box the editor window has at
    // that moment.
    QTextEdit* Text() { return Editor().Window()->findChild<QTextEdit*>(QStringLiteral("txtDocument")); }

    // The document the road starts from, shown in the editor.
    void ShowStart(Start start)
    {
        // FilledForm and Template both end in DoubleClickForm. What differs is the way in: picking
        // client C001 gives a form filled for her, while mnuedit gives the original, which is
        // saved under NewReport.
        switch (start) {
        case Start::FilledForm:
            PickClient(QStringLiteral("C001"));
            SelectForm(QStringLiteral("AFFIDAVIT"), kAffidavit);
            DoubleClickForm();
            break;
        case Start::SavedForm:
            PickClient(QStringLiteral("C002"));
            SelectSavedForm(QStringLiteral("Deed"));
            Child<forms::frmsave>()->Grid_DblClick();
            Settle();
            break;
        case Start::Template:
            RunCommand("mnuedit");
            SelectForm(QStringLiteral("GIFT"), kGift);
            DoubleClickForm();
            break;
        case Start::NewDocument: ClickToolbar(8); break;
        }
        ASSERT_TRUE(Editor().Window()->isVisible());
    }

    // The file a Yes writes for the start document, and List.txt beside it.
    QString TargetOf(Start start) const
    {
        // The first three are places the program must find by itself. The last is handed to the
        // Save As box by the test, because a new document has no place of its own.
        switch (start) {
        case Start::FilledForm: return Folder(QStringLiteral("C001")) + u'/' + kAffidavit + QStringLiteral(".qor");
        case Start::SavedForm: return Folder(QStringLiteral("C002")) + QStringLiteral("/Deed.qor");
        case Start::Template: return shell::DataPath + QStringLiteral("/NewReport/GIFT/frm12.qor");
        case Start::NewDocument: return env->path(QStringLiteral("letters/letter.qor"));
        }
        return {};
    }
    // C001 has no List.txt beforehand, so one row is expected: AFFIDAVIT,SIMPLE AFFIDAVIT and the
    // date. For C002 the existing Deed row gets today's date and no second row is added. The other
    // starts keep no list, and the caller does not ask for one.
    QByteArray ListAfterYes(Start start) const
    {
        if (start == Start::FilledForm) return platform::ToAnsi(QStringLiteral("AFFIDAVIT,") + kAffidavit + u',') + Today() + "\r\n";
        if (start == Start::SavedForm) return "GIFT,Deed," + Today() + "\r\n";
        return {};
    }

    // What the windows of the main window show: which are open, which is
    // active, what each has selected.
    QString WindowsState() const
    {
        // Gives one line to compare before and after. A window appears as its object name, a star
        // if active, then its selection, such as "* 3/2" for category row 3 and form row 2. A
        // closed, newly opened, reactivated or reselected window therefore changes the string.
        QStringList out;
        for (QMdiSubWindow* sub : Area()->subWindowList()) {
            QWidget* w = sub->widget();
            QString s = w->objectName() + (sub == Area()->activeSubWindow() ? QStringLiteral("*") : QString());
            if (auto* f = qobject_cast<forms::frmform*>(w))
                s += QStringLiteral(" %1/%2").arg(f->Category()->Row()).arg(f->Grid()->Row());
            if (auto* v = qobject_cast<forms::frmsave*>(w)) s += QStringLiteral(" %1").arg(v->Grid()->Row());
            if (auto* c = qobject_cast<circulars::frmCirculars*>(w))
                s += QStringLiteral(" %1 of %2").arg(c->ListView1()->SelectedRow()).arg(c->ListView1()->Count());
            out << s;
        }
        return out.join(QStringLiteral(", "));
    }
};

const std::vector<Road>& EditorRoads::roads()
{
    // Built on the first call, which comes from the instantiation below. Names must be unique and
    // hold only letters, digits and underscores, as they become test names.
    // YesWhoseSaveFailsKeepsTheTextAndTheWindowThatAsked picks rows 0 and 2 by number, so add new
    // rows at the end.
    static const std::vector<Road> all = {
        {"SecondFillFromTheFormsWindowBehindTheEditor", Start::FilledForm,
         [](EditorRoads& t) { t.SelectForm(QStringLiteral("GIFT"), kGift); },
         [](EditorRoads& t) { t.DoubleClickForm(); }, "frm12"},
        {"TheSameFormForAnotherClient", Start::FilledForm,
         [](EditorRoads& t) {
             // The form is the one already on show, so only the client's name, Meera, can prove
             // that the document was replaced.
             t.PickClient(QStringLiteral("C003"));
             t.SelectForm(QStringLiteral("AFFIDAVIT"), kAffidavit);
         },
         [](EditorRoads& t) { t.DoubleClickForm(); }, "Meera"},
        {"ASavedFormFromTheSavedFormsWindow", Start::NewDocument,
         [](EditorRoads& t) {
             t.PickClient(QStringLiteral("C002"));
             t.SelectSavedForm(QStringLiteral("Deed"));
         },
         [](EditorRoads& t) {
             t.Child<forms::frmsave>()->Grid_DblClick();
             Settle();
         },
         "Deed of gift by Kiran"},
        {"ABlankForm", Start::Template,
         [](EditorRoads& t) {
             t.RunCommand("mnublank");
             t.SelectForm(QStringLiteral("AFFIDAVIT"), kAffidavit);
         },
         [](EditorRoads& t) { t.DoubleClickForm(); }, "frm18"},
        {"EditOriginalForms", Start::Template,
         [](EditorRoads& t) {
             // The same command as the start, but another category, so that frm18 in the result
             // cannot come from the start document, frm12.
             t.RunCommand("mnuedit");
             t.SelectForm(QStringLiteral("AFFIDAVIT"), kAffidavit);
         },
         [](EditorRoads& t) { t.DoubleClickForm(); }, "frm18"},
        {"OthersGoldRate", Start::SavedForm, [](EditorRoads&) {}, [](EditorRoads& t) { t.RunCommand("mnugr"); },
         "GoldRate"},
        {"ACircularFromTheCircularsWindow", Start::FilledForm,
         [](EditorRoads& t) {
             // No other road needs circulars, so the table is made and the indexes are loaded
             // here, before the command opens the window that lists them.
             t.Exec(circulars::kCreateCircularTable);
             circulars::LoadCircularIndexes();
             t.RunCommand("mnucirc");
             auto* w = t.Child<circulars::frmCirculars>();
             ASSERT_NE(w, nullptr);
             ASSERT_GT(w->ListView1()->Count(), 0);
             // the first listed circular held in a container
             for (int r = 0; r < w->ListView1()->Count(); ++r)
                 if (QFile::exists(shell::DataPath + QStringLiteral("/Reports/Circular/") + w->ListView1()->SubItem(r, 2) +
                                   QStringLiteral(".hex"))) {
                     w->ListView1()->SelectRow(r);
                     return;
                 }
             FAIL() << "no circular in a container is listed";
         },
         [](EditorRoads& t) {
             t.Child<circulars::frmCirculars>()->ListView1_DblClick();
             Settle();
         },
         "C-"},
        {"TheToolbarsQorWordEditor", Start::SavedForm, [](EditorRoads&) {}, [](EditorRoads& t) { t.ClickToolbar(8); },
         "Untitled"},
    };
    return all;
}

}  // namespace

// The same world for a test that is not one case of the table.
class EditorRoadsOnce : public EditorRoads {};

// Shows a document, types into it or not, records text, caret, caption, save path, windows and
// files, then takes the road once. After Cancel everything must equal the record; otherwise the
// next document must be on show and the files may differ only by what a Yes saves.
TEST_P(EditorRoads, TypedTextIsAskedAboutBeforeTheNextDocument)
{
    const Road& road = roads()[std::get<0>(GetParam())];
    const Answer answer = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(ShowStart(road.start));
    ASSERT_NO_FATAL_FAILURE(road.prepare(*this));
    ASSERT_TRUE(Editor().Window()->isVisible());
    // Taken before the typing, for the undo check at the end of the Cancel branch.
    const QString startText = Editor().Document().toPlainText();
    const QString caption = Editor().Window()->windowTitle();
    if (answer != Answer::Untouched) {
        // Typing at the start leaves the caret behind the 27 typed characters, neither at 0 nor at
        // the end, so a Cancel that reloads the text or moves the caret is noticed.
        Text()->moveCursor(QTextCursor::Start);
        QTest::keyClicks(Text(), kTyped);
        ASSERT_TRUE(Editor().Document().isModified());
    } else {
        // looked at only
        Text()->moveCursor(QTextCursor::End);
    }
    const QString shownText = Editor().Document().toPlainText();
    const int caret = Text()->textCursor().position();
    const QString savePath = Editor().SavePath();
    // Must be written out before the road is taken, since afterwards the editor holds another
    // document. A Yes has to produce exactly these bytes.
    const QByteArray bytes = platform::richtext::WriteRtf(Editor().Document());
    const QString windows = WindowsState();
    const QMap<QString, QByteArray> files = Files();
    // Boxes from the start and the preparation do not count; from here boxes[0] has to be the
    // question itself.
    dialogs.boxes.clear();
    if (answer == Answer::Cancel) dialogs.answers = {platform::vbCancel};
    if (answer == Answer::Yes) dialogs.answers = {platform::vbYes};
    if (answer == Answer::No) dialogs.answers = {platform::vbNo};
    // Set for each answer, not just Yes. If Cancel or No saved all the same, the letter would turn
    // up in Files().
    if (road.start == Start::NewDocument) dialogs.files = {TargetOf(road.start)};

    road.take(*this);

    // Caption and text are joined because some roads are recognised by a file name in the caption
    // and others by words in the document.
    const QString now = Editor().Window()->windowTitle() + u'\n' + Editor().Document().toPlainText();
    if (answer == Answer::Untouched) {
        EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.prompts().join(" | ").toStdString();
    } else {
        // Fatal, because the lines below read boxes[0]. The exact count is checked last, so a
        // surplus box does not hide what the first one said.
        ASSERT_GE(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].prompt, kQuestion);
        EXPECT_EQ(dialogs.boxes[0].buttons(), platform::vbYesNoCancel);
        EXPECT_EQ(dialogs.boxes[0].title, caption) << "the box names the document it asks about";
        EXPECT_EQ(dialogs.boxes.size(), 1u) << dialogs.prompts().join(" | ").toStdString();
    }
    EXPECT_TRUE(Editor().Window()->isVisible());
    if (answer == Answer::Cancel) {
        EXPECT_EQ(Editor().Document().toPlainText(), shownText);
        // The text box must still be tied to the editor's own document object; equal text alone
        // would not show a swapped copy.
        EXPECT_EQ(Text()->document(), &Editor().Document());
        EXPECT_EQ(Text()->textCursor().position(), caret);
        EXPECT_TRUE(Editor().Document().isModified());
        EXPECT_EQ(Editor().Window()->windowTitle(), caption);
        EXPECT_EQ(Editor().SavePath(), savePath);
        EXPECT_EQ(WindowsState(), windows) << "the window that asked stays as it was";
        EXPECT_EQ(Files(), files);
        // the undo history is whole: undone, the typing is gone
        Text()->undo();
        // One undo() is enough because Qt joins characters typed in a row into a single step. It
        // would bring nothing back if the document had been reloaded, as that clears the history.
        EXPECT_EQ(Editor().Document().toPlainText(), startText);
        return;
    }
    EXPECT_TRUE(now.contains(QString::fromLatin1(road.next))) << now.left(300).toStdString();
    EXPECT_FALSE(Editor().Document().toPlainText().contains(kTyped));
    EXPECT_FALSE(Editor().Document().isModified());
    // Starts from the files as they were, which is already the full expectation for No and
    // Untouched. For Yes, insert() replaces the bytes of an existing file such as Deed.qor and
    // adds a new entry for one that was not there.
    QMap<QString, QByteArray> expected = files;
    if (answer == Answer::Yes) {
        const QString target = TargetOf(road.start);
        expected.insert(target, bytes);
        if (road.start == Start::FilledForm || road.start == Start::SavedForm)
            expected.insert(QFileInfo(target).absolutePath() + QStringLiteral("/List.txt"), ListAfterYes(road.start));
        EXPECT_EQ(Read(target), bytes) << target.toStdString();
    }
    EXPECT_EQ(Files(), expected);
}

namespace {
// Row 0 with Yes becomes SecondFillFromTheFormsWindowBehindTheEditor_Yes, which can be used as a
// filter to run one case.
std::string CaseName(const ::testing::TestParamInfo<EditorRoads::ParamType>& info)
{
    return std::string(EditorRoads::roads()[std::get<0>(info.param)].name) + "_" + kAnswers[int(std::get<1>(info.param))];
}
}  // namespace

// Range leaves out its end, so the row numbers run from 0 to 7, and 8 roads with 4 answers give 32
// cases. A new row in the table is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(EveryRoad, EditorRoads,
                         ::testing::Combine(::testing::Range(0, int(EditorRoads::roads().size())),
                                            ::testing::Values(Answer::Untouched, Answer::Cancel, Answer::Yes, Answer::No)),
                         CaseName);

// Yes whose save does not happen keeps the typed text, and the next document
// is not opened: a filled form whose client folder cannot be made (a file
// stands in its place), a new document whose Save As is cancelled.
TEST_F(EditorRoadsOnce, YesWhoseSaveFailsKeepsTheTextAndTheWindowThatAsked)
{
    const struct {
        const char* name;
        int road;
    } cases[] = {{"filled form", 0}, {"new document", 2}};
    // Both cases share one window and one database, so each pass must clean up what the next would
    // trip over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Road& road = roads()[c.road];
        if (road.start == Start::FilledForm) {
            // The parent folder has to exist for the file to be written. With a file under the
            // name C001, no folder of that name can be made.
            QDir().mkpath(shell::DataPath + QStringLiteral("/SaveForm"));
            Write(Folder(QStringLiteral("C001")), "a file where the client's folder goes");
        }
        ASSERT_NO_FATAL_FAILURE(ShowStart(road.start));
        ASSERT_NO_FATAL_FAILURE(road.prepare(*this));
        QTest::keyClicks(Text(), kTyped);
        const QString shown = Editor().Document().toPlainText();
        const QString windows = WindowsState();
        const QMap<QString, QByteArray> files = Files();
        dialogs.boxes.clear();
        dialogs.answers = {platform::vbYes};
        dialogs.files = {QString()};  // the Save As box cancelled
        road.take(*this);
        ASSERT_GE(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].prompt, kQuestion);
        // A save that fails is reported in a second, critical box. A cancelled Save As is the
        // user's own choice and brings no further box.
        if (road.start == Start::FilledForm) {
            ASSERT_EQ(dialogs.boxes.size(), 2u) << dialogs.prompts().join(" | ").toStdString();
            EXPECT_EQ(dialogs.boxes[1].icon(), platform::vbCritical);
        } else {
            EXPECT_EQ(dialogs.boxes.size(), 1u) << dialogs.prompts().join(" | ").toStdString();
            // This list is not cleared between passes, so a count of 1 also shows that the filled
            // form's pass opened no file box.
            EXPECT_EQ(dialogs.fileBoxes.size(), 1u);
        }
        EXPECT_EQ(Editor().Document().toPlainText(), shown);
        EXPECT_TRUE(Editor().Document().isModified());
        EXPECT_EQ(WindowsState(), windows);
        EXPECT_EQ(Files(), files);
        // Without this the start of the next pass would itself be asked about the text left here.
        // Removing the blocking file does nothing in the second pass, where it no longer exists.
        Editor().Document().setModified(false);
        QFile::remove(Folder(QStringLiteral("C001")));
    }
}
