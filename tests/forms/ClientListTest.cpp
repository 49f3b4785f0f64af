/*
 * Opens the client list from the menu of the main window, works it with searches, keys and mouse,
 * and checks what it shows and what a pick leads to. Tests fill the client table first, because
 * the list reads it when it opens and again on a search. A pick ends in one of several ways: the
 * forms window over the list, the saved forms window if the client has a folder, or just a new
 * current client with the list closed. These results are read from globals such as
 * shell::CurrentClientCode, from the main window's panel and from formsOpenings, which notes each
 * opening of the forms window.
 */
#include "ClientWindowsFixture.h"

#include "controls/cmd.h"
#include "platform/text/Ansi.h"
#include "forms/FormsWindows.h"
#include "forms/frmform.h"

#include <QLineEdit>
#include "shell/Database.h"

namespace {
// Lets a click or a closed window take full effect before the test looks. processEvents() called
// outside a running event loop leaves deleteLater() objects alive, so their DeferredDelete events
// are sent by hand; without that, a closed list could still be found.
void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
// The header texts that the grid cuts short ("Employee Na..."), joined by
// "|": each header cell leaves beside its text what the grid draws there (its
// padding, and the sort mark once the list is sorted by that column).
std::string CutHeaders(platform::grid::FlexGrid* grid)
{
    // Works out for each column whether the header fits and collects those that do not. An empty
    // result means that the headers are whole; with the first and third cut it would be "Code
    // No|Status".
    QStringList cut;
    for (int c = 0; c < grid->Cols(); ++c) {
        const QString text = grid->TextMatrix(0, c);
        QFont font = grid->font();
        // Bold text is wider, so the measure has to use the weight that the cell is drawn with.
        font.setBold(grid->CellFontBold(0, c));
        const int room = grid->columnWidth(c) - grid->TextMargin(0);
        // elidedText() gives the text back unchanged if it fits in the room, so a difference means
        // that the grid would shorten it.
        if (QFontMetrics(font).elidedText(text, Qt::ElideRight, room) != text) cut << text;
    }
    return cut.join(u'|').toStdString();
}

// The header is row 0 of the model, so its place is found like that of any other cell. The click
// goes to the viewport, the widget that receives the mouse in a scrolling view.
void ClickHeader(platform::grid::FlexGrid* grid, int col)
{
    const QRect cell = grid->visualRect(grid->Model()->index(0, col));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}
}  // namespace

class ClientList : public ClientWindowsTest {
protected:
    // Four clients, added in an order that is not the order of their names, so a list without
    // sorting is noticed. By first name they come out as A10, C30, B20, A11; B20 is therefore in
    // row 3.
    void AddSample()
    {
        AddStatus(QStringLiteral("01"), QStringLiteral("Individual"));
        AddStatus(QStringLiteral("02"), QStringLiteral("Company"));
        // The status code has blanks around it and must still be found as 01, and the father's
        // name must lose its blanks in the list.
        AddClient(QStringLiteral("B20"), QStringLiteral("Ravi"), QStringLiteral("Kumar"), QStringLiteral("Rao"),
                  QStringLiteral(" 01 "),
                  {QStringLiteral("dDOB"), QStringLiteral("01/02/1970"), QStringLiteral("cPAN"),
                   QStringLiteral("ABCDE1234F"), QStringLiteral("cFather"), QStringLiteral(" Mohan Rao "),
                   QStringLiteral("cHouseNo"), QStringLiteral("12"), QStringLiteral("cCity"), QStringLiteral("Pune"),
                   QStringLiteral("cWebsite"), QStringLiteral("r.in")});
        AddClient(QStringLiteral("A10"), QStringLiteral("Acme Ltd "), QString(), QString(), QStringLiteral("02"));
        // There is no status 09, so this client shows an empty status. The apostrophe in the last
        // name is there for the display and the search.
        AddClient(QStringLiteral("A11"), QStringLiteral("Zed"), QString(), QStringLiteral("O'Brien"),
                  QStringLiteral("09"));
        // The middle name is NULL and not empty. The list still shows "Mona Shah", but the search
        // by name cannot find this client.
        AddClient(QStringLiteral("C30"), QStringLiteral("Mona"), QVariant(), QStringLiteral("Shah"));
    }
    // A client as the suite writes it: every name encoded, an empty one too.
    void AddSuiteClient(const QString& code, const QString& first, const QString& mid, const QString& last)
    {
        QString q = QStringLiteral("?");
        // The expression is built around the parameter marker, not around a name. It stands in the
        // statement three times, so with the code there are four markers for the four values, and
        // names with quotes need no special care.
        const QString enc = shell::EncodeFieldExpr(q, QStringLiteral("False"));
        shell::ObjConnection().execute(QStringLiteral("insert into listemp (cCodeNo, cName, cmidname, clastname) values (?,%1,%1,%1)")
                                    .arg(enc),
                                {code, first, mid, last});
    }
};

