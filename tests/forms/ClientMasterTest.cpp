/*
 * Opens the client master on a test database, works its boxes, lists and buttons, and compares
 * three things afterwards: what the window shows, which message boxes came up and what listemp
 * holds. Rows a test needs are stored before the master opens, or followed by ReloadList. Answers
 * to a question are queued in dialogs.answers before the step that asks it, and dialogs.boxes is
 * cleared wherever an earlier box would upset the next count. Row counts rely on listemp being
 * empty when a test begins.
 */
#include "ClientMasterFixture.h"

#include "platform/ui/Colors.h"

#include <QComboBox>
#include <QLabel>
#include <QMap>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

TEST_F(ClientMasterWindow, FillsTheWindowAndConnects)
{
    // Has to come before OpenMaster: the count further down proves that opening the window brings
    // the table back, with no rows in it.
    shell::ObjConnection().execute(QStringLiteral("drop table listfill"));
    forms::FrmClientApp* app = OpenMaster();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->windowTitle(), QStringLiteral("Client Master"));
    ClientMaster* m = app->ClientMaster1();
    EXPECT_EQ(m->objectName(), QStringLiteral("ClientMaster1"));
    EXPECT_TRUE(m->IsConnected());
    EXPECT_EQ(m->DataPath(), shell::DataPath);
    EXPECT_EQ(m->geometry(), app->contentsRect());
    app->resize(app->width() - 50, app->height() - 40);
    // Checked again after a resize, because a control sized only once, at opening, would pass the
    // comparison above and still not follow its window.
    EXPECT_EQ(m->geometry(), QRect(QPoint(0, 0), app->contentsRect().size()));
    EXPECT_EQ(m->BackColor(), platform::ToOle(app->palette().color(QPalette::Window)));
    // The missing table was made again.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from listfill")), QStringLiteral("0"));
    // Making a missing table again is silent; the user is not told about it.
    EXPECT_TRUE(dialogs.boxes.empty());
}

// Every access key of the window belongs to one control: Alt+S is Save and
// Alt+N is New, not a label's box that shares the letter, and none is also
// a menu of the main window (Alt+M opens Master, whatever has the focus).
TEST_F(ClientMasterWindow, EachAccessKeyIsItsOwn)
{
    forms::FrmClientApp* app = OpenMaster();
    ASSERT_NE(app, nullptr);
    ClientMaster* m = app->ClientMaster1();
    QMap<QChar, QStringList> owners;
    // The letter after the first ampersand, in upper case so that "&s" and "&S" clash: "&Save"
    // gives S. Text without an ampersand, or with one at its very end, gives a null QChar, which
    // the loops leave out.
    auto keyOf = [](const QString& text) {
        const qsizetype at = text.indexOf(u'&');
        return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toUpper() : QChar();
    };
    for (QLabel* l : m->findChildren<QLabel*>())
        if (!keyOf(l->text()).isNull()) owners[keyOf(l->text())] << l->text();
    for (QPushButton* b : m->findChildren<QPushButton*>())
        if (!keyOf(b->text()).isNull()) owners[keyOf(b->text())] << b->text();
    for (QAction* menu : w->SmartMenu()->actions())
        if (!keyOf(menu->text()).isNull()) owners[keyOf(menu->text())] << QStringLiteral("menu ") + menu->text();
    // Guards the loop below: had the menu not been read, a letter shared with it would have one
    // owner less and pass unnoticed.
    ASSERT_TRUE(owners.contains(u'M')) << "the main menu's keys were not seen";
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1) << "Alt+" << QString(it.key()).toStdString() << ": "
                                        << it.value().join(", ").toStdString();
}

