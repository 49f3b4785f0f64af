/*
 * Drives the reminder pad against a live database: a note is a row of TblYavPAD, found by client
 * code and program name and holding RTF. The tests open pads through the fixture, work them by
 * toolbar commands, mouse events or the text box, and then look at the stored row, the stored
 * place and the pictures shown. The two kinds of state are saved at different moments: the note
 * when Save is pressed, the place (left, top, width and height in twips, one setting per client)
 * when the pad closes. FakeDialogs answers file dialogs and collects message boxes. A closed pad
 * is deleted through a posted event, which the tests have to deliver themselves.
 */
#include "platform/os/Locations.h"
#include "platform/os/Settings.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/Rtf.h"
#include "platform/ui/Colors.h"
#include "reminders/FrmYavPAD.h"
#include "shell/Globals.h"
#include "shell/MDIMain.h"
#include "startup/StartupSteps.h"
#include "support/FakeDialogs.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextList>
#include <gtest/gtest.h>

using platform::richtext::RichTextBox;

// gtest finds PrintTo by argument-dependent lookup, so these have to stand in the namespace of the
// Qt types. The macros open that namespace when Qt was built with one and expand to nothing
// otherwise.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// A selection with mixed formatting reports an invalid QVariant; printing it as "(mixed)" keeps it
// apart from an empty string.
inline void PrintTo(const QVariant& v, std::ostream* os) { *os << (v.isValid() ? v.toString().toStdString() : "(mixed)"); }
QT_END_NAMESPACE

namespace {
// The pad's places are in twips while widgets and mouse events count pixels. The tests work with
// 15 twips to the pixel, so 30 pixels are 450 twips.
int px(int twips) { return platform::TwipsToPixelsX(twips); }
int tw(int pixels) { return platform::PixelsToTwipsX(pixels); }

// Equal texts, or where they part (texts of millions of letters are not printed).
testing::AssertionResult SameText(const QString& actual, const QString& expected)
{
    if (actual == expected) return testing::AssertionSuccess();
    // Ends at the first difference, or at the shorter length when one text begins with the other:
    // "abc" and "abd" part at 2, "ab" and "abc" also at 2. There mid() gives an empty string for
    // the text that has ended.
    qsizetype i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i]) ++i;
    return testing::AssertionFailure() << actual.size() << " characters where " << expected.size()
                                       << " were expected; they part at " << i << ": \""
                                       << actual.mid(i, 20).toStdString() << "\" for \""
                                       << expected.mid(i, 20).toStdString() << '"';
}
}  // namespace

class Pad : public DbTest {
protected:
    FakeDialogs dialogs;
    shell::MDIMain* main = nullptr;
    // A pad that closes deletes itself and its QPointer turns null, so TearDown can delete each
    // entry without freeing a pad twice.
    std::vector<QPointer<reminders::FrmYavPAD>> pads;

    void SetUp() override
    {
        // Has to come first: it provides the env and the connection used below. The table must
        // exist before a pad opens, and the program name set next becomes part of the key under
        // which notes are found.
        DbTest::SetUp();
        startup::EnsureReminderPadTable();
        platform::Locations::SetExeName(QStringLiteral("YavForm"));
        shell::DataPath = env->path(QStringLiteral("data/Yav Data"));
        QDir().mkpath(shell::DataPath);
        shell::SettingsFolder = env->path(QStringLiteral("settings"));
        main = &shell::MainWindow();
        // Fixed size and position, because a pad without a usable stored place is placed relative
        // to this window's frame.
        main->resize(1000, 700);
        main->move(0, 40);
        main->show();
    }
    void TearDown() override
    {
        // Pads go first, then the main window that is their parent, and the database last, when
        // nothing is left that could still use it.
        for (auto& p : pads) delete p.data();
        shell::ReleaseMainWindow();
        DbTest::TearDown();
    }
    reminders::FrmYavPAD* Open(const QString& client)
    {
        // OpenReminderPad takes no argument and reads the client from this global, so it must be
        // set before the call.
        shell::CurrentClientCode = client;
        reminders::FrmYavPAD* pad = reminders::OpenReminderPad();
        pads.emplace_back(pad);
        return pad;
    }
    // Closes a pad as its close switch does and lets it go.
    void Close(reminders::FrmYavPAD* pad)
    {
        pad->ImgClose_Click();
        // No event loop runs between the test's steps, so the posted delete is delivered by hand.
        // Afterwards the pointer the caller passed in is dangling and must not be used.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void AddNote(const QString& code, const QString& program, const QString& note)
    {
        // Without a column list the values follow the table's order: code, note, program. That
        // differs from the order of this method's parameters.
        shell::ObjConnection().execute(QStringLiteral("insert into TblYavPAD values(?,?,?)"), {code, note, program});
    }
    QByteArray Note(const QString& text)
    {
        // The text goes in unescaped, so a brace or backslash in it would be read as RTF.
        // Characters outside Latin-1 do not survive toLatin1().
        return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 %1\\par}").arg(text).toLatin1();
    }
    void Type(reminders::FrmYavPAD* pad, const QString& text)
    {
        // Replaces the whole note, and the new text goes in through the selection, as typing
        // would. An empty string empties the pad, which Save then treats as a request to delete
        // the note.
        pad->rtfText()->selectAll();
        pad->rtfText()->SetSelText(text);
    }
    QStringList TempFiles() { return QDir(env->tempFolder()).entryList(QDir::Files | QDir::Hidden); }
    QString Stored(const QString& code)
    {
        // The default "none" keeps a setting that was never stored apart from one stored as an
        // empty string.
        return platform::GetSetting(QStringLiteral("YavForm"), QStringLiteral("YRP"), code, QStringLiteral("none"));
    }
    void Store(const QString& code, const QString& place)
    {
        platform::SaveSetting(QStringLiteral("YavForm"), QStringLiteral("YRP"), code, place);
    }
};