TEST_F(ClientList, FilledFormsListsEveryClientByDecodedFirstName)
{
    AddSample();
    Trigger(QStringLiteral("mnufilled"));
    forms::frmList* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Filled Forms"));
    auto* grid = list->vsfEmpList();
    EXPECT_EQ(grid->Cols(), 7);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->FixedCols(), 0);
    const QStringList headers{"Code No", "Employee Name", "Status", "DO Birth/Incorporation",
                              "PAN No", "Father Name", "Address"};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(grid->TextMatrix(0, c), headers[c]);
    // The order follows the decoded first names. Sorting by the stored, encoded bytes would give
    // an order that means nothing to the user.
    EXPECT_EQ(Column(0), QStringList({"A10", "C30", "B20", "A11"}));
    EXPECT_EQ(CutHeaders(grid), "");
    EXPECT_EQ(Column(1), QStringList({"Acme Ltd", "Mona Shah", "Ravi Kumar Rao", "Zed O'Brien"}));
    EXPECT_EQ(Column(2), QStringList({"Company", "", "Individual", ""}));
    EXPECT_EQ(grid->TextMatrix(3, 3), QStringLiteral("01/02/1970"));
    EXPECT_EQ(grid->TextMatrix(3, 4), QStringLiteral("ABCDE1234F"));
    EXPECT_EQ(grid->TextMatrix(3, 5), QStringLiteral("Mohan Rao"));
    // Every address part keeps its blank, the whole is trimmed.
    EXPECT_EQ(grid->TextMatrix(3, 6), QStringLiteral("12    Pune        r.in"));
    // The first client is selected in the name column when the list opens, not the header.
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_TRUE(forms::SqlText.endsWith(QStringLiteral(" from ListEmp Order By Decode(left(cname,length(cname)-1),*)")))
        << forms::SqlText.right(80).toStdString();
    // The record of the statement holds no field key.
    QString seed = shell::FieldKeySeed();
    // The key is searched for as text and as hex digits, since a statement can carry it in either
    // form. The text kept in SqlText shows a * in its place.
    const QString key = shell::BuildFieldKey(seed);
    EXPECT_FALSE(forms::SqlText.contains(key));
    EXPECT_FALSE(forms::SqlText.contains(QString::fromLatin1(platform::ToAnsi(key).toHex()), Qt::CaseInsensitive));
    // Counts the places where the * stands for the key. Without this, the two checks before it
    // would also pass for a statement that decodes nothing.
    EXPECT_EQ(forms::SqlText.count(QStringLiteral("-1),*)")), 30);
}