TEST_F(ClientMasterWindow, ClientSavedHereIsListedDecodedByTheClientList)
{
    // Gives code 03 a name: the status box finds the entry by its code, and the client list later
    // shows the name Firm in its place.
    AddStatus(QStringLiteral("03"), QStringLiteral("Firm"));
    forms::FrmClientApp* app = OpenMaster();
    ASSERT_NE(app, nullptr);
    ClientMaster* m = app->ClientMaster1();
    Type(m, "cCodeNo", QStringLiteral("F1"));
    // A letter outside ASCII here and an apostrophe in the last name are on purpose: both must
    // survive encoding, the SQL statement and the way back.
    Type(m, "cName", QStringLiteral("J\u00F6rg"));
    Type(m, "clastname", QStringLiteral("D'Souza"));
    Type(m, "cPAN", QStringLiteral("AAAPL1234C"));
    Type(m, "cCity", QStringLiteral("Goa"));
    Type(m, "cSex", QStringLiteral("M"));
    m->StatusBox()->setCurrentIndex(m->StatusBox()->findData(QStringLiteral("03")));
    QTest::mouseClick(m->findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
    EXPECT_TRUE(dialogs.boxes.empty());
    // Stored encoded, plain columns plain, empty values empty.
    auto rs = shell::ObjConnection().execute(QStringLiteral("select cName, cPAN, cSex, cStatus, cmidname from listemp"));
    ASSERT_FALSE(rs.eof());
    // The typed name ends in g, so a last byte of 'a' shows that the column does not hold the
    // plain text.
    EXPECT_TRUE(rs.field(0).value().toByteArray().endsWith('a'));
    EXPECT_FALSE(rs.field(1).value().toByteArray().contains("AAAPL"));
    EXPECT_EQ(rs.field(2).text(), QStringLiteral("M"));
    EXPECT_EQ(rs.field(3).text(), QStringLiteral("03"));
    // The middle name was never typed. An empty value stays empty in the table and is not encoded
    // into something.
    EXPECT_EQ(rs.field(4).value().toByteArray(), QByteArray());
    // First and last name are joined by a single blank; the empty middle name leaves no second
    // one.
    EXPECT_EQ(m->ClientGrid()->TextMatrix(1, 1), QStringLiteral("J\u00F6rg D'Souza"));

    // Edit: the same row is updated.
    Type(m, "cmidname", QStringLiteral("K"));
    // The client saved a moment ago is still the one being edited, so this save updates its row:
    // the count stays 1 although New was never pressed.
    EXPECT_TRUE(m->SaveClient());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from listemp")), QStringLiteral("1"));

    // The master goes first, so what the client list shows next has come through the stored row
    // and not from the boxes.
    EXPECT_TRUE(shell::UnloadAllChildForms(w->MdiArea()));
    Settle();
    Trigger(QStringLiteral("mnufilled"));
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(Column(0), QStringList{"F1"});
    EXPECT_EQ(Column(1), QStringList{QStringLiteral("J\u00F6rg K D'Souza")});
    EXPECT_EQ(Column(2), QStringList{"Firm"});
    EXPECT_EQ(Column(4), QStringList{"AAAPL1234C"});
    // The search text is the beginning of the full name and ends in an apostrophe, which must be
    // matched as a letter and not end a quoted SQL value.
    List()->txtEmpName()->setText(QStringLiteral("J\u00F6rg K D'"));
    EXPECT_EQ(Column(0), QStringList{"F1"});
}

TEST_F(ClientMasterWindow, LoadsAndDeletesAClient)
{
    // No status is stored for 07 in this test, so the box has no name to show and is expected to
    // give the code itself.
    AddClient(QStringLiteral("L1"), QStringLiteral("Lata"), QString(), QStringLiteral("Iyer"), QStringLiteral("07"),
              {QStringLiteral("cEmail"), QStringLiteral("lata@example.in")});
    forms::FrmClientApp* app = OpenMaster();
    ASSERT_NE(app, nullptr);
    ClientMaster* m = app->ClientMaster1();
    // One heading row and one client; after the delete only the heading is left, hence 1 further
    // down.
    ASSERT_EQ(m->ClientGrid()->Rows(), 2);
    // Choosing a row in the grid is enough to load that client into the boxes; no other call is
    // needed.
    m->ClientGrid()->SetRow(1);
    EXPECT_EQ(m->FieldBox(QStringLiteral("cName"))->text(), QStringLiteral("Lata"));
    EXPECT_EQ(m->FieldBox(QStringLiteral("cEmail"))->text(), QStringLiteral("lata@example.in"));
    EXPECT_EQ(m->StatusBox()->currentText(), QStringLiteral("07"));
    // The code identifies the stored row, so it cannot be edited once the client is loaded.
    EXPECT_TRUE(m->FieldBox(QStringLiteral("cCodeNo"))->isReadOnly());

    // No comes first, to show that a declined delete returns false and leaves the row. The same
    // client is then still loaded for the Yes that follows.
    dialogs.answers.push_back(platform::vbNo);
    EXPECT_FALSE(m->DeleteClient());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from listemp")), QStringLiteral("1"));
    dialogs.answers.push_back(platform::vbYes);
    EXPECT_TRUE(m->DeleteClient());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from listemp")), QStringLiteral("0"));
    EXPECT_EQ(m->ClientGrid()->Rows(), 1);
}

TEST_F(ClientMasterWindow, RefusesCodesThatCannotNameAFolder)
{
    forms::FrmClientApp* app = OpenMaster();
    ASSERT_NE(app, nullptr);
    ClientMaster* m = app->ClientMaster1();
    // Only what cannot be one folder name inside the data folder is refused, and
    // the message says what that is.
    for (const char* code : {"", "a/b", "..", ".", "a\\b", "../x", "a\tb", "x\x01y", "a\nb"}) {
        SCOPED_TRACE(code);
        dialogs.boxes.clear();
        Type(m, "cCodeNo", QString::fromLatin1(code));
        // A valid name, so that the code is the only possible reason for the refusal.
        Type(m, "cName", QStringLiteral("Name"));
        EXPECT_FALSE(m->SaveClient());
        // One box per try: a refused code must not bring up a second complaint.
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].prompt,
                  "Please enter a client code that can be a folder name: it must not be empty, \".\" or \"..\", nor "
                  "hold \\, / or control characters.");
    }
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from listemp")), QStringLiteral("0"));
    int saved = 0;
    // These hold characters with a meaning in SQL, such as the quote, % and _, but all can stand
    // in one folder name. They must be saved without a message and without breaking the statement.
    for (const char* code : {"C'02%_", "A,B", "x'y", "R&D (2026)"}) {
        SCOPED_TRACE(code);
        dialogs.boxes.clear();
        Type(m, "cCodeNo", QString::fromLatin1(code));
        Type(m, "cName", QStringLiteral("Name"));
        EXPECT_TRUE(m->SaveClient());
        EXPECT_TRUE(dialogs.boxes.empty());
        // Counts up with each code from 1 to 4, so a save that wrote over an earlier client would
        // show at once.
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from listemp")), QString::number(++saved));
        // Without this the next code would be typed into the client just saved, which is an edit
        // and not a new client.
        m->NewClient();
    }
    shell::ObjConnection().execute(QStringLiteral("delete from listemp"));
    dialogs.boxes.clear();
    // The code is valid this time, so the empty name alone must cause the refusal.
    Type(m, "cCodeNo", QStringLiteral("N1"));
    Type(m, "cName", QString());
    EXPECT_FALSE(m->SaveClient());
    EXPECT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from listemp")), QStringLiteral("0"));
}

