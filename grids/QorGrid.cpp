/*
 * Builds a grid under a narrow bar and runs the bar's and the right-click menu's commands. The
 * constructor creates the child widgets, sets the grid's look and wires the signals; grid events
 * are passed on to the host as the control's own signals. Each save command first asks for a file
 * name, which is kept in dialogFileName_, where an empty name means stop, then writes the file and
 * finally asks the desktop to open it. The tick of Check1 and the enabled state of Frame1 are kept
 * opposite wherever the tick is set in code or clicked.
 */
#include "grids/QorGrid.h"

#include "controls/PropertyBag.h"
#include "controls/cmd.h"
#include "grids/GridHtml.h"
#include "platform/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/os/Launcher.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Popup.h"

#include <QCheckBox>
#include <QCursor>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QResizeEvent>

namespace grids {

using platform::PixelsToTwipsX;
using platform::TwipsToPixelsX;
using platform::TwipsToPixelsY;
namespace fg = platform::grid;

namespace {
const int kBarHeight = 465;  // twips

QColor panel() { return QColor(180, 196, 216); }

void paintPanel(QWidget* w)
{
    // A plain QWidget doesn't fill its background from the palette unless this is on, and the
    // colour set below would not show.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, panel());
    w->setPalette(p);
}

QFont tahoma()
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8.25);
    return f;
}
}  // namespace

QString QtFileFilter(const QString& filter)
{
    // "A (*.a)|*.a|B (*.b)|*.b": the descriptions carry their patterns already.
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Walks the description and pattern pairs; a last part without a partner is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString& pattern = parts[i + 1];
        // Qt reads the patterns from the parentheses, so a description without its pattern gets it
        // appended: "All|*.*" becomes "All (*.*)".
        out << (description.contains(pattern) ? description : description + QStringLiteral(" (") + pattern + u')');
    }
    return out.join(QStringLiteral(";;"));
}

QString WorkbookName(const QString& chosen)
{
    // An empty name stays empty, so that a cancelled dialog isn't turned into a file called
    // ".xlsx".
    if (chosen.isEmpty()) return chosen;
    const QString suffix = QFileInfo(chosen).suffix();
    if (suffix.compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) == 0) return chosen;
    // One letter is enough here: "a.xls" becomes "a.xlsx". Other suffixes are kept and extended,
    // so "v1.2" becomes "v1.2.xlsx".
    if (suffix.compare(QStringLiteral("xls"), Qt::CaseInsensitive) == 0) return chosen + u'x';
    return chosen + QStringLiteral(".xlsx");
}