TEST_F(ClientList, EmptyTableShowsTheHeaderAloneAndPicksNothing)
{
    Trigger(QStringLiteral("mnufilled"));
    forms::frmList* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->vsfEmpList()->Rows(), 1);
    // Rows() is 1, so there is no row 1 to select.
    EXPECT_NE(list->vsfEmpList()->Row(), 1);
    EXPECT_EQ(CutHeaders(list->vsfEmpList()), "");
    // Sorted by a click on its header, the column keeps its header whole beside the sort mark.
    ClickHeader(list->vsfEmpList(), 2);
    EXPECT_EQ(list->vsfEmpList()->SortColumn(), 2);
    EXPECT_EQ(CutHeaders(list->vsfEmpList()), "");
    // A folder named like the header's text does not make the header a client.
    QDir().mkpath(SaveFolder(QStringLiteral("Code No")));
    // Row 0 holds the text "Code No" in the code column. Taken for a client code it would find the
    // folder just made and open the saved forms window, so the pick has to reject the header by
    // its row and not by its text.
    Pick(0);
    EXPECT_TRUE(shell::CurrentClientCode.isEmpty());
    EXPECT_FALSE(IsOpen(QStringLiteral("frmsave")));
    EXPECT_TRUE(formsOpenings.empty());
}

TEST_F(ClientList, MissingTableLeavesTheHeaderRow)
{
    // Reading the clients fails on the server here. The window has to open all the same, with its
    // columns set up.
    shell::ObjConnection().execute(QStringLiteral("drop table listemp"));
    Trigger(QStringLiteral("mnufilled"));
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->vsfEmpList()->Rows(), 1);
    // Each header whole even so (a fresh installation, before the suite made the table).
    EXPECT_EQ(CutHeaders(List()->vsfEmpList()), "");
}

TEST_F(ClientList, SearchesAsTheUserTypes)
{
    AddSample();
    // The empty middle name is stored encoded, so the joined name is not NULL. That is why "Kay N"
    // finds this client while "Mona" finds nobody.
    AddSuiteClient(QStringLiteral("K40"), QStringLiteral("Kay"), QString(), QStringLiteral("Nine"));
    AddSuiteClient(QStringLiteral("S50"), QString::fromUtf8("Se\xc3\xa1n"), QString(), QStringLiteral("Murphy"));
    Trigger(QStringLiteral("mnufilled"));
    forms::frmList* list = List();
    ASSERT_NE(list, nullptr);
    // Each case names the box, the text put into it and the codes expected. An empty text in the
    // code box lists the six clients; in the name box it lists five, as C30 with its NULL middle
    // name drops out there too.
    const struct {
        bool codeBox;
        const char* text;
        QStringList codes;  // sorted
    } cases[] = {
        {true, "A", {"A10", "A11"}},
        {true, " b2 ", {"B20"}},
        {true, "A1_", {"A10", "A11"}},  // LIKE wildcards keep their meaning
        {true, "", {"A10", "A11", "B20", "C30", "K40", "S50"}},
        {false, "Ravi Kumar R", {"B20"}},
        {false, "Acme Ltd", {"A10"}},
        {false, "Zed O'B", {"A11"}},  // pasted text is searched unchanged
        {false, "Mona", {}},          // a NULL middle name is never found
        {false, "", {"A10", "A11", "B20", "K40", "S50"}},
        {false, "nobody", {}},
        // The joined name is compared with single blanks and without regard to case.
        {false, "Kay N", {"K40"}},
        {false, "kay   nINE", {"K40"}},
        {false, "se", {"S50"}},
        {false, "SE\xc3\x81N M", {"S50"}},
        {false, "ravi kumar", {"B20"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.codeBox ? "code " : "name ") + c.text);
        QLineEdit* box = c.codeBox ? list->txtEmpCode() : list->txtEmpName();
        // A line edit reports a change when its text really changes. Going through "x" makes sure
        // that the second call starts a search even if the box already held the text, as with the
        // empty one.
        box->setText(QStringLiteral("x"));
        box->setText(QString::fromUtf8(c.text));
        QStringList codes = Column(0);
        // A search has no Order By, as the check below confirms, so the order of the rows is not
        // fixed and the codes are sorted before comparing.
        codes.sort();
        EXPECT_EQ(codes, c.codes);
        EXPECT_FALSE(forms::SqlText.contains(QStringLiteral("Order By")));
    }
    // The decoded display columns follow a search too.
    list->txtEmpCode()->setText(QStringLiteral("B"));
    EXPECT_EQ(Column(1), QStringList{"Ravi Kumar Rao"});
    EXPECT_EQ(Column(2), QStringList{"Individual"});
}