TEST_F(ClientMasterWindow, CloseRequestClosesTheWindow)
{
    forms::FrmClientApp* app = OpenMaster();
    ASSERT_NE(app, nullptr);
    QTest::mouseClick(app->ClientMaster1()->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
    // The result is looked at only after settling, since the window need not be gone at the moment
    // the click returns.
    Settle();
    EXPECT_FALSE(IsOpen(QStringLiteral("FrmClientApp")));
}

TEST_F(ClientMasterWindow, AFailedConnectionIsShown)
{
    // Set before the window opens, because the master connects while it is being opened.
    shell::DatabaseName = QStringLiteral("no_such_database_here");
    forms::FrmClientApp* app = OpenMaster();
    // A failed connection does not keep the window from opening: the user gets the master,
    // unconnected, and one critical message.
    ASSERT_NE(app, nullptr);
    EXPECT_FALSE(app->ClientMaster1()->IsConnected());
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].icon(), platform::vbCritical);
}

// New with a code that is taken never replaces that client: it is refused by
// name, whatever the case or blanks of the code; the client picked from the
// list is still saved over.
TEST_F(ClientMasterWindow, ANewClientWithATakenCodeIsRefusedAndWritesNothing)
{
    // Many fields are filled so that the byte comparison, and the check after the edit, can notice
    // a column that was lost or blanked.
    AddClient(QStringLiteral("C001"), QStringLiteral("Asha"), QStringLiteral("K"), QStringLiteral("Rao"),
              QStringLiteral("01"),
              {QStringLiteral("cPAN"), QStringLiteral("ABCDE1234F"), QStringLiteral("cHouseNo"), QStringLiteral("12"),
               QStringLiteral("cStreet"), QStringLiteral("MG Road"), QStringLiteral("cCity"), QStringLiteral("Pune"),
               QStringLiteral("cPin"), QStringLiteral("411001")});
    const QList<QByteArray> before = RowBytes(QStringLiteral("C001"));
    ASSERT_FALSE(before.isEmpty());
    forms::FrmClientApp* app = OpenMaster();
    ASSERT_NE(app, nullptr);
    ClientMaster* m = app->ClientMaster1();
    // Exact, in lower case and with blanks around it: all three must be recognised as C001, and
    // the message quotes the stored spelling, not the typed one.
    for (const char* code : {"C001", "c001", " C001 "}) {
        SCOPED_TRACE(code);
        // the refused client is dropped for the next try
        if (m->HasChanges()) dialogs.answers.push_back(platform::vbNo);
        // On the second and third pass the refused client is still in the boxes, so New asks and
        // takes the queued No. The boxes are cleared right after, to keep that question out of the
        // count.
        Click(m, "cmdNew");
        dialogs.boxes.clear();
        Keys(m, "cCodeNo", QString::fromLatin1(code));
        Keys(m, "cName", QStringLiteral("Duplicate"));
        Click(m, "cmdSave");
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].prompt,
                  "The client code \"C001\" already belongs to Asha K Rao. The new client has not been saved: please "
                  "enter another code, or pick that client from the list to change it.");
        EXPECT_EQ(dialogs.boxes[0].icon(), platform::vbExclamation);
        // Compared byte for byte, since a row count of 1 would also be met by a client that had
        // been overwritten.
        EXPECT_EQ(RowBytes(QStringLiteral("C001")), before);
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from listemp")), QStringLiteral("1"));
        EXPECT_EQ(m->StatusLine(), QString());
        // what was typed stays, for another code
        EXPECT_EQ(m->FieldBox(QStringLiteral("cName"))->text(), QStringLiteral("Duplicate"));
        EXPECT_TRUE(m->FieldBox(QStringLiteral("cCodeNo"))->hasFocus());
    }

    // Another code makes a second client.
    dialogs.boxes.clear();
    // Typed over the refused code without pressing New: the name Duplicate is still in its box and
    // is saved along with the new code.
    Keys(m, "cCodeNo", QStringLiteral("C002"));
    Click(m, "cmdSave");
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(Decoded(QStringLiteral("C002"), QStringLiteral("cName")), QStringLiteral("Duplicate"));
    EXPECT_EQ(RowBytes(QStringLiteral("C001")), before);
    EXPECT_EQ(m->StatusLine(), QStringLiteral("Client C002 saved."));

    // Picked from the list, C001 is edited in place and keeps what was not changed.
    PickInMaster(m, QStringLiteral("C001"));
    // The line about C002 must go when another client is picked, or it would seem to speak of
    // C001.
    EXPECT_EQ(m->StatusLine(), QString());
    EXPECT_EQ(m->FieldBox(QStringLiteral("cCity"))->text(), QStringLiteral("Pune"));
    Keys(m, "cCity", QStringLiteral("Mumbai"));
    Click(m, "cmdSave");
    EXPECT_TRUE(dialogs.boxes.empty());
    // C001 and C002: the edit has changed a row and added none.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from listemp")), QStringLiteral("2"));
    EXPECT_EQ(Decoded(QStringLiteral("C001"), QStringLiteral("cCity")), QStringLiteral("Mumbai"));
    EXPECT_EQ(Decoded(QStringLiteral("C001"), QStringLiteral("cName")), QStringLiteral("Asha"));
    EXPECT_EQ(Decoded(QStringLiteral("C001"), QStringLiteral("cPAN")), QStringLiteral("ABCDE1234F"));
    EXPECT_EQ(Decoded(QStringLiteral("C001"), QStringLiteral("cStreet")), QStringLiteral("MG Road"));
    EXPECT_EQ(m->StatusLine(), QStringLiteral("Client C001 saved."));
}

