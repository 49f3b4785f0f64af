// Every road that leaves a client in the master: what it asks, and what is
// left of the typed values, the list and the stored row after each answer.
#include "ClientMasterFixture.h"

#include <QMdiSubWindow>

namespace {

// ListPick and New change the client inside the open master; the other five close it, and Exit and
// MainCloseBox go on to the exit question. A new value needs a case in name(), Take() and
// ExpectTaken() and an entry in the test's roads array.
enum class Road { ListPick, New, CloseButton, CloseBox, Command, Exit, MainCloseBox };
// YesRefused presses the same Yes as Yes does; the difference lies in what was typed before, which
// cannot be saved. Untouched types nothing and expects no save question.
enum class Answer { Untouched, Cancel, Yes, YesRefused, No };
enum class Kind { Stored, New };

// The text ends up in the SCOPED_TRACE of a failing case. The switch has no default, so a compiler
// that warns about unhandled enumerators can point out a road added without a name.
const char* name(Road r)
{
    switch (r) {
    case Road::ListPick: return "a pick in the list";
    case Road::New: return "New";
    case Road::CloseButton: return "Close";
    case Road::CloseBox: return "the close box";
    case Road::Command: return "a main-window command";
    case Road::Exit: return "Master > Exit";
    case Road::MainCloseBox: return "the main window's close box";
    }
    return "";
}
const char* name(Answer a)
{
    switch (a) {
    case Answer::Untouched: return "untouched";
    case Answer::Cancel: return "Cancel";
    case Answer::Yes: return "Yes";
    case Answer::YesRefused: return "Yes, save refused";
    case Answer::No: return "No";
    }
    return "";
}

// Compared with the whole prompt, to tell the exit question from the save question that may come
// before it.
const QString kExitQuestion = QStringLiteral("Are you sure you want to exit from Form Manager");

}  // namespace

class ClientMasterRoads : public ClientMasterWindow {
protected:
    // Set again in every pass, because the master is closed and opened anew between cases.
    // ListRowOf and Box use it unchecked, so they may be called only while the master is open.
    ClientMaster* m = nullptr;

    // A001 is the client that gets edited. B002 is the one the list road goes to, and its code is
    // the taken one in the refused new client. Nothing else is stored, hence the row count of 2 in
    // the checks.
    void AddClients()
    {
        AddClient(QStringLiteral("A001"), QStringLiteral("Asha"), QString(), QStringLiteral("Rao"), {},
                  {QStringLiteral("cCity"), QStringLiteral("Pune")});
        AddClient(QStringLiteral("B002"), QStringLiteral("Bala"), QString(), QString(), {},
                  {QStringLiteral("cCity"), QStringLiteral("Chennai")});
    }
    // Starts at 1 because row 0 is the heading. The -1 for a code that is not listed is also what
    // the grid's Row() gives while a new client is typed.
    int ListRowOf(const QString& code) const
    {
        for (int r = 1; r < m->ClientGrid()->Rows(); ++r)
            if (m->ClientGrid()->TextMatrix(r, 0) == code) return r;
        return -1;
    }
    // For columns shown as a line edit only: FieldBox returns null for a column shown as a list,
    // such as cResiStatus, and the result is used here unchecked.
    QString Box(const char* column) const { return m->FieldBox(QString::fromLatin1(column))->text(); }