TEST_F(ClientList, TypedApostropheIsDroppedAndArrowsReachTheGrid)
{
    AddSample();
    Trigger(QStringLiteral("mnufilled"));
    forms::frmList* list = List();
    ASSERT_NE(list, nullptr);
    // Focus needs an active window; without it the later checks of hasFocus() would say nothing
    // about the list.
    w->activateWindow();
    list->txtEmpName()->setFocus();
    // keyClicks() sends single key presses, so the box can refuse the apostrophe. setText() does
    // not pass that way, and so "Zed O'B" stayed whole in the search test.
    QTest::keyClicks(list->txtEmpName(), QStringLiteral("Zed O'B"));
    EXPECT_EQ(list->txtEmpName()->text(), QStringLiteral("Zed OB"));
    // The box is bold while it has the focus and goes back to normal when the arrow key moves on
    // to the grid.
    EXPECT_TRUE(list->txtEmpName()->font().bold());
    QTest::keyClick(list->txtEmpName(), Qt::Key_Return);
    EXPECT_EQ(list->txtEmpName()->text(), QStringLiteral("Zed OB"));
    QTest::keyClick(list->txtEmpName(), Qt::Key_Down);
    EXPECT_TRUE(list->vsfEmpList()->hasFocus());
    EXPECT_FALSE(list->txtEmpName()->font().bold());
    // Enter on the grid picks nothing.
    list->txtEmpName()->clear();
    // A client row is at hand, so this shows that choosing one takes a double-click and that Enter
    // does not stand in for it.
    QTest::keyClick(list->vsfEmpList(), Qt::Key_Return);
    EXPECT_TRUE(shell::CurrentClientCode.isEmpty());
    // F12 goes back one control.
    list->txtEmpCode()->setFocus();
    QTest::keyClick(list->txtEmpCode(), Qt::Key_F12);
    EXPECT_FALSE(list->txtEmpCode()->hasFocus());
}

TEST_F(ClientList, PickInClientModeOpensTheFormsWindowOverTheList)
{
    AddSample();
    // The panel gets a text of its own first, so the client's name found there later must come
    // from the pick.
    w->SetPanelText(1, QStringLiteral("old"));
    Trigger(QStringLiteral("mnufilled"));
    forms::frmList* list = List();
    ASSERT_NE(list, nullptr);
    // A real double-click on the third client.
    auto* grid = list->vsfEmpList();
    // Row 3 is B20 in the order by first name. The row is selected first and then double-clicked
    // in its name column.
    grid->SetRow(3);
    const QRect cell = grid->visualRect(grid->model()->index(3, 1));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    Settle();
    ASSERT_EQ(formsOpenings.size(), 1u);
    EXPECT_EQ(formsOpenings[0].currentClient, QStringLiteral("B20"));
    EXPECT_TRUE(formsOpenings[0].clientMode);
    EXPECT_FALSE(formsOpenings[0].directMode);
    EXPECT_EQ(shell::CurrentClientCode, QStringLiteral("B20"));
    EXPECT_EQ(w->PanelText(1), QStringLiteral("Ravi Kumar Rao"));
    // In client mode the list stays open under the forms window, and CurrentClientRow() goes on
    // reading the client from it.
    EXPECT_NE(List(), nullptr);
    EXPECT_EQ(forms::CurrentClientRow().TrimmedCode(), QStringLiteral("B20"));
    EXPECT_EQ(forms::CurrentClientRow().status, QStringLiteral("Individual"));
}