// Residential Status offers the three texts the forms give and stores the
// code the forms read; a stored value is shown as the forms will read it.
TEST_F(ClientMasterWindow, ResidentialStatusIsStoredAsTheCodeTheFormsRead)
{
    forms::FrmClientApp* app = OpenMaster();
    ASSERT_NE(app, nullptr);
    ClientMaster* m = app->ClientMaster1();
    QComboBox* resi = m->ListBox(QStringLiteral("cResiStatus"));
    ASSERT_NE(resi, nullptr);
    EXPECT_EQ(resi->objectName(), QStringLiteral("cboResiStatus"));
    EXPECT_FALSE(resi->isEditable());
    QStringList items;
    for (int i = 0; i < resi->count(); ++i) items << resi->itemText(i);
    EXPECT_EQ(items, (QStringList{"Resident", "Non Resident", "Resident But not Ordinarily Resident"}));
    // A column shown as a list has no line edit, so FieldBox gives null and the control has to be
    // fetched through ListBox.
    EXPECT_EQ(m->FieldBox(QStringLiteral("cResiStatus")), nullptr);

    const struct {
        const char* code;
        // How often Down is pressed from the first item, which New selects: 2 presses reach the
        // third text, stored as 03.
        int downs;
        const char* text;
        const char* stored;
    } chosen[] = {{"R1", 0, "Resident", "01"}, {"R2", 1, "Non Resident", "02"},
                  {"R3", 2, "Resident But not Ordinarily Resident", "03"}};
    for (const auto& c : chosen) {
        SCOPED_TRACE(c.code);
        Click(m, "cmdNew");
        // Each pass leaves its own choice behind, so from the second save on this shows that New
        // goes back to the first item.
        EXPECT_EQ(resi->currentText(), QStringLiteral("Resident"));
        Keys(m, "cCodeNo", QString::fromLatin1(c.code));
        Keys(m, "cName", QStringLiteral("Name"));
        resi->setFocus();
        for (int i = 0; i < c.downs; ++i) QTest::keyClick(resi, Qt::Key_Down);
        EXPECT_EQ(resi->currentText(), QString::fromLatin1(c.text));
        Click(m, "cmdSave");
        EXPECT_TRUE(dialogs.boxes.empty());
        EXPECT_EQ(Scalar(QStringLiteral("select cResiStatus from listemp where cCodeNo='%1'").arg(c.code)),
                  QString::fromLatin1(c.stored));
    }
    // Read back into the list the same way, and as the forms read what another
    // program (or an earlier version) stored.
    shell::ObjConnection().execute(QStringLiteral("insert into listemp (cCodeNo, cResiStatus) values ('T1', 'Non Resident'), "
                                                  "('T2', NULL), ('T3', '3'), ('T4', '02')"));
    // The rows were inserted past the master, so its list has to be read again before they can be
    // picked.
    m->ReloadList();
    // Only an exact code counts. T1 holds the text instead of the code, T2 holds NULL and T3 has 3
    // without its zero, so all of them show Resident, while 02 in T4 shows Non Resident.
    const std::vector<std::pair<QString, QString>> shown = {
        {"R1", "Resident"}, {"R2", "Non Resident"}, {"R3", "Resident But not Ordinarily Resident"},
        {"T1", "Resident"}, {"T2", "Resident"},     {"T3", "Resident"},
        {"T4", "Non Resident"}};
    for (const auto& [code, text] : shown) {
        SCOPED_TRACE(code.toStdString());
        PickInMaster(m, code);
        EXPECT_EQ(resi->currentText(), text);
    }
}