    // Takes the road as a user does; the question comes on the way.
    void Take(Road road)
    {
        switch (road) {
        case Road::ListPick: PickInMaster(m, QStringLiteral("B002")); break;
        case Road::New: Click(m, "cmdNew"); break;
        case Road::CloseButton: Click(m, "cmdClose"); break;
        // The form sits in a QMdiSubWindow, and closing that wrapper is what its close box does;
        // closing the form itself would be another road.
        case Road::CloseBox: {
            auto* app = Open<forms::FrmClientApp>(QStringLiteral("FrmClientApp"));
            // A failed ASSERT leaves only this function, not the test, so the caller wraps Take in
            // ASSERT_NO_FATAL_FAILURE.
            ASSERT_NE(app, nullptr);
            qobject_cast<QMdiSubWindow*>(app->parentWidget())->close();
            break;
        }
        case Road::Command: Trigger(QStringLiteral("mnublank")); break;
        case Road::Exit: Trigger(QStringLiteral("EXIT")); break;
        case Road::MainCloseBox: w->close(); break;
        }
        Settle();
    }
    // The road was taken to its end.
    void ExpectTaken(Road road)
    {
        switch (road) {
        case Road::ListPick:
            EXPECT_EQ(Box("cCodeNo"), QStringLiteral("B002"));
            EXPECT_EQ(Box("cName"), QStringLiteral("Bala"));
            EXPECT_EQ(Box("cCity"), QStringLiteral("Chennai"));
            EXPECT_EQ(m->ClientGrid()->Row(), ListRowOf(QStringLiteral("B002")));
            // Filling the boxes from the stored row must not count as typing, or the next road
            // would ask about a client nobody changed.
            EXPECT_FALSE(m->HasChanges());
            break;
        case Road::New:
            EXPECT_EQ(Box("cCodeNo"), QString());
            EXPECT_EQ(Box("cName"), QString());
            // A new client's code can be typed, while that of a client picked from the list is
            // read-only; this shows that New really left the picked one.
            EXPECT_FALSE(m->FieldBox(QStringLiteral("cCodeNo"))->isReadOnly());
            EXPECT_EQ(m->ClientGrid()->Row(), -1);
            break;
        case Road::CloseButton:
        case Road::CloseBox:
            EXPECT_FALSE(IsOpen(QStringLiteral("FrmClientApp")));
            break;
        case Road::Command:
            EXPECT_FALSE(IsOpen(QStringLiteral("FrmClientApp")));
            // The command has to run after the master has closed, not merely close it: mnublank
            // ends with frmform open.
            EXPECT_TRUE(IsOpen(QStringLiteral("frmform")));
            break;
        case Road::Exit:
        case Road::MainCloseBox:
            EXPECT_FALSE(IsOpen(QStringLiteral("FrmClientApp")));
            ASSERT_FALSE(dialogs.boxes.empty());
            // The last box is looked at, not the first, since a save question may precede it. The
            // queued No then keeps the main window visible.
            EXPECT_EQ(dialogs.boxes.back().prompt, kExitQuestion);
            EXPECT_TRUE(w->isVisible());
            break;
        }
    }
};