// The children are made with this control, or one of its children, as their parent, so Qt deletes
// them and the destructor has nothing to do.
QorGrid::QorGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("QorGrid"));
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Check1 = new QCheckBox(QStringLiteral("SHOW ALL"), Picture1);
    Check1->setObjectName(QStringLiteral("Check1"));
    Frame1 = new QFrame(Picture1);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::NoFrame);
    Label1 = new QLabel(QStringLiteral("OR LIMIT"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("FROM"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Label3 = new QLabel(QStringLiteral("TO"), Frame1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Text2 = new QLineEdit(Frame1);
    Text2->setObjectName(QStringLiteral("Text2"));
    cmd1 = new controls::cmd(Picture1);
    cmd1->setObjectName(QStringLiteral("cmd1"));
    cmd1->SetCaption(QString());
    Grid = new fg::FlexGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));

    for (QWidget* w : std::initializer_list<QWidget*>{Check1, Label1, Label2, Label3}) w->setFont(tahoma());
    for (QLabel* l : {Label1, Label2, Label3}) l->setAttribute(Qt::WA_TranslucentBackground);

    // The bar's controls from the left; the frame holds the limit boxes.
    const int h = TwipsToPixelsY(kBarHeight);
    // Centres the boxes in the bar: at 15 twips per pixel h is 31, so y is (31 - 20) / 2 = 5.
    const int boxH = 20, y = (h - boxH) / 2;
    Check1->setGeometry(8, y, 84, boxH);
    Frame1->setGeometry(100, 0, 250, h);
    Label1->setGeometry(0, y, 58, boxH);
    Label2->setGeometry(60, y, 36, boxH);
    Text1->setGeometry(98, y, 52, boxH);
    Label3->setGeometry(156, y, 22, boxH);
    Text2->setGeometry(180, y, 52, boxH);

    mnuGrid_ = new QMenu(QStringLiteral("GridMenu"), this);
    mnuGrid_->setObjectName(QStringLiteral("MnuGrid"));
    MnuFCol = mnuGrid_->addAction(QStringLiteral("Frozen Columns"));
    MnuFCol->setObjectName(QStringLiteral("MnuFCol"));
    MnuFCol->setCheckable(true);
    MnuFrow = mnuGrid_->addAction(QStringLiteral("Frozen Rows"));
    MnuFrow->setObjectName(QStringLiteral("MnuFrow"));
    MnuFrow->setCheckable(true);
    mnuGrid_->addSeparator();
    MnuExcel = mnuGrid_->addAction(QStringLiteral("Save To Excel"));
    MnuExcel->setObjectName(QStringLiteral("MnuExcel"));
    saveHTML = mnuGrid_->addAction(QStringLiteral("Save To  HTML"));
    saveHTML->setObjectName(QStringLiteral("saveHTML"));
    // A click toggles the tick (the actions are checkable), then applies it.
    connect(MnuFCol, &QAction::triggered, this, &QorGrid::MnuFCol_Click);
    connect(MnuFrow, &QAction::triggered, this, &QorGrid::MnuFrow_Click);
    connect(MnuExcel, &QAction::triggered, this, &QorGrid::MnuExcel_Click);
    connect(saveHTML, &QAction::triggered, this, &QorGrid::saveHTML_Click);
    connect(Check1, &QCheckBox::clicked, this, &QorGrid::Check1_Click);

    // Making the control.
    Text2->setText(QStringLiteral("100"));
    paintPanel(this);
    Grid->SetBackColorSel(0xFFC0C0u);
    Grid->SetForeColorSel(0);
    Grid->SetForeColorFixed(0x800000u);
    Grid->SetExplorerBar(fg::flexExSortShow);
    Grid->SetFocusRect(0);
    Grid->SetHighLight(1);
    Grid->SetAutoSearch(1);
    Grid->SetFontName(QStringLiteral("Tahoma"));
    Grid->SetForeColor(0);
    Grid->SetAllowUserResizing(fg::flexResizeBoth);
    Grid->SetGridLinesFixed(13);
    Grid->SetSelectionMode(fg::flexSelectionByRow);
    Grid->SetAllowBigSelection(false);
    Grid->SetAllowSelection(false);
    paintPanel(Picture1);
    paintPanel(Check1);
    paintPanel(Frame1);
    HeadVisibleFlag = true;

    // The key is handed on by reference, so a change made by the host's slot reaches the grid that
    // raised the event.
    connect(Grid, &fg::FlexGrid::KeyPress, this, [this](int& key) { emit GridKeyPress(key); });
    connect(Grid, &fg::FlexGrid::DblClick, this, &QorGrid::DblClick);
    // The host hears of the move first; the highlight is painted afterwards and so lies over
    // header colours set by a directly connected slot.
    connect(Grid, &fg::FlexGrid::RowColChange, this, [this] {
        emit RowColChange();
        highlightCurrent();
    });
    connect(Grid, &fg::FlexGrid::MouseDown, this, [this](int button, int, int, int) { gridMouseDown(button); });

    resize(TwipsToPixelsX(7305), TwipsToPixelsY(3600));
    // A widget that isn't shown yet gets its resize event only when it is shown, so the first
    // layout is done by hand.
    layoutControls();
}

QorGrid::~QorGrid() = default;

int16_t QorGrid::Value() const { return Check1->isChecked() ? 1 : 0; }

// Anything but 0 ticks the box, so -1 reads back as 1. setChecked doesn't raise clicked, which is
// why the frame is updated here as well as in Check1_Click.
void QorGrid::SetValue(int16_t value)
{
    Check1->setChecked(value != 0);
    Frame1->setEnabled(!Check1->isChecked());
    emit PropertyChanged(QStringLiteral("Value"));
}

void QorGrid::setheadvisible(bool visible)
{
    HeadVisibleFlag = visible;
    Picture1->setVisible(visible);
    emit PropertyChanged(QStringLiteral("headvisible"));
    // The grid takes over the bar's space or gives it back, so the layout has to follow the flag.
    layoutControls();
}

QString QorGrid::Limit1() const { return Text1->text(); }
QString QorGrid::Limit2() const { return Text2->text(); }

// Disabling the frame also disables the two limit boxes inside it; their texts stay and can still
// be read through Limit1 and Limit2.
void QorGrid::Check1_Click() { Frame1->setEnabled(!Check1->isChecked()); }

// Sets the fields and widgets directly instead of through the setters, so loading raises no
// PropertyChanged.
void QorGrid::ReadProperties(const controls::PropertyBag& bag)
{
    Check1->setChecked(bag.ReadInt16(QStringLiteral("Value"), 0) != 0);
    Frame1->setEnabled(!Check1->isChecked());
    HeadVisibleFlag = bag.ReadBool(QStringLiteral("HeadVisible"), true);
    Picture1->setVisible(HeadVisibleFlag);
    layoutControls();
}

void QorGrid::WriteProperties(controls::PropertyBag& bag) const
{
    // The last argument of each Write equals the default that ReadProperties uses for the same
    // key; change the two together.
    bag.Write(QStringLiteral("Value"), int16_t(Value()), int16_t(0));
    bag.Write(QStringLiteral("HeadVisible"), HeadVisibleFlag, true);
}

void QorGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void QorGrid::layoutControls()
{
    const int barH = TwipsToPixelsY(kBarHeight);
    Picture1->setGeometry(0, 0, width(), barH);
    // The button keeps to the right edge: 28 pixels wide and starting 34 from the edge, it leaves
    // a margin of 6. The max stops it from leaving the bar on the left.
    cmd1->setGeometry(std::max(0, width() - 34), (barH - 24) / 2, 28, 24);
    // A control shorter than the bar leaves the grid no height rather than a negative one.
    if (HeadVisibleFlag)
        Grid->setGeometry(0, Picture1->geometry().bottom() + 1, width(), std::max(0, height() - barH));
    else
        Grid->setGeometry(0, 0, width(), height());
}

void QorGrid::highlightCurrent()
{
    fg::FlexGrid& g = *Grid;
    // Row 0 and column 0 are painted below, so a grid without cells must stop here.
    if (g.Rows() == 0 || g.Cols() == 0) return;
    const bool fixedCols = g.FixedCols() != 0;
    // The header row, and the first column if there are fixed ones, go back to the plain colour
    // before the current cell's headers are marked. In the other order the new marks would be
    // wiped, and without the reset the old ones would stay.
    g.SetCell(fg::flexcpBackColor, 0, 0, 0, g.Cols() - 1, platform::vbButtonFace);
    if (fixedCols) g.SetCell(fg::flexcpBackColor, 0, 0, g.Rows() - 1, 0, platform::vbButtonFace);
    const uint32_t orange = 0x80C0FFu;
    if (g.Col() >= 0) g.SetCell(fg::flexcpBackColor, 0, g.Col(), 0, g.Col(), orange);
    if (fixedCols && g.Row() >= 0) g.SetCell(fg::flexcpBackColor, g.Row(), 0, g.Row(), 0, orange);
}

void QorGrid::gridMouseDown(int button)
{
    // The cell under the mouse becomes current before the menu opens, so that the freeze commands
    // act on the cell that was clicked. A value of -1 means the mouse is over no row or column.
    if (Grid->MouseRow() != -1) Grid->SetRow(Grid->MouseRow());
    if (Grid->MouseCol() != -1) Grid->SetCol(Grid->MouseCol());
    if (button == 2) platform::PopupMenu(*mnuGrid_, QCursor::pos());
}

// The index of the current column serves as the number of columns to freeze: on column 3 it passes
// 3. Clearing the tick passes 0 and frees them.
void QorGrid::MnuFCol_Click() { Grid->SetFrozenCols(MnuFCol->isChecked() ? Grid->Col() : 0); }
void QorGrid::MnuFrow_Click() { Grid->SetFrozenRows(MnuFrow->isChecked() ? Grid->Row() : 0); }

void QorGrid::GetExcelFilePath()
{
    // Cleared first, so a cancelled dialog leaves an empty name rather than the one from the last
    // save.
    dialogFileName_.clear();
    // The grid writes an .xlsx workbook, so the name offered and kept is an .xlsx name.
    const QString chosen = platform::Dialogs::Current().SaveFile(
        QString(), QString(), QtFileFilter(QStringLiteral("Microsoft Excel Documents (*.xlsx)|*.xlsx")));
    if (chosen.isEmpty()) return;
    if (QFileInfo(chosen).fileName().size() > 12)
        platform::MsgBox(QStringLiteral("Invalid Input File Name.\r\n\r\n"
                                        "Length of input File Name Cannot be more than 12 characters (including extension)"));
    dialogFileName_ = WorkbookName(chosen);
}

void QorGrid::GetHTMLFilePath()
{
    dialogFileName_.clear();
    dialogFileName_ = platform::Dialogs::Current().SaveFile(QString(), QString(),
                                                           QtFileFilter(QStringLiteral("HTML Documents (*.htm)|*.htm")));
}

void QorGrid::MnuExcel_Click()
{
    GetExcelFilePath();
    if (dialogFileName_.isEmpty()) return;
    try {
        Grid->SaveGrid(dialogFileName_, 6, 1);
    } catch (const platform::Error& e) {
        // Nothing to open: the earlier file, if any, is left as it was.
        platform::ShowFailure(e, platform::vbCritical);
        return;
    }
    OpenExcelSheet(dialogFileName_);
}

void QorGrid::OpenExcelSheet(const QString& FileName)
{
    QString error;
    // The launcher's own reason is shown if it gives one, otherwise a general text with the file
    // name.
    if (!platform::Launcher::Current().Open(FileName, &error))
        platform::MsgBox(error.isEmpty() ? QStringLiteral("Cannot open ") + FileName : error);
}

void QorGrid::saveHTML_Click()
{
    GetHTMLFilePath();
    if (dialogFileName_.isEmpty()) return;
    QString why;
    // The namespace is needed: inside the class the plain name finds the member function, which
    // takes no place for the reason.
    if (!grids::SaveFlexGridToHTML(*Grid, dialogFileName_, &why)) {
        platform::MsgBox(QStringLiteral("Cannot write ") + dialogFileName_ + QStringLiteral(": ") + why, platform::vbCritical);
        return;
    }
    {
        QString error;
        if (!platform::Launcher::Current().Open(dialogFileName_, &error) && !error.isEmpty()) platform::MsgBox(error);
    }
}

// Gives the host only success or failure; callers that need the reason use the free function with
// its third argument.
bool QorGrid::SaveFlexGridToHTML(const fg::FlexGrid& FA, const QString& fn) { return grids::SaveFlexGridToHTML(FA, fn); }

}  // namespace grids