// Sex and Marital Status are lists of the usual values that still take any
// typed one, stored as shown.
TEST_F(ClientMasterWindow, SexAndMaritalStatusOfferTheUsualValuesAndTakeATypedOne)
{
    forms::FrmClientApp* app = OpenMaster();
    ASSERT_NE(app, nullptr);
    ClientMaster* m = app->ClientMaster1();
    QComboBox* sex = m->ListBox(QStringLiteral("cSex"));
    QComboBox* marital = m->ListBox(QStringLiteral("cMaritalStat"));
    ASSERT_NE(sex, nullptr);
    ASSERT_NE(marital, nullptr);
    EXPECT_TRUE(sex->isEditable());
    EXPECT_TRUE(marital->isEditable());
    auto items = [](QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    };
    EXPECT_EQ(items(sex), (QStringList{"Male", "Female", "Transgender"}));
    EXPECT_EQ(items(marital), (QStringList{"Married", "Unmarried", "Widowed", "Divorced"}));
    EXPECT_EQ(sex->currentText(), QString());  // a new client has none

    // S1 mixes a usual value with a pick from the list, S2 types two values the lists do not have,
    // and S3 leaves the sex empty and picks item 3, Divorced.
    const struct {
        const char* code;
        const char* sexTyped;
        int maritalItem;  // -1: typed
        const char* maritalTyped;
        const char* sexStored;
        const char* maritalStored;
    } cases[] = {{"S1", "Female", 0, "", "Female", "Married"},
                 {"S2", "F", -1, "Separated", "F", "Separated"},
                 {"S3", "", 3, "", "", "Divorced"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Click(m, "cmdNew");
        EXPECT_EQ(sex->currentText(), QString());
        EXPECT_EQ(marital->currentText(), QString());
        Keys(m, "cCodeNo", QString::fromLatin1(c.code));
        Keys(m, "cName", QStringLiteral("Name"));
        // a typed value is kept as typed, not completed to an item ("F" stays "F")
        Keys(m, "cSex", QString::fromLatin1(c.sexTyped));
        // Goes by position in the list checked above, so a change in the order of the items
        // changes what is stored: 0 is Married, 3 is Divorced.
        if (c.maritalItem >= 0) marital->setCurrentIndex(c.maritalItem);
        else Keys(m, "cMaritalStat", QString::fromLatin1(c.maritalTyped));
        Click(m, "cmdSave");
        EXPECT_TRUE(dialogs.boxes.empty());
        EXPECT_EQ(Scalar(QStringLiteral("select cSex from listemp where cCodeNo='%1'").arg(c.code)),
                  QString::fromLatin1(c.sexStored));
        EXPECT_EQ(Scalar(QStringLiteral("select cMaritalStat from listemp where cCodeNo='%1'").arg(c.code)),
                  QString::fromLatin1(c.maritalStored));
    }
    // Runs after all the saves, so each pick has to replace the values of the client before it:
    // after S2 with F, S3 must show an empty sex again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        PickInMaster(m, QString::fromLatin1(c.code));
        EXPECT_EQ(sex->currentText(), QString::fromLatin1(c.sexStored));
        EXPECT_EQ(marital->currentText(), QString::fromLatin1(c.maritalStored));
    }
}