TEST_F(ClientList, PickOpensTheRealFormsWindowWithTheClientsStatus)
{
    AddSample();
    // Registers the real window, so that the pick leads to frmform itself, which can then be asked
    // for its title.
    forms::RegisterFormsWindows();
    Trigger(QStringLiteral("mnufilled"));
    Pick(3);
    Settle();
    auto* forms = Open<forms::frmform>(QStringLiteral("frmform"));
    ASSERT_NE(forms, nullptr);
    EXPECT_EQ(forms->a, 3);
    EXPECT_EQ(forms->windowTitle(), QStringLiteral("Individual"));
    EXPECT_NE(List(), nullptr);
    EXPECT_EQ(forms::CurrentClientRow().code, QStringLiteral("B20"));
}

TEST_F(ClientList, TheCurrentClientIsTheSelectedClientRowAndNeverTheHeader)
{
    AddSample();
    // CurrentClientRow() may be called at any time. Without an open list it gives a row that is
    // not valid, and callers have to look at that flag first.
    EXPECT_FALSE(forms::CurrentClientRow().valid);  // no list open
    Trigger(QStringLiteral("mnufilled"));
    forms::frmList* list = List();
    ASSERT_NE(list, nullptr);
    list->vsfEmpList()->SetRow(3);
    const forms::ClientListRow client = forms::CurrentClientRow();
    EXPECT_TRUE(client.valid);
    EXPECT_EQ(client.row, 3);
    EXPECT_EQ(client.code, QStringLiteral("B20"));
    EXPECT_EQ(client.name, QStringLiteral("Ravi Kumar Rao"));
    EXPECT_EQ(client.status, QStringLiteral("Individual"));
    // The header can be selected by code. Its texts must not come back as a client, so the code is
    // empty as well as the row not valid.
    list->vsfEmpList()->SetRow(0);
    ASSERT_EQ(list->vsfEmpList()->Row(), 0);
    EXPECT_FALSE(forms::CurrentClientRow().valid);
    EXPECT_TRUE(forms::CurrentClientRow().code.isEmpty());
}

TEST_F(ClientList, PickOutsideClientModeSetsTheClientAndCloses)
{
    AddSample();
    Trigger(QStringLiteral("mnublank"));
    EXPECT_TRUE(shell::UnloadAllChildForms(w->MdiArea()));
    // Forgets the openings noted on the way here, so the check at the end speaks of the pick
    // alone.
    formsOpenings.clear();
    // The panel of the main window is another way to the list. Opened like this it has a blank
    // title, and a pick closes it without opening the forms window.
    w->StBar_PanelDblClick(1);
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->windowTitle(), QStringLiteral(" "));
    Pick(1);
    Settle();
    EXPECT_EQ(shell::CurrentClientCode, QStringLiteral("A10"));
    EXPECT_EQ(w->PanelText(1), QStringLiteral("Acme Ltd"));
    EXPECT_EQ(List(), nullptr);
    EXPECT_TRUE(formsOpenings.empty());
}

TEST_F(ClientList, ClientWithSavedFormsOpensTheSavedFormsWindow)
{
    AddSample();
    // The folder with the client's code is what marks a client with saved forms. It can be empty,
    // as here.
    QDir().mkpath(SaveFolder(QStringLiteral("A10")));
    for (const bool clientMode : {false, true}) {
        SCOPED_TRACE(clientMode);
        EXPECT_TRUE(shell::UnloadAllChildForms(w->MdiArea()));
        Settle();
        // The mode is set directly, after the windows of the round before have gone. Saved forms
        // come first in either mode, so both rounds expect the same.
        shell::ClientMode = clientMode;
        shell::DirectMode = false;
        w->SetPanelText(1, QStringLiteral("old"));
        shell::CurrentClientCode.clear();
        w->StBar_PanelDblClick(1);
        Pick(1);
        Settle();
        QWidget* saved = Open<QWidget>(QStringLiteral("frmsave"));
        ASSERT_NE(saved, nullptr);
        QWidget* frame3 = saved->findChild<QWidget*>(QStringLiteral("Frame3"));
        ASSERT_NE(frame3, nullptr);
        EXPECT_FALSE(frame3->isVisible());
        EXPECT_NE(List(), nullptr);
        // Opening the saved forms does not yet choose the client: the panel and the current code
        // keep the values given above, and the list stays open.
        EXPECT_EQ(w->PanelText(1), QStringLiteral("old"));
        EXPECT_TRUE(shell::CurrentClientCode.isEmpty());
        EXPECT_TRUE(formsOpenings.empty());
    }
}

