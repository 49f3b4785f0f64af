// Every window of the system, opened as the user opens it in the real main
// window, on the screen this program was started with (the test is run once
// per screen size): every visible control inside the area the window has,
// every label's text whole in the font really used.
#include "circulars/CircularIndex.h"
#include "circulars/ListView.h"
#include "circulars/frmCirculars.h"
#include "controls/b8SideTab.h"
#include "controls/cmd.h"
#include "controls/Placement.h"
#include "forms/Catalogue.h"
#include "forms/frmform.h"
#include "forms/frmList.h"
#include "forms/Maintenance.h"
#include "platform/client/ClientTables.h"
#include "platform/grid/FlexGrid.h"
#include "platform/menu/SmartMenu.h"
#include "platform/ui/Colors.h"
#include "shell/ClientFields.h"
#include "shell/Components.h"
#include "shell/Database.h"
#include "shell/Globals.h"
#include "shell/MainCommands.h"
#include "shell/MDIMain.h"
#include "shell/WindowHelpers.h"
#include "startup/StartSequence.h"
#include "support/FakeDialogs.h"
#include "support/FakeLauncher.h"
#include "support/SampleWorld.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <functional>
#include <typeinfo>
#include <gtest/gtest.h>

namespace {

// The screen size this run was started for: the off-screen platform's
// configuration file is named after it ("screen-1280x800.json").
QSize ExpectedScreen()
{
    // A platform value ending in "screen-1280x800.json" gives 1280x800. Without such a name the
    // result is a default QSize, which is invalid, and the test stops on that.
    static const QRegularExpression name(QStringLiteral("screen-(\\d+)x(\\d+)\\.json"));
    const QRegularExpressionMatch m = name.match(qEnvironmentVariable("QT_QPA_PLATFORM"));
    if (!m.hasMatch()) return {};
    return QSize(m.captured(1).toInt(), m.captured(2).toInt());
}

QString Describe(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Names a widget in the fault lines by its chain of parents below top, such as "Frame1/Label2". A
// parent without an object name appears under its class name, so the path has no gaps.
QString PathOf(const QWidget* w, const QWidget* top)
{
    QStringList names;
    for (const QWidget* p = w; p && p != top; p = p->parentWidget())
        names.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
    return names.join(u'/');
}

// A control of the window: named, not one of Qt's own parts of a widget.
bool IsControl(const QWidget* w)
{
    // Unnamed widgets are passed over as well, so a control has to have an object name to be
    // checked at all. Qt gives its internal parts names such as "qt_scrollarea_viewport".
    return !w->objectName().isEmpty() && !w->objectName().startsWith(QStringLiteral("qt_"));
}

// Whether the widget is a part of a grid or list (its cells, scroll bars,
// editors), which the grid places itself.
bool InsideItemView(const QWidget* w, const QWidget* top)
{
    // The walk starts at the parent, so the grid or list itself is still checked and only what
    // lies within it is left out. The cast accepts any scroll area, which takes in text editors
    // too.
    for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
    return false;
}

// A part of the caption bar's own strip (not a control placed in the bar).
bool PartOfCaptionBar(const QWidget* w, const QWidget* top)
{
    // Climbs until the parent is a caption bar; p is then the branch of the bar that holds w. If
    // that branch is among the bar's contained controls, w is an ordinary control, however deep it
    // lies in the branch. The const_cast serves the lookup only.
    for (const QWidget* p = w; p && p != top; p = p->parentWidget())
        if (auto* bar = qobject_cast<const controls::b8SideTab*>(p->parentWidget()))
            return !bar->ContainedControls().contains(const_cast<QWidget*>(p));
    return false;
}

// Everything wrong with one window, one line per fault.
QStringList Faults(QWidget* top, const QRect& visibleGlobal)
{
    // Faults are collected as text instead of asserted here, so one run reports everything wrong
    // with a window and the caller decides how to fail. An empty list means no fault was found.
    QStringList out;
    // Positions are compared in global coordinates, because a child window, its nested controls
    // and the allowed area each have a different parent.
    const QRect topRect(top->mapToGlobal(QPoint(0, 0)), top->size());
    if (!visibleGlobal.contains(topRect))
        out << QStringLiteral("window %1 outside the visible area %2").arg(Describe(topRect), Describe(visibleGlobal));
    for (QWidget* c : top->findChildren<QWidget*>()) {
        // isVisibleTo leaves out controls hidden themselves or by a container below top, without
        // depending on whether top is shown at that moment.
        if (!c->isVisibleTo(top) || !IsControl(c) || InsideItemView(c, top)) continue;
        const QString name = PathOf(c, top);
        const QRect global(c->mapToGlobal(QPoint(0, 0)), c->size());
        // A control gets at most one of the two position faults: the container is looked at only
        // when the control is within the visible area. The bar's own parts are excused from the
        // container check, not from this one.
        if (!visibleGlobal.contains(global))
            out << QStringLiteral("%1 %2 outside the visible area %3").arg(name, Describe(global), Describe(visibleGlobal));
        else if (c->parentWidget() && !PartOfCaptionBar(c, top) && !c->parentWidget()->rect().contains(c->geometry()))
            out << QStringLiteral("%1 %2 cut by its container %3")
                       .arg(name, Describe(c->geometry()), Describe(c->parentWidget()->rect()));

        if (auto* label = qobject_cast<QLabel*>(c)) {
            QString text = label->text();
            // Font metrics would measure markup as if its tags were printed, so rich text is left
            // out, including text that Qt would detect as rich by itself.
            if (text.isEmpty() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(text)) continue;
            int flags = int(label->alignment());
            if (label->wordWrap()) flags |= Qt::TextWordWrap;
            // With a buddy, a label shows "&Name" as "Name" with an underlined letter, so the
            // ampersand must not count towards the width. Without a buddy it is drawn and has to
            // be counted.
            if (label->buddy()) {
                flags |= Qt::TextShowMnemonic;
            }
            // What shows of the label: its own area as far as its container lets it.
            QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                         -label->margin());
            // The parent's rectangle is moved into the label's coordinates before the two are
            // intersected. A label 200 wide placed at x 150 in a parent 300 wide keeps 150 of its
            // width.
            if (QWidget* parent = label->parentWidget())
                room &= QRect(label->mapFrom(parent, QPoint(0, 0)), parent->size());
            const QFontMetrics fm(label->font());
            // The box has the label's real width, so wrapping happens where it does on screen, and
            // a height of 10000, so the text can show how tall it wants to be.
            const QRect needed = fm.boundingRect(QRect(room.topLeft(), QSize(room.width(), 10000)), flags, text);
            const bool wide = fm.boundingRect(QRect(0, 0, 10000, 10000), flags & ~Qt::TextWordWrap, text).width() >
                              room.width();
            // (a label class of the window's own lays out its lines itself)
            if (label->wordWrap() && typeid(*label) == typeid(QLabel)) {
                // A wrapped text breaks between words, never inside one ("11-" / "Apr-2017").
                QTextLayout layout(text, label->font());
                // Word wrap follows the line breaking rules of Unicode, which permit a break after
                // a hyphen as well as after a space; the loop further down tells the two apart.
                QTextOption option;
                option.setWrapMode(QTextOption::WordWrap);
                layout.setTextOption(option);
                layout.beginLayout();
                // Each line needs its width before the next is created, since the width decides
                // how much text the line takes. createLine returns an invalid line once the text
                // is used up.
                for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
                    line.setLineWidth(room.width());
                layout.endLayout();
                // The last line is left out because it ends with the text and not at a break.
                for (int i = 0; i + 1 < layout.lineCount(); ++i) {
                    const QTextLine line = layout.lineAt(i);
                    // A break at a space leaves that space at the end of the upper line. For "Due
                    // 11-Apr-2017", a line "Due " passes, while a line "11-" ends in a hyphen and
                    // is reported.
                    if (!text.at(line.textStart() + line.textLength() - 1).isSpace())
                        out << QStringLiteral("label %1 \"%2\" broken inside a word after \"%3\"")
                                   .arg(name, text, text.mid(line.textStart(), line.textLength()));
                }
            }
            // The plain width test is for labels that do not wrap. A wrapped label fails when its
            // lines are taller than the room, or when a single word is wider than it.
            if ((!label->wordWrap() && wide) || needed.height() > room.height() || needed.width() > room.width())
                out << QStringLiteral("label %1 \"%2\" needs %3x%4 in %5 (%6)")
                           .arg(name, text)
                           .arg(needed.width())
                           .arg(needed.height())
                           .arg(Describe(room), QFontInfo(label->font()).family());
        } else if (auto* combo = qobject_cast<QComboBox*>(c)) {
            // initFrom copies size, state and font from the widget but knows nothing of combo
            // boxes, so editable is set by hand; a style may place the text field differently for
            // it.
            QStyleOptionComboBox opt;
            opt.initFrom(combo);
            opt.editable = combo->isEditable();
            const int room =
                combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo).width();
            const QFontMetrics fm(combo->font());
            // Every item is measured, not just the current one, because the user may select any of
            // them.
            for (int i = 0; i < combo->count(); ++i)
                if (fm.horizontalAdvance(combo->itemText(i)) > room)
                    out << QStringLiteral("combo %1 item \"%2\" needs %3 in %4")
                               .arg(name, combo->itemText(i))
                               .arg(fm.horizontalAdvance(combo->itemText(i)))
                               .arg(room);
        } else if (auto* grid = qobject_cast<platform::grid::FlexGrid*>(c)) {
            // Columns that run on past the grid's edge with no scroll bar to reach them.
            const int length = grid->horizontalHeader()->length();
            // With the scroll bar showing, columns past the edge can still be reached, so that is
            // no fault.
            if (!grid->horizontalScrollBar()->isVisible() && length > grid->viewport()->width())
                out << QStringLiteral("grid %1 columns %2 wide in %3 with no horizontal scroll bar")
                           .arg(name)
                           .arg(length)
                           .arg(grid->viewport()->width());
            // The header cells whole in the room the grid gives their text (its
            // padding, and the sort mark in the column it is sorted by).
            for (int r = 0; r < std::min(grid->FixedRows(), grid->Rows()); ++r)
                for (int col = 0; col < grid->Cols(); ++col) {
                    const QString text = grid->TextMatrix(r, col);
                    if (text.isEmpty() || grid->isColumnHidden(col) || grid->columnWidth(col) == 0) continue;
                    // Boldness is set cell by cell and bold text is wider, so the grid's own font
                    // would measure some headers too narrow.
                    QFont font = grid->font();
                    font.setBold(grid->CellFontBold(r, col));
                    // In the sorted column the margin is asked for the header row itself, in the
                    // others for row FixedRows(), the first one below the headers. Taking off the
                    // sort mark everywhere would report headers that fit.
                    const int margin = col == grid->SortColumn() ? grid->TextMargin(r) : grid->TextMargin(grid->FixedRows());
                    const int room = grid->columnWidth(col) - margin;
                    // elidedText returns the text unchanged when it fits, so any difference means
                    // the header would be cut. A column 100 wide with a margin of 8 leaves 92 for
                    // the text.
                    if (QFontMetrics(font).elidedText(text, Qt::ElideRight, room) != text)
                        out << QStringLiteral("grid %1 header \"%2\" needs %3 in %4")
                                   .arg(name, text)
                                   .arg(QFontMetrics(font).horizontalAdvance(text))
                                   .arg(room);
                }
        } else if (auto* tree = qobject_cast<QTreeView*>(c); tree && !tree->isHeaderHidden()) {
            QHeaderView* header = tree->header();
            const QFontMetrics fm(header->font());
            for (int s = 0; s < header->count(); ++s) {
                // A section hidden or shrunk to nothing shows no header, so there is nothing to
                // cut.
                if (header->isSectionHidden(s) || header->sectionSize(s) == 0) continue;
                const QString text = tree->model()->headerData(s, Qt::Horizontal).toString();
                // The header's own margins and the sort mark.
                const int room = header->sectionSize(s) - 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin) -
                                 header->style()->pixelMetric(QStyle::PM_HeaderMarkSize);
                // Room for the sort mark is taken off in every section here, sorted or not, unlike
                // in the grid check. A section of 120 with a margin of 4 and a mark of 12 leaves
                // 120 - 8 - 12 = 100.
                if (fm.horizontalAdvance(text) > room)
                    out << QStringLiteral("header %1 \"%2\" needs %3 in %4")
                               .arg(name, text)
                               .arg(fm.horizontalAdvance(text))
                               .arg(room);
            }
        }
    }
    return out;
}