// New puts the focus into Client Code and scrolls it into view from wherever
// the page was; a refused save shows the box it is about.
TEST_F(ClientMasterWindow, NewScrollsTheCodeBoxIntoView)
{
    forms::FrmClientApp* app = OpenMaster();
    ASSERT_NE(app, nullptr);
    ClientMaster* m = app->ClientMaster1();
    QScrollArea* area = m->FieldArea();
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    // Had the whole page fitted, both boxes would be in view from the start and nothing would have
    // to scroll.
    ASSERT_GT(bar->maximum(), 0) << "the page must need scrolling for this test";
    // The box is mapped into the coordinates of the viewport and must lie inside it entirely; one
    // cut off at the edge counts as out of view.
    auto inView = [&](QWidget* box) {
        const QRect r(box->mapTo(area->viewport(), QPoint(0, 0)), box->size());
        return area->viewport()->rect().contains(r);
    };
    QLineEdit* code = m->FieldBox(QStringLiteral("cCodeNo"));
    QLineEdit* name = m->FieldBox(QStringLiteral("cName"));
    // The far end of the page, where the code box is hidden; the ASSERT after it makes sure that
    // New really has something to scroll.
    bar->setValue(bar->maximum());
    ASSERT_FALSE(inView(code));
    Click(m, "cmdNew");
    EXPECT_TRUE(code->hasFocus());
    EXPECT_TRUE(inView(code));

    // With a code filled in, the empty name is the only thing left to refuse, so the name box is
    // the one that must be shown.
    Keys(m, "cCodeNo", QStringLiteral("N1"));
    bar->setValue(bar->maximum());
    ASSERT_FALSE(inView(name));
    Click(m, "cmdSave");
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, QStringLiteral("Please enter the client's name."));
    EXPECT_TRUE(name->hasFocus());
    EXPECT_TRUE(inView(name));
}