TEST_F(ClientList, CodeThatIsNoFolderNameNeverReachesTheDataTree)
{
    AddClient(QStringLiteral(".."), QStringLiteral("Dots"), QString(), QString());
    // With SaveForm in place, the path SaveForm/.. names a folder that exists. A plain test for
    // the folder would thus take the client ".." for one with saved forms, so the code must be
    // checked as a folder name first.
    QDir().mkpath(shell::DataPath + QStringLiteral("/SaveForm"));  // SaveForm\.. exists
    Trigger(QStringLiteral("mnufilled"));
    Pick(1);
    Settle();
    EXPECT_FALSE(IsOpen(QStringLiteral("frmsave")));
    // The client is treated as one without saved forms and can still be picked.
    ASSERT_EQ(formsOpenings.size(), 1u);
    EXPECT_EQ(shell::CurrentClientCode, QStringLiteral(".."));
}

TEST_F(ClientList, ExitBackAndEsc)
{
    AddSample();
    // An answer of 0 means that no question is expected. Of the three ways out, only "back" asks,
    // and No keeps the list open.
    const struct {
        const char* how;
        int answer;
        bool closes;
    } cases[] = {{"exit", 0, true}, {"back", platform::vbNo, false}, {"back", platform::vbYes, true},
                 {"esc", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.how) + std::to_string(c.answer));
        // The round answered with No leaves its list open, so each round starts by closing what is
        // there.
        EXPECT_TRUE(shell::UnloadAllChildForms(w->MdiArea()));
        Settle();
        Trigger(QStringLiteral("mnufilled"));
        forms::frmList* list = List();
        ASSERT_NE(list, nullptr);
        dialogs.boxes.clear();
        // The answer has to be ready before the click, because the question is put and answered
        // while the click is handled.
        if (c.answer) dialogs.answers.push_back(c.answer);
        const QString how = QString::fromLatin1(c.how);
        if (how == u"exit") QTest::mouseClick(list->cmd1(), Qt::LeftButton);
        if (how == u"back") QTest::mouseClick(list->Command1(), Qt::LeftButton);
        if (how == u"esc") QTest::keyClick(list->vsfEmpList(), Qt::Key_Escape);
        Settle();
        EXPECT_EQ(List() == nullptr, c.closes);
        if (how == u"back") {
            ASSERT_EQ(dialogs.boxes.size(), 1u);
            EXPECT_EQ(dialogs.boxes[0].prompt, QStringLiteral("Wish to Quit?"));
            EXPECT_EQ(dialogs.boxes[0].buttons(), platform::vbYesNo);
            EXPECT_EQ(dialogs.boxes[0].icon(), 0);
        } else {
            EXPECT_TRUE(dialogs.boxes.empty());
        }
    }
}