// Counts the pixels whose red, green and blue each lie within the tolerance. With white and a
// tolerance of 60, a pixel counts when all three are 195 or more. The region is cut to the image
// first, so one that lies outside gives 0 instead of reading past the edge.
int PixelsNear(const QImage& img, const QRect& region, const QColor& colour, int tolerance)
{
    int n = 0;
    const QRect r = region.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance)
                ++n;
        }
    return n;
}

// Each caption bar's text drawn in the colour its window stores for it, none
// in the bar's default gold; every instance of the system's own controls
// placed with its stored values.
QStringList CaptionFaults(QWidget* window, const QHash<QString, QColor>& expected)
{
    // The colour test runs for the bars named in expected, the test of stored values for all
    // instances in the window. An empty hash therefore asks for the second test alone.
    QStringList out;
    // An OLE colour holds red in its lowest byte, so this is red 184, green 160, blue 48.
    const QColor gold = platform::OleColor(0x30A0B8);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        auto* bar = window->findChild<controls::b8SideTab*>(it.key());
        if (!bar) {
            out << it.key() + QStringLiteral(" missing");
            continue;
        }
        auto* label = bar->findChild<QLabel*>(QStringLiteral("lblCaption"));
        // The bar is rendered to an image, so what counts is the colour really painted and not the
        // one a property reports.
        const QImage img = bar->grab().toImage();
        const QRect text(label->mapTo(bar, QPoint(0, 0)), label->size());
        // One pixel is trimmed on each side so that a line along the label's edge is not taken for
        // text. The tolerance is wider than for gold because smoothed letter edges blend into the
        // background.
        const int inColour = PixelsNear(img, text.adjusted(1, 1, -1, -1), it.value(), 60);
        const int inGold = PixelsNear(img, text, gold, 40);
        // Fifteen matching pixels are enough to show that text was drawn in the colour, while a
        // single gold one inside the label is a fault.
        if (inColour < 15 || inGold > 0)
            out << QStringLiteral("%1 \"%2\": %3 pixels in its colour, %4 in gold")
                       .arg(it.key(), bar->Caption())
                       .arg(inColour)
                       .arg(inGold);
    }
    // The number has to match exactly, so a button with more stored values fails just like one
    // with fewer. The caption bars below need only have some.
    for (auto* b : window->findChildren<controls::cmd*>())
        if (controls::StoredValuesOf(b).Keys().size() != 23)
            out << b->objectName() + QStringLiteral(" not placed with its 23 stored values");
    for (auto* t : window->findChildren<controls::b8SideTab*>())
        if (controls::StoredValuesOf(t).Keys().isEmpty())
            out << t->objectName() + QStringLiteral(" not placed with its stored values");
    return out;
}