// A stored client with a changed field and a new client half typed, on every
// road, with every answer: Cancel keeps the window, the boxes, the list's
// row and the table as they were, and the road stops; Yes saves and goes
// on, unless the save is refused, which stops it like Cancel; No drops the
// changes and goes on; an untouched client goes without a question.
TEST_F(ClientMasterRoads, EveryRoadAsksBeforeItDropsTypedValues)
{
    const Road roads[] = {Road::ListPick, Road::New,     Road::CloseButton, Road::CloseBox,
                          Road::Command,  Road::Exit,    Road::MainCloseBox};
    const Answer answers[] = {Answer::Untouched, Answer::Cancel, Answer::Yes, Answer::YesRefused, Answer::No};
    // 2 kinds, 7 roads and 5 answers give 70 cases in one test, so each pass has to rebuild the
    // table, the master and the dialog queue for itself.
    for (Kind kind : {Kind::Stored, Kind::New})
        for (Road road : roads)
            for (Answer answer : answers) {
                SCOPED_TRACE(std::string(kind == Kind::Stored ? "stored client, " : "new client, ") + name(road) +
                             ", " + name(answer));
                // what the last case left typed is dropped
                dialogs.answers = {platform::vbNo};
                // After Cancel or a refused save the master is still open with typed values and
                // asks again here. The assignment above replaces the whole queue, so an answer the
                // last case did not use cannot be taken for this one.
                ASSERT_TRUE(shell::UnloadAllChildForms(w->MdiArea()));
                Settle();
                ASSERT_FALSE(IsOpen(QStringLiteral("FrmClientApp"))) << "the last case left the master open";
                // A Yes case may have changed A001 or added C003; emptying the table brings the
                // count back to the two clients added next.
                shell::ObjConnection().execute(QStringLiteral("delete from listemp"));
                AddClients();
                // Read before the master opens, so that any write to A001 from then on shows up as
                // a difference.
                const QList<QByteArray> storedBefore = RowBytes(QStringLiteral("A001"));
                auto* app = OpenMaster();
                ASSERT_NE(app, nullptr);
                m = app->ClientMaster1();
                // From here the first recorded box is the first one this case causes; the checks
                // on boxes[0] rely on that.
                dialogs.boxes.clear();
                dialogs.answers.clear();

                // What is typed, and what the question names.
                QString question;
                QString typed = QStringLiteral("Goa");
                if (kind == Kind::Stored) {
                    PickInMaster(m, QStringLiteral("A001"));
                    ASSERT_EQ(Box("cCity"), QStringLiteral("Pune"));
                    // It names the stored client even in the refused case, where the name box has
                    // been emptied: still "A001 (Asha Rao)".
                    question = QStringLiteral("Do you want to save the changes to the client A001 (Asha Rao)?");
                    if (answer != Answer::Untouched) Keys(m, "cCity", typed);
                    // a required field emptied: the save is refused
                    if (answer == Answer::YesRefused) Keys(m, "cName", QString());
                } else {
                    // With no stored row to name, the question takes code and name from the boxes,
                    // so it changes when the code is retyped as B002 below.
                    question = QStringLiteral("Do you want to save the new client C003 (Chandra)?");
                    if (answer != Answer::Untouched) {
                        Keys(m, "cCodeNo", QStringLiteral("C003"));
                        Keys(m, "cName", QStringLiteral("Chandra"));
                        Keys(m, "cCity", typed);
                    }
                    // the code of another client: the save is refused
                    if (answer == Answer::YesRefused) {
                        Keys(m, "cCodeNo", QStringLiteral("B002"));
                        question = QStringLiteral("Do you want to save the new client B002 (Chandra)?");
                    }
                }
                const int editingRow = kind == Kind::Stored ? ListRowOf(QStringLiteral("A001")) : -1;
                ASSERT_EQ(m->ClientGrid()->Row(), editingRow);

                // Answers are queued in the order the questions come: the save question first, the
                // exit question after it. Yes on Exit gives vbYes, vbNo.
                switch (answer) {
                case Answer::Untouched: break;
                case Answer::Cancel: dialogs.answers.push_back(platform::vbCancel); break;
                case Answer::Yes: dialogs.answers.push_back(platform::vbYes); break;
                case Answer::YesRefused: dialogs.answers.push_back(platform::vbYes); break;
                case Answer::No: dialogs.answers.push_back(platform::vbNo); break;
                }
                // the exit question that follows a master that closed: No keeps the program
                dialogs.answers.push_back(platform::vbNo);

                ASSERT_NO_FATAL_FAILURE(Take(road));

                if (answer == Answer::Untouched) {
                    // Exit and MainCloseBox ask their own question even for an untouched client,
                    // so a first box is allowed only if it is that one.
                    ASSERT_TRUE(dialogs.boxes.empty() || dialogs.boxes[0].prompt == kExitQuestion)
                        << dialogs.prompts().join(" | ").toStdString();
                    ExpectTaken(road);
                    EXPECT_EQ(RowBytes(QStringLiteral("A001")), storedBefore);
                    continue;
                }
                ASSERT_FALSE(dialogs.boxes.empty());
                EXPECT_EQ(dialogs.boxes[0].prompt, question);
                EXPECT_EQ(dialogs.boxes[0].buttons(), platform::vbYesNoCancel);
                EXPECT_EQ(dialogs.boxes[0].icon(), platform::vbQuestion);

                const bool stops = answer == Answer::Cancel || answer == Answer::YesRefused;
                if (stops) {
                    // the question, and a refused save's own box: nothing more, no exit question
                    EXPECT_EQ(dialogs.boxes.size(), answer == Answer::Cancel ? 1u : 2u)
                        << dialogs.prompts().join(" | ").toStdString();
                    // ASSERT, not EXPECT: the lines below read through m, which is of use only
                    // while the master is open.
                    ASSERT_TRUE(IsOpen(QStringLiteral("FrmClientApp")));
                    EXPECT_FALSE(IsOpen(QStringLiteral("frmform"))) << "the command ran all the same";
                    EXPECT_EQ(Box("cCity"), typed);
                    EXPECT_EQ(Box("cCodeNo"), kind == Kind::Stored ? QStringLiteral("A001")
                                              : answer == Answer::YesRefused ? QStringLiteral("B002")
                                                                             : QStringLiteral("C003"));
                    EXPECT_TRUE(m->HasChanges());
                    EXPECT_EQ(m->ClientGrid()->Row(), editingRow);
                    EXPECT_EQ(RowBytes(QStringLiteral("A001")), storedBefore);
                    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from listemp")), QStringLiteral("2"));
                    // Matters for the refused new client with code B002: its name Chandra must not
                    // have replaced Bala.
                    EXPECT_EQ(Decoded(QStringLiteral("B002"), QStringLiteral("cName")), QStringLiteral("Bala"));
                    continue;
                }
                if (road == Road::Exit || road == Road::MainCloseBox) {
                    // The save question and then the exit question; an accepted save shows no box
                    // of its own.
                    EXPECT_EQ(dialogs.boxes.size(), 2u);
                }
                ExpectTaken(road);
                if (answer == Answer::Yes) {
                    const QString code = kind == Kind::Stored ? QStringLiteral("A001") : QStringLiteral("C003");
                    EXPECT_EQ(Decoded(code, QStringLiteral("cCity")), typed);
                    EXPECT_EQ(Decoded(code, QStringLiteral("cName")),
                              kind == Kind::Stored ? QStringLiteral("Asha") : QStringLiteral("Chandra"));
                } else {
                    // After No, a stored client must be the same byte for byte, and a new one must
                    // not have added a third row.
                    EXPECT_EQ(RowBytes(QStringLiteral("A001")), storedBefore);
                    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from listemp")), QStringLiteral("2"));
                }
            }
}