// The status names come from one look-up of listfill; each matches the row
// that the server would find for the client's trimmed status code.
TEST_F(ClientList, StatusNamesMatchAsTheServerComparesCodes)
{
    // The codes are chosen to differ from the clients' in case, accent or blanks. A comparison of
    // the program's own that was stricter or looser than the server's would give other names.
    AddStatus(QStringLiteral("x1"), QStringLiteral("Lower"));
    // The literal is split after the second byte, since a hex escape takes in the digits that
    // follow and the 2 would become part of it.
    AddStatus(QString::fromUtf8("\xc3\x9c" "2"), QStringLiteral("Umlaut"));
    AddStatus(QStringLiteral("03"), QStringLiteral("Firm"));
    // Code 04 exists in the same table under another type, so a look-up that forgot the type would
    // show this name.
    shell::ObjConnection().execute(QStringLiteral("insert into listfill (cType, cCode, cName) values ('Other', '04', 'Not a status')"));
    const char* const statuses[] = {"X1", " x1  ", "u2", "\xc3\xbc" "2", "03", "04", "x1x", ""};
    int n = 0;
    for (const char* s : statuses) {
        AddClient(QStringLiteral("S%1").arg(n), QStringLiteral("Name%1").arg(n), QString(), QString(), QString::fromUtf8(s));
        ++n;
    }
    Trigger(QStringLiteral("mnufilled"));
    forms::frmList* list = List();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->vsfEmpList()->Rows(), 1 + n);
    int named = 0;
    for (int row = 1; row <= n; ++row) {
        const QString code = list->vsfEmpList()->TextMatrix(row, 0);
        const QString status = Scalar(QStringLiteral("select cStatus from listemp where cCodeNo='%1'").arg(code));
        // The server is asked for each client separately and its answer is the expected name. The
        // test therefore holds for whatever rules the column compares by.
        auto one = shell::ObjConnection().execute(QStringLiteral("select cName from listfill where cType='Status' and cCode=?"),
                                           {status.trimmed()});
        const QString expected = one.eof() ? QString() : one.field(0).text();
        EXPECT_EQ(list->vsfEmpList()->TextMatrix(row, 2), expected) << "[" << status.toStdString() << "]";
        named += !expected.isEmpty();
    }
    // Of the eight codes, the first five find a name, while 04, x1x and the empty one do not. The
    // fixed number keeps the test from passing when both sides are empty throughout.
    EXPECT_EQ(named, 5);
}

// With the server away the list says so as the other windows do, once, and
// never passes for a practice without clients; back again, every client shows.
TEST_F(ClientList, WithTheServerAwayItSaysSoInsteadOfAnEmptyList)
{
    AddSample();
    const QString port = TestServer::ClosedPort();
    const QString working = shell::ServerPort;
    shell::ServerPort = port;
    // The failed open leaves the shared connection unusable, which is the state that the list has
    // to cope with. Boxes from this step are cleared before the list opens.
    EXPECT_THROW(shell::ObjConnection().open(shell::BuildConnectionString(database)), platform::db::DbError);
    dialogs.boxes.clear();
    Trigger(QStringLiteral("mnufilled"));
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->vsfEmpList()->Rows(), 1);
    // The list reads more than one table, yet the user gets a single message.
    ASSERT_EQ(dialogs.boxes.size(), 1u) << dialogs.prompts().join("\n---\n").toStdString();
    const QString text = dialogs.boxes[0].prompt;
    EXPECT_TRUE(text.contains("(port " + port + ") cannot be reached")) << text.toStdString();
    EXPECT_FALSE(text.contains("[ma-")) << text.toStdString();
    Settle();

    // The connection string is built from this setting, so the port goes back before the
    // connection is opened again.
    shell::ServerPort = working;
    shell::ObjConnection().open(shell::BuildConnectionString(database));
    // Clearing an empty box changes nothing and starts no search, so a letter goes in first. The
    // search for the empty text then brings the header and the four clients, 5 rows, and no second
    // message.
    List()->txtEmpCode()->setText(QStringLiteral("A"));
    List()->txtEmpCode()->clear();
    EXPECT_EQ(List()->vsfEmpList()->Rows(), 5);
    EXPECT_EQ(dialogs.boxes.size(), 1u);
}