// The screen size is part of the folder name, so runs for different sizes keep their pictures
// apart. If the folder cannot be made, the path is still returned and the save that uses it fails
// the test.
QString ArtifactsFolder()
{
    QString folder = qEnvironmentVariable("YAV_TEST_ARTIFACTS");
    if (folder.isEmpty()) folder = QDir::tempPath();
    const QSize s = QGuiApplication::primaryScreen()->size();
    folder += QStringLiteral("/screens-%1x%2").arg(s.width()).arg(s.height());
    QDir().mkpath(folder);
    return folder;
}

// Fixture that fills a database with sample data, two clients and one saved form, and then shows
// the real main window. A test opens windows with Trigger or Pick and examines them with
// CheckChild; CheckModal does both for a dialog that blocks. The open windows carry over from step
// to step within a test.
class ScreensTest : public DbTest {
protected:
    FakeDialogs dialogs;
    FakeLauncher launcher;
    // Borrowed from shell::MainWindow() and not deleted here. It is null until late in SetUp and
    // must not be used once TearDown has released the window.
    shell::MDIMain* main = nullptr;

    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal failure inside UseSampleData ends only that function; the macro makes SetUp stop
        // as well.
        ASSERT_NO_FATAL_FAILURE(UseSampleData(*env));
        RunCatalogueSteps();
        shell::ObjConnection().execute(circulars::kCreateCircularTable);
        circulars::LoadCircularIndexes();
        // The client tables have to exist before AddClient, which inserts into listemp.
        platform::client::CreateClientTables(shell::ObjConnection());
        AddClient(QStringLiteral("C001"), QStringLiteral("Asha"), QStringLiteral("Rao"), QStringLiteral("I"));
        AddClient(QStringLiteral("C002"), QStringLiteral("Vikram"), QStringLiteral("Sethi"), QStringLiteral("C"));
        shell::ObjConnection().execute(
            QStringLiteral("insert into listfill (cType, cCode, cName) values ('Status','I','Individual'),"
                           "('Status','C','Company')"));
        // The folder is named after the client's code. C001 gets a saved form and C002 none, which
        // is why picking them later leads to different windows.
        const QString saved = shell::DataPath + QStringLiteral("/SaveForm/C001");
        QDir().mkpath(saved);
        QFile list(saved + QStringLiteral("/List.txt"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("AFFIDAVIT,AFFIDAVIT ACCOMPANYING A PETITION FOR STAY (INCOME TAX),12-Apr-2017\r\n");
        // Closing writes out the buffered line, so a window that reads the file later finds it
        // complete.
        list.close();

        // Windows are opened by their registered names, so the openers are in place before
        // anything can ask for one.
        startup::RegisterAllWindows();
        main = &shell::MainWindow();
        main->showMaximized();
        main->activateWindow();
        // Qt reports no focus widget while the application has no active window, so the keyboard
        // check in CheckChild depends on this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        QTest::qWait(50);
    }
    void TearDown() override
    {
        // The main window goes first and the base, which was set up first, goes last. The openers
        // and the title are global and would otherwise carry over into the next test.
        shell::ReleaseMainWindow();
        shell::ReleaseObjUtility();
        shell::ReleaseObjEditor();
        shell::ClearWindowOpeners();
        platform::SetAppTitle(QString());
        DbTest::TearDown();
    }

    void AddClient(const QString& code, const QString& first, const QString& last, const QString& status)
    {
        QString marker = QStringLiteral("?");
        // The expression wraps the placeholder and goes in twice, as arg replaces both %1 marks.
        // With one "?" in each, the statement has four placeholders, matching code, first, last
        // and status in that order.
        const QString enc = shell::EncodeFieldExpr(marker, QStringLiteral("False"));
        shell::ObjConnection().execute(QStringLiteral("insert into listemp (cCodeNo, cName, cmidname, clastname, cStatus) "
                                               "values (?, %1, '', %1, ?)")
                                    .arg(enc),
                                {code, first, last, status});
    }

    // Fires the action of the menu tool itself, so the window opens by the same route as from the
    // menu. The short wait lets pending show and layout events run before anything is measured.
    void Trigger(const QString& key)
    {
        platform::menu::MenuTool* tool = main->SmartMenu()->FindTool(key);
        ASSERT_NE(tool, nullptr) << key.toStdString();
        tool->Action()->trigger();
        QTest::qWait(30);
    }

    // Looks for the inner widget's object name, not the frame around it, and gives null when no
    // such window is open. With two of the same name, the one created first is returned.
    QWidget* Child(const QString& name) const
    {
        for (QMdiSubWindow* sub : main->MdiArea()->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == name) return sub->widget();
        return nullptr;
    }

    // The main window's own bars and the child window shown in its area.
    void CheckChild(const QString& shotName, const QString& name)
    {
        SCOPED_TRACE(shotName.toStdString());
        QWidget* child = Child(name);
        ASSERT_NE(child, nullptr) << name.toStdString() << " is not open";
        QTest::qWait(30);
        // The viewport is what remains for child windows after the bars, so a child reaching under
        // a toolbar counts as outside although it is still on the screen.
        const QRect area(main->MdiArea()->viewport()->mapToGlobal(QPoint(0, 0)), main->MdiArea()->viewport()->size());
        for (const QString& fault : Faults(child, area)) ADD_FAILURE() << fault.toStdString();
        for (const QString& fault : CaptionFaults(child, {})) ADD_FAILURE() << fault.toStdString();
        // The window just opened has the keyboard: its keys work before a click into it.
        QWidget* focus = QApplication::focusWidget();
        // isAncestorOf is false for the widget itself, so the focus has to be on something inside
        // the child window.
        EXPECT_TRUE(focus && child->isAncestorOf(focus))
            << "the keyboard is at " << (focus ? PathOf(focus, main).toStdString() : std::string("nothing"));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The toolbar lies outside the area for child windows and is therefore held against the
        // whole usable screen.
        for (const QString& fault : Faults(main->Toolbar1(), screen)) ADD_FAILURE() << fault.toStdString();
        EXPECT_TRUE(main->grab().save(ArtifactsFolder() + u'/' + shotName + QStringLiteral(".png")));
    }

    // Opens a modal dialog, checks it against the screen while it is up, closes it.
    void CheckModal(const QString& shotName, const std::function<void()>& open,
                    const std::function<void(QWidget*)>& prepare = {})
    {
        SCOPED_TRACE(shotName.toStdString());
        bool seen = false;
        QTimer poll;
        poll.setInterval(20);
        // open() does not return while the dialog is up, so the checks run from a timer that fires
        // inside the dialog's own event loop. Until a visible modal dialog exists, each tick
        // returns and the next one tries again.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || !dialog->isVisible()) return;
            // Stopped before the checks, because anything in them that handles events could
            // otherwise start a second round on the same dialog.
            poll.stop();
            seen = true;
            // Runs before the measuring, so a dialog that changes its size or contents here is
            // checked in its new state.
            if (prepare) prepare(dialog);
            const QRect screen = dialog->screen()->availableGeometry();
            // The frame includes the title bar and borders, which Faults does not see.
            const QRect frame = dialog->frameGeometry();
            if (!screen.contains(frame))
                ADD_FAILURE() << "dialog frame " << Describe(frame).toStdString() << " outside the screen";
            for (const QString& fault : Faults(dialog, screen)) ADD_FAILURE() << fault.toStdString();
            for (const QString& fault : CaptionFaults(dialog, {})) ADD_FAILURE() << fault.toStdString();
            EXPECT_TRUE(dialog->grab().save(ArtifactsFolder() + u'/' + shotName + QStringLiteral(".png")));
            // Ends the dialog's event loop; without it open() would not return and the test would
            // hang.
            dialog->close();
        });
        poll.start();
        open();
        EXPECT_TRUE(seen) << "no dialog came up";
    }

    void Pick(const QString& code)
    {
        auto* list = qobject_cast<forms::frmList*>(Child(QStringLiteral("frmList")));
        ASSERT_NE(list, nullptr);
        // Row 0 holds the headings, so clients start at row 1, with their code in column 0.
        for (int r = 1; r < list->vsfEmpList()->Rows(); ++r)
            if (list->vsfEmpList()->TextMatrix(r, 0) == code) {
                // The row is made current first, as the handler is called directly and no mouse
                // event is there to select it.
                list->vsfEmpList()->SetRow(r);
                list->vsfEmpList_DblClick();
                QTest::qWait(30);
                return;
            }
        ADD_FAILURE() << "client " << code.toStdString() << " not listed";
    }
};