TEST_F(Pad, FirstUseShowsTheWelcomeNoteThenOthersStartEmpty)
{
    reminders::FrmYavPAD* pad = Open(QStringLiteral("A1"));
    EXPECT_EQ(pad->objectName(), QStringLiteral("FrmYavPAD"));
    EXPECT_EQ(pad->windowTitle(), QStringLiteral("Yav PAD"));
    EXPECT_TRUE(pad->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(pad->isVisible());
    EXPECT_EQ(pad->parentWidget(), main);
    RichTextBox* box = pad->rtfText();
    EXPECT_EQ(box->Text(), QStringLiteral("Welcome to Reminder Pad\nYou use as a reminder program.\n"
                                          "You use to store Client information.\n\n"));
    QTextDocument* doc = box->document();
    QTextBlock heading = doc->firstBlock();
    // Masked, because the alignment value may hold other flags besides the horizontal one.
    EXPECT_EQ(heading.blockFormat().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    QTextCharFormat hf = heading.begin().fragment().charFormat();
    EXPECT_GE(hf.fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(hf.fontPointSize(), 14.0);
    EXPECT_EQ(hf.fontFamilies().toStringList().value(0), QStringLiteral("Times New Roman"));
    // The two paragraphs after the heading are the bulleted ones; each must belong to a list and
    // use the smaller, lighter font.
    for (QTextBlock b : {heading.next(), heading.next().next()}) {
        ASSERT_NE(b.textList(), nullptr) << b.text().toStdString();
        EXPECT_EQ(b.textList()->format().style(), QTextListFormat::ListDisc);
        EXPECT_DOUBLE_EQ(b.begin().fragment().charFormat().fontPointSize(), 12.0);
        EXPECT_LT(b.begin().fragment().charFormat().fontWeight(), QFont::Bold);
        // 100 twips of space before the paragraph, at 15 twips to the pixel, are about 6.67
        // pixels.
        EXPECT_DOUBLE_EQ(b.blockFormat().topMargin(), 100 / 15.0);
    }
    QTextBlock last = doc->lastBlock();
    EXPECT_EQ(last.blockFormat().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(last.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    EXPECT_TRUE(TempFiles().isEmpty()) << TempFiles().join(',').toStdString();
    QString artifacts = qEnvironmentVariable("YAV_TEST_ARTIFACTS");
    if (!artifacts.isEmpty() && QDir().mkpath(artifacts)) pad->grab().save(artifacts + "/reminder-pad.png");
    // The size list holds " 5" to " 72"; the caret's size (14) is selected.
    EXPECT_EQ(pad->cmbFontSize()->count(), 68);
    EXPECT_EQ(pad->cmbFontSize()->itemText(0), QStringLiteral(" 5"));
    EXPECT_EQ(pad->cmbFontSize()->currentText(), QStringLiteral(" 14"));
    EXPECT_GT(pad->cmbFontName()->count(), 0);

    // Once any note exists, a client without one gets an empty pad.
    AddNote(QStringLiteral("B2"), QStringLiteral("OtherProgram"), QString::fromLatin1(Note("x")));
    reminders::FrmYavPAD* other = Open(QStringLiteral("C3"));
    EXPECT_TRUE(other->rtfText()->Text().isEmpty());
}

TEST_F(Pad, SavingEmptyDeletesSavingAgainAddsAndNotesReadBackAsSaved)
{
    reminders::FrmYavPAD* pad = Open(QStringLiteral("A1"));
    pad->tbToolBar_ButtonClick(QStringLiteral("Save"));
    EXPECT_EQ(Scalar("select count(*) from TblYavPAD where cCodeNo='A1' and cPrjName='YavForm'"), "1");
    // Emptying the pad and saving removes the row instead of storing RTF without text. The next
    // Save must then insert a row again, from the same open pad.
    Type(pad, QString());
    pad->tbToolBar_ButtonClick(QStringLiteral("Save"));
    EXPECT_EQ(Scalar("select count(*) from TblYavPAD"), "0");

    pad->rtfText()->setPlainText(QStringLiteral("Call about the audit"));
    pad->rtfText()->selectAll();
    // The text took the heading's format (bold): Bold takes it off, then on again.
    pad->tbToolBar_ButtonClick(QStringLiteral("Bold"));
    EXPECT_EQ(pad->rtfText()->SelBold(), QVariant(false));
    pad->tbToolBar_ButtonClick(QStringLiteral("Bold"));
    ASSERT_EQ(pad->rtfText()->SelBold(), QVariant(true));
    pad->tbToolBar_ButtonClick(QStringLiteral("Save"));
    EXPECT_EQ(Scalar("select count(*) from TblYavPAD"), "1");
    EXPECT_TRUE(Scalar("select vNote from TblYavPAD").startsWith("{\\rtf1")) << Scalar("select vNote from TblYavPAD").toStdString();
    EXPECT_TRUE(TempFiles().isEmpty());
    // Closed before reopening, so what the second pad shows can only have come from the table.
    Close(pad);

    reminders::FrmYavPAD* again = Open(QStringLiteral("A1"));
    EXPECT_EQ(again->rtfText()->Text(), QStringLiteral("Call about the audit"));
    again->rtfText()->selectAll();
    EXPECT_EQ(again->rtfText()->SelBold(), QVariant(true));
    // Closing does not save.
    Type(again, QStringLiteral("changed"));
    Close(again);
    EXPECT_EQ(Open(QStringLiteral("A1"))->rtfText()->Text(), QStringLiteral("Call about the audit"));
}

TEST_F(Pad, TwoProgramsKeepSeparateNotesForOneClient)
{
    // Names with quotes travel as bound values.
    const QString code = QStringLiteral("O'B1");
    // Program name and client code both contain a quote, which would end the string early if
    // either were pasted into the SQL text.
    platform::Locations::SetExeName(QStringLiteral("Yav'Form"));
    reminders::FrmYavPAD* first = Open(code);
    Type(first, QStringLiteral("first program"));
    first->tbToolBar_ButtonClick(QStringLiteral("Save"));
    Close(first);
    platform::Locations::SetExeName(QStringLiteral("YavTax"));
    reminders::FrmYavPAD* second = Open(code);
    // Same client code but another program name: the first program's note must not appear here.
    EXPECT_TRUE(second->rtfText()->Text().isEmpty());
    Type(second, QStringLiteral("second program"));
    second->tbToolBar_ButtonClick(QStringLiteral("Save"));
    Close(second);

    // A doubled quote inside an SQL literal stands for one, so this looks for O'B1.
    EXPECT_EQ(Scalar("select count(*) from TblYavPAD where cCodeNo='O''B1'"), "2");
    platform::Locations::SetExeName(QStringLiteral("Yav'Form"));
    EXPECT_EQ(Open(code)->rtfText()->Text(), QStringLiteral("first program"));
    platform::Locations::SetExeName(QStringLiteral("YavTax"));
    EXPECT_EQ(Open(code)->rtfText()->Text(), QStringLiteral("second program"));
}

TEST_F(Pad, AnotherProgramOfTheSuiteSeesTheKeyedTableAsBefore)
{
    // The table has a primary key that the other program must not notice. It inserts three values
    // without naming columns and expects three from select *, so the key has to stay out of both.
    ASSERT_EQ(Scalar("select column_key from information_schema.columns where table_schema = database() and "
                     "table_name = 'tblyavpad' and column_name = 'yav_row_key'"),
              "PRI");
    // The other program writes and reads with select * and inserts without a
    // column list, and finds its row again by all of its columns.
    auto& db = shell::ObjConnection();
    db.execute("insert into TblYavPAD values(?,?,?)", {QStringLiteral("A1"), QString::fromLatin1(Note("theirs")),
                                                      QStringLiteral("YavTax")});
    reminders::FrmYavPAD* pad = Open(QStringLiteral("A1"));
    EXPECT_TRUE(pad->rtfText()->Text().isEmpty());
    Type(pad, QStringLiteral("ours"));
    pad->tbToolBar_ButtonClick(QStringLiteral("Save"));
    Close(pad);
    auto theirs = db.execute("select * from TblYavPAD where cPrjName='YavTax'");
    ASSERT_EQ(theirs.fieldNames(), (QStringList{"cCodeNo", "vNote", "cPrjName"}));
    EXPECT_EQ(theirs.field(1).text(), QString::fromLatin1(Note("theirs")));
    // Names the old note among its conditions, so the update finds its row only if the text was
    // stored and read back unchanged.
    db.execute("update TblYavPAD set vNote=? where cCodeNo=? and vNote=? and cPrjName=?",
               {QString::fromLatin1(Note("theirs, changed")), QStringLiteral("A1"), theirs.field(1).text(),
                QStringLiteral("YavTax")});
    EXPECT_EQ(Open(QStringLiteral("A1"))->rtfText()->Text(), QStringLiteral("ours"));
    // Sorted by the row key: the other program's row came first, and this program's Save added a
    // second row instead of taking over the first.
    EXPECT_EQ(Scalar("select group_concat(cPrjName order by yav_row_key) from TblYavPAD"), "YavTax,YavForm");
    EXPECT_TRUE(Scalar("select vNote from TblYavPAD where cPrjName='YavTax'").contains("theirs, changed"));
}

TEST_F(Pad, TwoRowsOfOneClientReadAndUpdateTheFirst)
{
    // Client and program do not identify a row here. Saving must therefore address the one row
    // that was read; an update by client and program alone would turn "two" into "three" as well.
    AddNote(QStringLiteral("A1"), QStringLiteral("YavForm"), QString::fromLatin1(Note("one")));
    AddNote(QStringLiteral("A1"), QStringLiteral("YavForm"), QString::fromLatin1(Note("two")));
    reminders::FrmYavPAD* pad = Open(QStringLiteral("A1"));
    EXPECT_EQ(pad->rtfText()->Text(), QStringLiteral("one"));
    Type(pad, QStringLiteral("three"));
    pad->tbToolBar_ButtonClick(QStringLiteral("Save"));
    auto rs = shell::ObjConnection().execute(QStringLiteral("select vNote from TblYavPAD"));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_TRUE(rs.field(0).text().contains("three"));
    rs.moveNext();
    EXPECT_TRUE(rs.field(0).text().contains("two"));
}

TEST_F(Pad, StoredPlaceIsUsedOnlyWhenItHasFourPartsAndTheSize)
{
    // The default place hangs on the main window's frame. With a frame exactly 1000 pixels wide,
    // left is 15000 - 6150 = 8850, which leaves 150 twips to the right of a pad 6000 wide. With
    // the frame's top at 40 pixels, top is 600 + 1100 = 1700.
    const int defLeft = tw(main->frameGeometry().width()) - 6150;
    const int defTop = tw(main->frameGeometry().top()) + 1100;
    // 6000 by 3000 is the smallest size accepted; 5985 and 2985 are one pixel less. The other rows
    // have three parts, five parts, a word for a number, or nothing. A rejected entry is dropped
    // as a whole: even a good left and top in it are not used.
    struct Case {
        const char* stored;
        int left, top, width, height;
    } cases[] = {
        {"1500|1200|7500|4500", 1500, 1200, 7500, 4500},
        {"1500|1200|6000|3000", 1500, 1200, 6000, 3000},
        {"1500|1200|5985|4500", defLeft, defTop, 6000, 3000},
        {"1500|1200|7500|2985", defLeft, defTop, 6000, 3000},
        {"1500|1200|7500", defLeft, defTop, 6000, 3000},
        {"1500|1200|7500|4500|15", defLeft, defTop, 6000, 3000},
        {"left|1200|7500|4500", defLeft, defTop, 6000, 3000},
        {"", defLeft, defTop, 6000, 3000},
    };
    for (const Case& c : cases) {
        Store(QStringLiteral("A1"), QString::fromLatin1(c.stored));
        reminders::FrmYavPAD* pad = Open(QStringLiteral("A1"));
        EXPECT_EQ(pad->PlaceText(), QStringLiteral("%1|%2|%3|%4").arg(c.left).arg(c.top).arg(c.width).arg(c.height))
            << c.stored;
        // Deleted directly instead of through the close switch, so closing's step of storing the
        // place is not part of these cases. The fixture's QPointer turns null by itself.
        delete pad;
    }
    // Without a stored place the pad stores its place when it closes.
    platform::DeleteSetting(QStringLiteral("YavForm"), QStringLiteral("YRP"), QStringLiteral("N1"));
    reminders::FrmYavPAD* pad = Open(QStringLiteral("N1"));
    const QString place = pad->PlaceText();
    // The place is noted before closing, since pad is gone afterwards.
    Close(pad);
    EXPECT_EQ(Stored(QStringLiteral("N1")), place);
}

TEST_F(Pad, RollingUpAndClosingKeepsTheUnrolledSize)
{
    Store(QStringLiteral("A1"), QStringLiteral("1500|1200|7500|4500"));
    reminders::FrmYavPAD* pad = Open(QStringLiteral("A1"));
    EXPECT_EQ(pad->SystemPicture(), QStringLiteral("imgDown"));
    pad->ImgSystem_Click();
    EXPECT_EQ(pad->SystemPicture(), QStringLiteral("imgUp"));
    // Only the window shrinks to its header. The stored height stays 4500, as checked below, and
    // that is where rolling down finds it again.
    EXPECT_EQ(pad->HeightTwips(), reminders::FrmYavPAD::kHeaderHeight);
    QCoreApplication::processEvents();  // a late resize notice must not count as a resize
    EXPECT_EQ(pad->SystemPicture(), QStringLiteral("imgUp"));
    EXPECT_EQ(Stored(QStringLiteral("A1")), QStringLiteral("1500|1200|7500|4500"));

    // Dragged by the header while rolled up, then closed.
    QWidget* header = pad->findChild<QLabel*>(QStringLiteral("ImgHeader"));
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(20, 5));
    // Built by hand so that it says the left button is held during the move: the first button
    // argument is the one that changed, here none, and the second is the set held down. The
    // pointer goes 30 pixels right and 10 down, that is 450 and 150 twips.
    QMouseEvent move(QEvent::MouseMove, QPointF(20 + 30, 5 + 10), header->mapToGlobal(QPointF(50, 15)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header, &move);
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(50, 15));
    EXPECT_EQ(pad->LeftTwips(), 1500 + 450);
    EXPECT_EQ(pad->TopTwips(), 1200 + 150);
    Close(pad);
    // Left and top are the dragged ones, 1500 + 450 and 1200 + 150, while width and height are
    // those of the unrolled pad. Storing the height on screen would bring the pad back too small
    // to be accepted.
    EXPECT_EQ(Stored(QStringLiteral("A1")), QStringLiteral("1950|1350|7500|4500"));

    reminders::FrmYavPAD* again = Open(QStringLiteral("A1"));
    EXPECT_EQ(again->SystemPicture(), QStringLiteral("imgDown"));
    EXPECT_EQ(again->PlaceText(), QStringLiteral("1950|1350|7500|4500"));

    // Rolling down takes the stored height back, and 2000 when that is the header's.
    again->ImgSystem_Click();
    // The first click rolled the pad up, this one rolls it down.
    again->ImgSystem_Click();
    EXPECT_EQ(again->HeightTwips(), 4500);
    again->ImgSystem_Click();
    // Changed while the pad is rolled up: the setting is read at the click that rolls it down, not
    // kept from opening. 285 is the header's own height, so using it would leave the pad looking
    // rolled up.
    Store(QStringLiteral("A1"), QStringLiteral("1950|1350|7500|285"));
    again->ImgSystem_Click();
    EXPECT_EQ(again->HeightTwips(), reminders::FrmYavPAD::kRolledDownHeight);
    again->ImgSystem_Click();
    // With no four parts to read a height from, rolling down falls back to the same fixed height.
    Store(QStringLiteral("A1"), QStringLiteral("broken"));
    again->ImgSystem_Click();
    EXPECT_EQ(again->HeightTwips(), reminders::FrmYavPAD::kRolledDownHeight);
    EXPECT_EQ(again->SystemPicture(), QStringLiteral("imgDown"));
}

TEST_F(Pad, EdgesSizeWithinTheirLimitsAndOnlyTheLeftButtonDrags)
{
    Store(QStringLiteral("A1"), QStringLiteral("1500|1200|7500|4500"));
    reminders::FrmYavPAD* pad = Open(QStringLiteral("A1"));
    // Presses at (2, 2), moves by the given pixels and releases, with the same button throughout.
    // The global position is worked out before the move is sent, while the edge is still in its
    // old place.
    auto drag = [&](const char* name, Qt::MouseButton button, QPoint by) {
        QWidget* w = pad->findChild<QLabel*>(QString::fromLatin1(name));
        QTest::mousePress(w, button, {}, QPoint(2, 2));
        QMouseEvent move(QEvent::MouseMove, QPointF(2 + by.x(), 2 + by.y()), w->mapToGlobal(QPointF(2, 2) + by),
                         Qt::NoButton, button, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        QTest::mouseRelease(w, button, {}, QPoint(2, 2) + by);
    };
    drag("ImgRight", Qt::LeftButton, QPoint(20, 0));
    EXPECT_EQ(pad->WidthTwips(), 7500 + 300);
    // 300 pixels are 4500 twips: 7800 - 4500 = 3300 is below the limit, so the width stops at
    // kMinWidth.
    drag("ImgRight", Qt::LeftButton, QPoint(-300, 0));
    EXPECT_EQ(pad->WidthTwips(), reminders::FrmYavPAD::kMinWidth);
    // The right button must change nothing, so the height is still the stored 4500.
    drag("ImgBottom", Qt::RightButton, QPoint(0, -100));
    EXPECT_EQ(pad->HeightTwips(), 4500);
    // 4500 - 250 * 15 = 750 is below the limit, so the height stops at kMinHeight.
    drag("ImgBottom", Qt::LeftButton, QPoint(0, -250));
    EXPECT_EQ(pad->HeightTwips(), reminders::FrmYavPAD::kMinHeight);
    EXPECT_EQ(pad->SystemPicture(), QStringLiteral("imgDown"));
    // The note box follows the window.
    EXPECT_EQ(pad->rtfText()->geometry().right(), pad->width() - px(30) - 1);
    Close(pad);
    // 2000 high is below what loading accepts: the default place comes back.
    reminders::FrmYavPAD* again = Open(QStringLiteral("A1"));
    EXPECT_EQ(again->WidthTwips(), 6000);
    EXPECT_EQ(again->HeightTwips(), 3000);
}

TEST_F(Pad, CloseSwitchShowsItsPicturesAndCloses)
{
    reminders::FrmYavPAD* pad = Open(QStringLiteral("A1"));
    // Goes null when the pad is deleted, which lets the test ask about it after the plain pointer
    // has become invalid.
    QPointer<reminders::FrmYavPAD> alive(pad);
    QWidget* sw = pad->findChild<QLabel*>(QStringLiteral("ImgClose"));
    EXPECT_EQ(pad->ClosePicture(), QStringLiteral("imgCloseH"));
    QTest::mousePress(sw, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(pad->ClosePicture(), QStringLiteral("imgCloseB"));
    // A move with no button held, sent to the header: passing over another part of the pad puts
    // the switch back to its resting picture.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), pad->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(pad->findChild<QLabel*>(QStringLiteral("ImgHeader")), &move);
    EXPECT_EQ(pad->ClosePicture(), QStringLiteral("imgCloseH"));
    // The release on the switch still closes the pad, although its picture has already gone back.
    QTest::mouseRelease(sw, Qt::LeftButton, {}, QPoint(3, 3));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(Pad, ToolbarCommandsWorkOnTheSelection)
{
    // A note for some other client keeps the welcome text away, so the pad of A1 starts empty and
    // unformatted.
    AddNote(QStringLiteral("X"), QStringLiteral("YavForm"), QString::fromLatin1(Note("x")));
    reminders::FrmYavPAD* pad = Open(QStringLiteral("A1"));
    RichTextBox* box = pad->rtfText();
    Type(pad, QStringLiteral("alpha beta"));
    QTextCursor c = box->textCursor();
    // Sets the anchor at 0 and moves the caret to 5, which selects "alpha".
    c.setPosition(0);
    c.setPosition(5, QTextCursor::KeepAnchor);
    box->setTextCursor(c);
    pad->tbToolBar_ButtonClick(QStringLiteral("Bold"));
    EXPECT_TRUE(pad->ToolButton(QStringLiteral("Bold"))->isChecked());
    // Partly bold: Bold leaves the button released.
    box->selectAll();
    EXPECT_FALSE(pad->ToolButton(QStringLiteral("Bold"))->isChecked());
    // Not valid is the third state beside true and false: part of the selection is bold and part
    // is not.
    EXPECT_FALSE(box->SelBold().isValid());
    pad->tbToolBar_ButtonClick(QStringLiteral("Bold"));
    EXPECT_FALSE(pad->ToolButton(QStringLiteral("Bold"))->isChecked());
    pad->tbToolBar_ButtonClick(QStringLiteral("Italic"));
    EXPECT_TRUE(pad->ToolButton(QStringLiteral("Italic"))->isChecked());
    EXPECT_EQ(box->SelItalic(), QVariant(true));

    pad->tbToolBar_ButtonClick(QStringLiteral("Center"));
    EXPECT_EQ(box->SelAlignment(), QVariant(int(RichTextBox::rtfCenter)));
    EXPECT_TRUE(pad->ToolButton(QStringLiteral("Center"))->isChecked());
    // The alignment buttons follow the paragraph, so choosing one releases the others.
    EXPECT_FALSE(pad->ToolButton(QStringLiteral("Align Left"))->isChecked());
    pad->tbToolBar_ButtonClick(QStringLiteral("Align Right"));
    EXPECT_EQ(box->SelAlignment(), QVariant(int(RichTextBox::rtfRight)));

    pad->tbToolBar_ButtonClick(QStringLiteral("Bullets"));
    EXPECT_EQ(box->SelBullet(), QVariant(true));
    EXPECT_TRUE(pad->ToolButton(QStringLiteral("Bullets"))->isChecked());
    pad->tbToolBar_ButtonClick(QStringLiteral("Bullets"));
    EXPECT_EQ(box->SelBullet(), QVariant(false));
    // Taking the bullets off must also take back the indent, or the text would stay shifted to the
    // right.
    EXPECT_EQ(box->document()->firstBlock().blockFormat().indent(), 0);
    EXPECT_FALSE(pad->ToolButton(QStringLiteral("Bullets"))->isChecked());

    // Cut, paste at the caret, and an empty clipboard removes the selection.
    c.setPosition(6);
    c.setPosition(10, QTextCursor::KeepAnchor);
    box->setTextCursor(c);
    pad->tbToolBar_ButtonClick(QStringLiteral("Cut"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("beta"));
    EXPECT_EQ(box->Text(), QStringLiteral("alpha "));
    c = box->textCursor();
    c.setPosition(0);
    box->setTextCursor(c);
    pad->tbToolBar_ButtonClick(QStringLiteral("Paste"));
    EXPECT_EQ(box->Text(), QStringLiteral("betaalpha "));
    // With nothing on the clipboard, Paste replaces the selection by nothing: "betaalpha " without
    // its first four letters is "alpha " again.
    QApplication::clipboard()->clear();
    c.setPosition(0);
    c.setPosition(4, QTextCursor::KeepAnchor);
    box->setTextCursor(c);
    pad->tbToolBar_ButtonClick(QStringLiteral("Paste"));
    EXPECT_EQ(box->Text(), QStringLiteral("alpha "));

    // The font lists set the selection's font.
    box->selectAll();
    const int sizeIndex = pad->cmbFontSize()->findText(QStringLiteral(" 20"));
    ASSERT_GE(sizeIndex, 0);
    // Emitted by hand, because QComboBox sends activated only for a choice made by the user and
    // not when the index is set from code.
    emit pad->cmbFontSize()->activated(sizeIndex);
    EXPECT_EQ(box->SelFontSize(), QVariant(20.0));
    // Takes the last font in the list, whichever it is, so the test does not depend on a
    // particular font being installed.
    const int fontIndex = pad->cmbFontName()->count() - 1;
    emit pad->cmbFontName()->activated(fontIndex);
    EXPECT_EQ(box->SelFontName(), QVariant(pad->cmbFontName()->itemText(fontIndex)));
}

TEST_F(Pad, OpenAndExportGoThroughFiles)
{
    AddNote(QStringLiteral("X"), QStringLiteral("YavForm"), QString::fromLatin1(Note("x")));
    reminders::FrmYavPAD* pad = Open(QStringLiteral("A1"));
    const QString in = env->write(QStringLiteral("in.rtf"), Note("from a file"));
    // Each file dialog takes one entry from this list. The third Open below finds it empty, which
    // counts as a cancelled dialog.
    dialogs.files.push_back(in);
    pad->tbToolBar_ButtonClick(QStringLiteral("Open"));
    EXPECT_EQ(pad->rtfText()->Text(), QStringLiteral("from a file"));
    // The byte 0xE9 is é in Latin-1 but not valid UTF-8 here, so a plain text file must be read as
    // single-byte text. The expected string spells the same letter in UTF-8.
    dialogs.files.push_back(env->write(QStringLiteral("in.txt"), "plain \xe9t\xe9"));
    pad->tbToolBar_ButtonClick(QStringLiteral("Open"));
    EXPECT_EQ(pad->rtfText()->Text(), QString::fromUtf8("plain \xc3\xa9t\xc3\xa9"));
    // Cancelled dialogs change nothing.
    pad->tbToolBar_ButtonClick(QStringLiteral("Open"));
    EXPECT_EQ(pad->rtfText()->Text(), QString::fromUtf8("plain \xc3\xa9t\xc3\xa9"));

    const QString out = env->path(QStringLiteral("export.txt"));
    dialogs.files.push_back(out);
    // The export is RTF although the chosen name ends in .txt, and é is written as the escape
    // \'e9, which keeps the file plain ASCII.
    pad->Command1_Click();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("plain \\'e9t\\'e9")) << rtf.toStdString();
    EXPECT_EQ(reminders::FrmYavPAD::FileFilter(),
              QStringLiteral("RTF Files (*.rtf);;Text files (*.txt);;Ini Files (*.ini);;Registry Files (*.log);;"
                             "Batch File (*.bat);;All files (*.*)"));
}

TEST_F(Pad, LargeAndHostileNotesLoadAndLargeNotesAreStoredWhole)
{
    // A note of several megabytes goes in and out whole.
    QString big;
    // Each paragraph has about 41 characters with its line break, so 60000 of them come to more
    // than two million.
    for (int i = 0; i < 60000; ++i) big += QStringLiteral("Paragraph %1 of a long reminder note.\n").arg(i);
    reminders::FrmYavPAD* pad = Open(QStringLiteral("BIG"));
    pad->rtfText()->setPlainText(big);
    pad->tbToolBar_ButtonClick(QStringLiteral("Save"));
    const QString length = Scalar("select length(vNote) from TblYavPAD where cCodeNo='BIG'");
    EXPECT_GT(length.toLongLong(), 2'000'000);
    // Equal to the length of the RTF the box gives now, so neither the column nor the statement
    // has cut the note.
    EXPECT_EQ(length.toLongLong(), pad->rtfText()->TextRTF().size());
    Close(pad);
    reminders::FrmYavPAD* again = Open(QStringLiteral("BIG"));
    EXPECT_EQ(again->rtfText()->Text(), big);
    Close(again);

    // In order: groups nested 200000 deep, where one recursive call per brace could exhaust the
    // stack; a font number, size and indent far out of range, the indent being the smallest 32-bit
    // integer, which has no positive counterpart; 20000 table cells; a binary block that announces
    // far more bytes than the 100 present; and text that is not RTF.
    const QByteArray hostile[] = {
        QByteArray(200000, '{') + "\\rtf1 deep",
        "{\\rtf1{\\fonttbl{\\f0 A;}}\\f99999999\\fs999999999\\li-2147483648 x\\par}",
        "{\\rtf1\\ansi\\trowd" + QByteArray(20000, 'x').replace('x', "\\cellx100") + "\\cell\\row}",
        QByteArray("{\\rtf1 \\bin999999999 ") + QByteArray(100, '\0'),
        "not rtf at all \x01\x02",
    };
    for (const QByteArray& note : hostile) {
        // Clears the table, so the pad of H can only find the row added next.
        shell::ObjConnection().execute(QStringLiteral("delete from TblYavPAD"));
        AddNote(QStringLiteral("H"), QStringLiteral("YavForm"), QString::fromLatin1(note));
        reminders::FrmYavPAD* h = Open(QStringLiteral("H"));
        // What the pad shows for such a note is left open; it must just open and close again.
        EXPECT_TRUE(h->isVisible());
        Close(h);
    }
    EXPECT_TRUE(TempFiles().isEmpty());
}

// Save and Export that cannot finish say why and keep what was there: the
// stored note, an exported file written earlier.
TEST_F(Pad, AFailedSaveOrExportSaysWhyAndKeepsTheEarlierNote)
{
    AddNote(QStringLiteral("A1"), QStringLiteral("YavForm"), QString::fromLatin1(Note("earlier")));
    const QString stored = Scalar("select vNote from TblYavPAD");
    reminders::FrmYavPAD* pad = Open(QStringLiteral("A1"));

    struct Case {
        const char* name;
        const char* refused;  // the statement the server refuses
        QString typed;
    } cases[] = {
        {"a changed note", "update", QStringLiteral("changed")},
        {"an emptied note", "delete", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The trigger makes the server refuse the one statement the case needs: changed text makes
        // Save send an update, an emptied pad makes it send a delete. Its message text must reach
        // the user through the box.
        shell::ObjConnection().execute(QStringLiteral("create trigger padRefuses before %1 on TblYavPAD for each row "
                                               "signal sqlstate '45000' set message_text='the pad table is locked'")
                                    .arg(QLatin1String(c.refused)));
        dialogs.boxes.clear();
        Type(pad, c.typed);
        pad->tbToolBar_ButtonClick(QStringLiteral("Save"));
        // Dropped before the checks, because a failing ASSERT leaves the test at once and the
        // trigger would stay in the database.
        shell::ObjConnection().execute(QStringLiteral("drop trigger padRefuses"));
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_TRUE(dialogs.boxes[0].prompt.startsWith(QStringLiteral("The note has not been saved: ")));
        EXPECT_TRUE(dialogs.boxes[0].prompt.contains(QStringLiteral("the pad table is locked")))
            << dialogs.boxes[0].prompt.toStdString();
        EXPECT_EQ(dialogs.boxes[0].icon(), platform::vbExclamation);
        EXPECT_EQ(Scalar("select count(*) from TblYavPAD"), "1");
        EXPECT_EQ(Scalar("select vNote from TblYavPAD"), stored);
        EXPECT_TRUE(TempFiles().isEmpty());
    }

    // Export onto a full disk and under a file that is no folder.
    Type(pad, QStringLiteral("exported now"));
    const QString earlier = env->write(QStringLiteral("out/note.rtf"), "the earlier export");
    // Uses the existing file as if it were a folder, so this target cannot be written whatever the
    // size limit is.
    const QString underAFile = earlier + QStringLiteral("/note.rtf");
    for (const QString& target : {earlier, underAFile}) {
        SCOPED_TRACE(target.toStdString());
        dialogs.boxes.clear();
        dialogs.files.push_back(target);
        {
            // 8 bytes are fewer than the export of this note needs, so writing over the earlier
            // file fails partway. The limit ends with the block, before the files are read back.
            FileSizeLimit full(8);
            pad->Command1_Click();
        }
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_TRUE(dialogs.boxes[0].prompt.startsWith(QStringLiteral("The note has not been exported: Cannot write ") +
                                                       target + QStringLiteral(": ")))
            << dialogs.boxes[0].prompt.toStdString();
        EXPECT_EQ(env->read(QStringLiteral("out/note.rtf")), "the earlier export");
        // Hidden files count too: a temporary file left beside the export would fail this.
        EXPECT_EQ(QDir(env->path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden), QStringList{"note.rtf"});
    }
}

// A note of one enormous word shows (the word broken where the lines end) and
// is saved back as the same text, nothing added to it. Two million letters:
// laid out the slow way, each showing took minutes.
TEST_F(Pad, AnEnormousWordShowsAndIsSavedBackAsTheSameText)
{
    const int n = 2'000'000;
    const QString word = QString(n, u'a');
    AddNote(QStringLiteral("OTHER"), QStringLiteral("YavForm"), QString::fromLatin1(Note("another client")));
    const QString other = Scalar("select vNote from TblYavPAD where cCodeNo='OTHER'");
    // For the control word the numbers are: 2000000 letters, 32 taken as the name, 1999968 left as
    // text, followed by "1 tail". An empty stored field means that no row is added for W; the
    // other client's row then keeps the welcome note away, so the paste goes into an empty pad.
    struct Case {
        const char* name;
        QByteArray stored;  // empty: the word is pasted into an empty note
        QString text;       // what the pad shows and saves
    } cases[] = {
        // the reader takes 32 letters as the control word's name, the rest as text
        {"a control word", "{\\rtf1 \\" + word.toLatin1() + "1 tail\\par}", QString(n - 32, u'a') + "1 tail"},
        {"a plain word", word.toLatin1() + " tail", word + " tail"},
        {"a pasted word", QByteArray(), word + " tail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell::ObjConnection().execute(QStringLiteral("delete from TblYavPAD where cCodeNo='W'"));
        if (!c.stored.isEmpty()) AddNote(QStringLiteral("W"), QStringLiteral("YavForm"), QString::fromLatin1(c.stored));
        reminders::FrmYavPAD* pad = Open(QStringLiteral("W"));
        RichTextBox* box = pad->rtfText();
        if (c.stored.isEmpty()) {
            QApplication::clipboard()->setText(c.text);
            pad->tbToolBar_ButtonClick(QStringLiteral("Paste"));
        }
        pad->grab();
        // The layout is worked out only as far as needed, so asking for the full size forces it to
        // the end. Without this, the line count below could cover just the visible part.
        box->document()->documentLayout()->documentSize();
        ASSERT_TRUE(pad->isVisible());
        EXPECT_TRUE(SameText(box->Text(), c.text));
        // Every line of the word ends inside the box.
        const QTextLayout* layout = box->document()->firstBlock().layout();
        // n / 1000 is 2000 lines. This shows that the word really was broken; one endless line
        // would have a count of 1.
        ASSERT_GT(layout->lineCount(), n / 1000);
        // The width at which the document wraps. naturalTextWidth() is the width the letters
        // themselves take, so a line longer than this would run out of the box.
        const qreal room = box->document()->textWidth();
        for (int i = 0; i < layout->lineCount(); ++i)
            ASSERT_LE(layout->lineAt(i).naturalTextWidth(), room) << "line " << i;

        const QString artifacts = qEnvironmentVariable("YAV_TEST_ARTIFACTS");
        if (!artifacts.isEmpty() && QDir().mkpath(artifacts))
            pad->grab().save(artifacts + QStringLiteral("/reminder-pad-enormous-word.png"));

        pad->tbToolBar_ButtonClick(QStringLiteral("Save"));
        const QByteArray note = Scalar("select vNote from TblYavPAD where cCodeNo='W'").toLatin1();
        QString stored;
        // Decodes the stored RTF without the box, so a slip that showing and saving have in common
        // cannot hide itself.
        ASSERT_TRUE(platform::richtext::ReadRtfText(note, stored));
        // The reader returns the closing paragraph mark as a separator character, which the box's
        // Text() does not include; it is added to the expected text for that reason.
        EXPECT_TRUE(SameText(stored, c.text + QChar::ParagraphSeparator));
        Close(pad);
    }
    // Opened again, the saved note shows the same text.
    EXPECT_TRUE(SameText(Open(QStringLiteral("W"))->rtfText()->Text(), cases[2].text));
    // The deletes and saves for W must have left the other client's note as it was.
    EXPECT_EQ(Scalar("select vNote from TblYavPAD where cCodeNo='OTHER'"), other);
    EXPECT_TRUE(TempFiles().isEmpty());
}