// The delete question names the client it deletes: the stored one, not what
// the boxes were changed to.
TEST_F(ClientMasterWindow, TheDeleteQuestionNamesTheClient)
{
    AddClient(QStringLiteral("L1"), QStringLiteral("Lata"), QString(), QStringLiteral("Iyer"));
    // Stands by to show that only the chosen client is deleted: after the Yes, group_concat gives
    // L2 alone.
    AddClient(QStringLiteral("L2"), QStringLiteral("Mohan"), QString(), QString());
    forms::FrmClientApp* app = OpenMaster();
    ASSERT_NE(app, nullptr);
    ClientMaster* m = app->ClientMaster1();
    PickInMaster(m, QStringLiteral("L1"));
    // Not saved, so the box says Changed while the row still says Lata; the question has to give
    // the name in the row.
    Keys(m, "cName", QStringLiteral("Changed"));
    dialogs.answers.push_back(platform::vbNo);
    Click(m, "cmdDelete");
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, QStringLiteral("Are you sure you want to delete the client L1 (Lata Iyer)?"));
    EXPECT_EQ(dialogs.boxes[0].buttons(), platform::vbYesNo);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from listemp")), QStringLiteral("2"));

    // The same delete again, now with Yes. The unsaved name brings up no save question, so one box
    // is all that is expected.
    dialogs.boxes.clear();
    dialogs.answers.push_back(platform::vbYes);
    Click(m, "cmdDelete");
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(Scalar(QStringLiteral("select group_concat(cCodeNo) from listemp")), QStringLiteral("L2"));
    EXPECT_EQ(m->StatusLine(), QStringLiteral("Client L1 deleted."));

    // A code that names no stored client is not asked about.
    dialogs.boxes.clear();
    // Once its client is deleted the master no longer holds a stored one, so a code can be typed
    // again.
    Keys(m, "cCodeNo", QStringLiteral("ZZ"));
    Click(m, "cmdDelete");
    // The one box is a plain message. No answer is queued for it, and L2 stays stored.
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, QStringLiteral("There is no stored client with the code \"ZZ\"."));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from listemp")), QStringLiteral("1"));
}

// The status line keeps its room while empty: a save's line appearing, or New
// clearing it, never moves the buttons from under the pointer.
TEST_F(ClientMasterWindow, TheButtonsStayPutWhileTheStatusLineComesAndGoes)
{
    forms::FrmClientApp* app = OpenMaster();
    ASSERT_NE(app, nullptr);
    ClientMaster* m = app->ClientMaster1();
    auto* save = m->findChild<QPushButton*>(QStringLiteral("cmdSave"));
    ASSERT_NE(save, nullptr);
    // Settles before measuring, so that a layout change still on its way is included. The position
    // is taken relative to the master, so a move of the window itself does not count.
    auto where = [&] {
        Settle();
        return save->mapTo(m, QPoint(0, 0));
    };
    // Measured while the status line is still empty; both later positions are compared with this
    // one.
    const QPoint empty = where();
    Keys(m, "cCodeNo", QStringLiteral("S1"));
    Keys(m, "cName", QStringLiteral("Sunil"));
    Click(m, "cmdSave");
    // ASSERT, because without a text in the line the comparison after it would prove nothing; the
    // same goes for the empty line after New.
    ASSERT_EQ(m->StatusLine(), QStringLiteral("Client S1 saved."));
    EXPECT_EQ(where(), empty);
    Click(m, "cmdNew");
    ASSERT_EQ(m->StatusLine(), QString());
    EXPECT_EQ(where(), empty);
}