// One long walk through the windows, in which later steps rely on what earlier ones left open or
// stored.
TEST_F(ScreensTest, EveryWindowShowsWholeOnThisScreen)
{
    const QSize expected = ExpectedScreen();
    ASSERT_TRUE(expected.isValid()) << "the platform names no screen configuration";
    // If the platform did not take up the configuration file, the walk would pass or fail for some
    // other size than the one asked for.
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), expected) << "the screen was not configured";
    ASSERT_EQ(main->frameGeometry(), QGuiApplication::primaryScreen()->availableGeometry());

    Trigger(QStringLiteral("mnublank"));
    CheckChild(QStringLiteral("forms-blank"), QStringLiteral("frmform"));
    auto* forms = qobject_cast<forms::frmform*>(Child(QStringLiteral("frmform")));
    ASSERT_NE(forms, nullptr);
    // The third bar is expected in black and the other three in white; CheckChild passes no
    // colours, so they are tested separately.
    const QColor white(255, 255, 255), black(0, 0, 0);
    for (const QString& fault : CaptionFaults(forms, {{QStringLiteral("b8SideTab1"), white},
                                                      {QStringLiteral("b8SideTab2"), white},
                                                      {QStringLiteral("b8SideTab3"), black},
                                                      {QStringLiteral("b8SideTab4"), white}}))
        ADD_FAILURE() << fault.toStdString();
    // The record count stays at the right end of its bar, whatever the scale.
    EXPECT_NEAR(forms->b8SideTab4()->geometry().right(), forms->b8SideTab2()->width() - 1, 1);
    CheckModal(QStringLiteral("add-category"), [&] { ShowAddCategoryDialog(forms); });
    CheckModal(QStringLiteral("add-form"), [&] { ShowAddFormDialog(forms); });
    CheckModal(QStringLiteral("fields-help"), [&] { ShowFieldsHelp(forms); });
    // The same dialog a second time, with its button pressed before measuring. The cast relies on
    // ShowFieldsHelp bringing up a FrmHelp.
    CheckModal(
        QStringLiteral("fields-help-open"), [&] { ShowFieldsHelp(forms); },
        [](QWidget* dialog) { static_cast<forms::FrmHelp*>(dialog)->cmd2_Click(); });

    Trigger(QStringLiteral("mnuedit"));
    CheckChild(QStringLiteral("forms-modify"), QStringLiteral("frmform"));

    Trigger(QStringLiteral("mnufilled"));
    CheckChild(QStringLiteral("client-list"), QStringLiteral("frmList"));
    Pick(QStringLiteral("C001"));
    CheckChild(QStringLiteral("saved-forms"), QStringLiteral("frmsave"));
    // True means that no window refused to close. The client list is then opened afresh for the
    // second client.
    EXPECT_TRUE(shell::UnloadAllChildForms(main->MdiArea()));
    Trigger(QStringLiteral("mnufilled"));
    Pick(QStringLiteral("C002"));
    // C002 has no saved forms, so the pick leads straight to the forms window instead of frmsave.
    CheckChild(QStringLiteral("forms-client"), QStringLiteral("frmform"));

    Trigger(QStringLiteral("mnuclnt"));
    CheckChild(QStringLiteral("client-master"), QStringLiteral("FrmClientApp"));

    Trigger(QStringLiteral("mnucirc"));
    CheckChild(QStringLiteral("circulars"), QStringLiteral("frmCirculars"));
    for (const QString& fault : CaptionFaults(Child(QStringLiteral("frmCirculars")),
                                              {{QStringLiteral("b8SideTab1"), white},
                                               {QStringLiteral("b8SideTab2"), white}}))
        ADD_FAILURE() << fault.toStdString();
    // Notifications appear under the same object name as circulars, so Child is asked for
    // frmCirculars again.
    Trigger(QStringLiteral("mnunotif"));
    CheckChild(QStringLiteral("notifications"), QStringLiteral("frmCirculars"));
    {
        // The editor, over the notification opened from the list.
        SCOPED_TRACE("editor");
        auto* notifications = qobject_cast<circulars::frmCirculars*>(Child(QStringLiteral("frmCirculars")));
        ASSERT_NE(notifications, nullptr);
        // Rows count from 0 in this list, unlike the client grid, where row 0 is the heading.
        notifications->ListView1()->SelectRow(0);
        notifications->ListView1_DblClick();
        // The editor is a window of its own, not a child in the main window's area, so it is
        // measured against the screen.
        QWidget* editor = shell::ObjEditor().Window();
        ASSERT_TRUE(editor && editor->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(screen.contains(editor->frameGeometry()))
            << "editor frame " << Describe(editor->frameGeometry()).toStdString() << " outside the screen";
        for (const QString& fault : Faults(editor, screen)) ADD_FAILURE() << fault.toStdString();
        EXPECT_TRUE(editor->grab().save(ArtifactsFolder() + QStringLiteral("/editor.png")));
        editor->close();
    }

    // Opened by its registered name instead of a menu tool, which works because SetUp registered
    // all windows.
    CheckModal(QStringLiteral("restore"), [] { shell::OpenRegisteredWindow(QStringLiteral("FrmDataRestore")); });

    // A fresh installation: the suite has not made the client table yet.
    shell::ObjConnection().execute(QStringLiteral("drop table listemp"));
    // This comes last because dropping the table removes C001 and C002, and no Pick could succeed
    // afterwards. The list still has to open and fit without its table.
    Trigger(QStringLiteral("mnufilled"));
    CheckChild(QStringLiteral("client-list-no-table"), QStringLiteral("frmList"));
}

}  // namespace
