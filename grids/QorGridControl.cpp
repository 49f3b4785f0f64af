/*
 * Puts a tool strip over a grid and carries out its commands: moving between rows, zooming,
 * freezing, searching, showing a total of the selection, copying, pasting and filtering by value.
 * The constructor builds the widgets and menus and connects them to the handlers. Selection
 * changes run through gridAfterSelChange, which updates the total and remembers where the
 * selection ends; copy and paste rely on that. The filter works through filterCol_, pictemp and
 * the submenu list: a press on a header mark fills and opens the menu, and the chosen item's index
 * tells submenu_Click which rows to hide.
 */
#include "grids/QorGridControl.h"

#include "controls/PropertyBag.h"
#include "grids/FrmColumnSetting.h"
#include "grids/Frmfind.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Popup.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QSet>
#include <QToolButton>
#include <cmath>
#include <initializer_list>

namespace grids {

namespace fg = platform::grid;
using platform::TwipsToPixelsX;
using platform::TwipsToPixelsY;

namespace {

// At 15 twips per pixel this makes a strip 27 pixels high.
const int kStripHeight = 405;  // twips
QColor panel() { return QColor(181, 201, 238); }

void paintPanel(QWidget* w)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    // The Button role is set too, because tool buttons and check boxes may draw themselves with it
    // rather than with Window.
    p.setColor(QPalette::Window, panel());
    p.setColor(QPalette::Button, panel());
    w->setPalette(p);
}

// The strip's icons, drawn here: small, plain and the same on every desktop.
QPixmap icon(const QString& kind)
{
    // Starts as an empty transparent image; a kind that matches none of the branches below comes
    // back blank.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    auto sheet = [&](const QColor& c) {
        p.setPen(c.darker(150));
        p.setBrush(Qt::white);
        p.drawRect(2, 1, 11, 14);
    };
    // One shape for four icons: up picks the direction, and bar adds a line at the tip, which
    // turns "one step" into "to the end". The line lies at y 1 above an up arrow and at y 13 below
    // a down arrow.
    auto arrow = [&](bool up, bool bar) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 70, 150));
        QPolygon t;
        if (up) t << QPoint(3, 11) << QPoint(13, 11) << QPoint(8, 4);
        else t << QPoint(3, 5) << QPoint(13, 5) << QPoint(8, 12);
        p.drawPolygon(t);
        if (bar) p.drawRect(3, up ? 1 : 13, 10, 2);
    };
    QFont f = QApplication::font();
    f.setPixelSize(8);
    f.setBold(true);
    p.setFont(f);
    if (kind == u"excel") {
        sheet(QColor(30, 120, 60));
        p.fillRect(4, 4, 8, 8, QColor(30, 120, 60));
        p.setPen(Qt::white);
        p.drawText(QRect(4, 4, 8, 8), Qt::AlignCenter, QStringLiteral("X"));
    } else if (kind == u"xml") {
        sheet(QColor(180, 90, 20));
        p.setPen(QColor(180, 90, 20));
        p.drawText(QRect(1, 3, 14, 10), Qt::AlignCenter, QStringLiteral("<>"));
    } else if (kind == u"print") {
        p.setPen(QColor(60, 60, 60));
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 8, 6);
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(1, 6, 14, 6);
        p.setBrush(Qt::white);
        p.drawRect(4, 10, 8, 5);
    } else if (kind == u"search") {
        p.setPen(QPen(QColor(40, 40, 40), 2));
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(2, 2, 8, 8);
        p.drawLine(9, 9, 14, 14);
    } else if (kind == u"columns") {
        p.setPen(QColor(60, 60, 60));
        for (int x : {1, 6, 11}) {
            p.setBrush(x == 6 ? QColor(30, 70, 150) : Qt::white);
            p.drawRect(x, 2, 4, 12);
        }
    } else if (kind == u"top") {
        arrow(true, true);
    } else if (kind == u"next") {
        arrow(false, false);
    } else if (kind == u"previous") {
        arrow(true, false);
    } else if (kind == u"bottom") {
        arrow(false, true);
    } else if (kind == u"zoomin" || kind == u"zoomout") {
        p.setPen(QPen(QColor(40, 40, 40), 1.5));
        p.setBrush(Qt::white);
        p.drawEllipse(1, 1, 10, 10);
        p.drawLine(10, 10, 14, 14);
        p.drawLine(4, 6, 8, 6);
        if (kind == u"zoomin") p.drawLine(6, 4, 6, 8);
    }
    return pm;
}

// The header cells' marks: a drop-down arrow, a filled one for a chosen value,
// an open one while the list shows.
QPixmap mark(int kind)
{
    // Kind 0 is the plain mark, 1 the one for a chosen value and 2 the one for an open list; the
    // constructor keeps them as Picture1, picselected and Image1.
    QPixmap pm(11, 11);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(kind == 1 ? QColor(30, 70, 200) : kind == 2 ? QColor(255, 255, 255) : QColor(230, 230, 230));
    p.drawRect(0, 0, 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(kind == 1 ? Qt::white : QColor(20, 20, 20));
    QPolygon t;
    // The open mark points up, the other two point down.
    if (kind == 2) t << QPoint(2, 7) << QPoint(8, 7) << QPoint(5, 3);
    else t << QPoint(2, 4) << QPoint(8, 4) << QPoint(5, 8);
    p.drawPolygon(t);
    return pm;
}

QToolButton* pictureButton(QWidget* parent, const char* name, const char* tip, const QString& kind)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromLatin1(tip));
    // The buttons carry only an icon, so the tip doubles as the name that screen readers announce.
    b->setAccessibleName(QString::fromLatin1(tip));
    b->setIcon(icon(kind));
    b->setAutoRaise(true);
    // Without focus a click on the strip leaves the keyboard where it was, for example in the
    // grid.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Uses the grid's own number test, so what counts as a number for the total is what CellNumber
// accepts; the value itself isn't needed here.
bool isNumeric(const QString& text) { return fg::CellNumber(text, nullptr); }

}  // namespace

QString QorGridControl::AggregateText(double value)
{
    // Two decimals, a half going to the even digit (as the label rounds).
    const double scaled = value * 100.0;
    // floor keeps frac between 0 and 1 for negative values as well: -12.5 splits into -13 and 0.5.
    double whole = std::floor(scaled);
    const double frac = scaled - whole;
    // Multiplying by 100 can land just beside a half, hence the tolerance. 0.575 gives
    // 57.49999999999999, which counts as a half; 57 is odd, so the result is 0.58. For 0.125 the
    // whole part 12 is even and stays, giving 0.12.
    if (std::fabs(frac - 0.5) < 1e-7) {
        if (std::fmod(whole, 2.0) != 0) whole += 1;
    } else if (frac > 0.5) {
        whole += 1;
    }
    // Formatted with two places and then shortened: "3.50" becomes "3.5" and "4.00" becomes "4".
    // The loop can't eat zeros before the point, since it stops at the point itself.
    QString s = QString::number(whole / 100.0, 'f', 2);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    // Keeps a minus sign off a zero result.
    if (s == u"-0") s = QStringLiteral("0");
    return s;
}

QorGridControl::QorGridControl(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("QorGridControl"));
    pictab = new QWidget(this);
    pictab->setObjectName(QStringLiteral("pictab"));
    // The filter on the strip catches right clicks for the function menu. The label and the line
    // number box get the same filter further down, because events on a child go to the child
    // first.
    pictab->installEventFilter(this);

    const QSize big(TwipsToPixelsX(555), TwipsToPixelsY(345)), small(TwipsToPixelsX(375), TwipsToPixelsY(285));
    const QSize zoom(TwipsToPixelsX(240) + 4, TwipsToPixelsY(240) + 4);
    const int smallH = small.height();
    const int stripH = TwipsToPixelsY(kStripHeight);
    // Takes the left edge in twips but the size in pixels, and centres the control vertically in
    // the strip.
    auto place = [&](QWidget* w, int xTwips, int wPx, int hPx) {
        w->setGeometry(TwipsToPixelsX(xTwips), (stripH - hPx) / 2, wPx, hPx);
    };
    // The strip's picture buttons, made in their left-to-right order among the
    // other controls of the strip; left edges in twips.
    struct StripButton {
        // A reference to the member pointer, so that the loop below stores each new button in its
        // own member while building it.
        QToolButton*& button;
        const char* name;
        const char* tip;
        const char* picture;
        int xTwips;
        QSize size;
    };
    auto buttons = [&](std::initializer_list<StripButton> run) {
        for (const StripButton& b : run) {
            b.button = pictureButton(pictab, b.name, b.tip, QString::fromLatin1(b.picture));
            place(b.button, b.xTwips, b.size.width(), b.size.height());
        }
    };
    auto check = [&](QCheckBox*& box, const char* name, const char* caption, int xTwips, int rightTwips) {
        box = new QCheckBox(QString::fromLatin1(caption), pictab);
        box->setObjectName(QString::fromLatin1(name));
        box->setToolTip(QString::fromLatin1(caption));
        QFont verdana(QStringLiteral("Verdana"));
        verdana.setPointSizeF(8.25);
        box->setFont(verdana);
        // Each box runs up to 60 twips short of rightTwips, where the next separator or control
        // begins: ChkFreeze gets 6840 - 5190 - 60 = 1590 twips, or 106 pixels at 15 twips per
        // pixel.
        place(box, xTwips, TwipsToPixelsX(rightTwips - xTwips - 60), smallH);
    };
    buttons({{cmdexcel, "cmdexcel", "Excel Export", "excel", 0, big},
             {cmdxml, "cmdxml", "XML Export", "xml", 555, big},
             {cmdreport, "cmdreport", "Print", "print", 1110, big},
             {cmdsearch, "cmdsearch", "Search", "search", 1665, big},
             {cmd1, "cmd1", "Column Settings", "columns", 2220, big},
             {cmdtop, "cmdtop", "Move Top", "top", 2820, small},
             {cmdnext, "cmdnext", "Move Next", "next", 3195, small}});
    txtgotolineno = new QLineEdit(pictab);
    txtgotolineno->setObjectName(QStringLiteral("txtgotolineno"));
    txtgotolineno->setToolTip(QStringLiteral("Go To Line Number"));
    txtgotolineno->setAccessibleName(QStringLiteral("Go To Line Number"));
    txtgotolineno->setFrame(false);
    txtgotolineno->setAlignment(Qt::AlignCenter);
    txtgotolineno->installEventFilter(this);
    place(txtgotolineno, 3570, TwipsToPixelsX(765), smallH);
    buttons({{cmdprevious, "cmdprevious", "Move Previous", "previous", 4350, small},
             {cmddown, "cmddown", "Move Bottam", "bottom", 4725, small}});
    check(ChkFreeze, "ChkFreeze", "Freeze Column", 5190, 6840);
    check(ChkAutoFilter, "ChkAutoFilter", "Auto Filter", 6930, 8220);
    buttons({{imgin, "imgin", "Zoom in", "zoomin", 8400, zoom}, {imgout, "imgout", "Zoom out", "zoomout", 8790, zoom}});
    for (QToolButton* b : {imgin, imgout}) b->setCursor(Qt::PointingHandCursor);
    for (int x : {2760, 5130, 6840, 8220}) {
        auto* line = new QFrame(pictab);
        line->setObjectName(QStringLiteral("Line%1").arg(separators_.size() + 1));
        line->setFrameShape(QFrame::NoFrame);
        line->setAutoFillBackground(true);
        QPalette p = line->palette();
        p.setColor(QPalette::Window, platform::OleColor(0x808080));
        line->setPalette(p);
        line->setGeometry(TwipsToPixelsX(x), 2, 2, stripH - 4);
        separators_ << line;
    }
    lblsum = new QLabel(pictab);
    lblsum->setObjectName(QStringLiteral("lblsum"));
    lblsum->setToolTip(QStringLiteral("For More function Right click on this panel"));
    lblsum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblsum->setAttribute(Qt::WA_TranslucentBackground);
    lblsum->installEventFilter(this);
    // Stays hidden until a selection change gives it something to show.
    lblsum->hide();
    ProgressBar1 = new QProgressBar(pictab);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(0, 2, TwipsToPixelsX(5145), stripH - 4);
    ProgressBar1->hide();

    Grid = new fg::FlexGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Picture1 = mark(0);
    picselected = mark(1);
    Image1 = mark(2);

    // Menus.
    menumaster_ = new QMenu(QStringLiteral("master"), this);
    menumaster_->setObjectName(QStringLiteral("menumaster"));
    mnucopy = menumaster_->addAction(QStringLiteral("Copy"));
    mnucopy->setObjectName(QStringLiteral("mnucopy"));
    mnupaste = menumaster_->addAction(QStringLiteral("Paste"));
    mnupaste->setObjectName(QStringLiteral("mnupaste"));
    mnugrid_ = new QMenu(QStringLiteral("GridMenu"), this);
    mnugrid_->setObjectName(QStringLiteral("mnugrid"));
    mnufcol = mnugrid_->addAction(QStringLiteral("Freeze Columns"));
    mnufcol->setObjectName(QStringLiteral("mnufcol"));
    mnufcol->setCheckable(true);
    mnufrow = mnugrid_->addAction(QStringLiteral("Freeze Rows"));
    mnufrow->setObjectName(QStringLiteral("mnufrow"));
    mnufrow->setCheckable(true);
    mnugrid_->addSeparator();
    mnuexcel = mnugrid_->addAction(QStringLiteral("Export to Excel"));
    mnuexcel->setObjectName(QStringLiteral("mnuexcel"));
    savexml = mnugrid_->addAction(QStringLiteral("Export to XML"));
    savexml->setObjectName(QStringLiteral("savexml"));
    MnuPrint = mnugrid_->addAction(QStringLiteral("Print"));
    MnuPrint->setObjectName(QStringLiteral("MnuPrint"));
    MnuPrint->setVisible(false);
    MnuFilter_ = new QMenu(QStringLiteral("Main1"), this);
    MnuFilter_->setObjectName(QStringLiteral("MnuFilter"));
    // This first item lives as long as the menu. FillFilterMenu keeps it, gives it its real text
    // and builds the others after it, so its index 0 is fixed.
    QAction* first = MnuFilter_->addAction(QStringLiteral("submenu1"));
    first->setObjectName(QStringLiteral("submenu0"));
    connect(first, &QAction::triggered, this, [this] { submenu_Click(0); });
    submenu << first;
    mnufunction_ = new QMenu(QStringLiteral("function"), this);
    mnufunction_->setObjectName(QStringLiteral("mnufunction"));
    auto fn = [this](const char* name, const char* text) {
        QAction* a = mnufunction_->addAction(QString::fromLatin1(text));
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        // The object name is the key by which ChooseFunction finds the item, so renaming an item
        // means changing it wherever that name is used.
        connect(a, &QAction::triggered, this, [this, a] { ChooseFunction(a->objectName()); });
        return a;
    };
    mnuNone = fn("mnuNone", "None");
    mnufunction_->addSeparator();
    mnuavg = fn("mnuavg", "Average");
    mnucount = fn("mnucount", "Count");
    mnumax = fn("mnumax", "Max");
    mnumin = fn("mnumin", "Min");
    mnusum = fn("mnusum", "Sum");
    // Gives gridAfterSelChange a function to work with from the start; with no item ticked it
    // would set no text.
    mnusum->setChecked(true);

    connect(cmdexcel, &QToolButton::clicked, this, &QorGridControl::cmdexcel_Click);
    connect(cmdxml, &QToolButton::clicked, this, &QorGridControl::cmdxml_Click);
    connect(cmdreport, &QToolButton::clicked, this, &QorGridControl::cmdreport_Click);
    connect(cmdsearch, &QToolButton::clicked, this, &QorGridControl::cmdsearch_Click);
    connect(cmd1, &QToolButton::clicked, this, &QorGridControl::cmd1_Click);
    connect(cmdtop, &QToolButton::clicked, this, &QorGridControl::cmdtop_Click);
    connect(cmdnext, &QToolButton::clicked, this, &QorGridControl::cmdnext_Click);
    connect(cmdprevious, &QToolButton::clicked, this, &QorGridControl::cmdprevious_Click);
    connect(cmddown, &QToolButton::clicked, this, &QorGridControl::cmddown_Click);
    connect(ChkFreeze, &QCheckBox::clicked, this, &QorGridControl::ChkFreeze_Click);
    connect(ChkAutoFilter, &QCheckBox::clicked, this, &QorGridControl::ChkAutoFilter_Click);
    connect(imgin, &QToolButton::clicked, this, &QorGridControl::imgin_Click);
    connect(imgout, &QToolButton::clicked, this, &QorGridControl::imgout_Click);
    connect(mnucopy, &QAction::triggered, this, &QorGridControl::mnucopy_Click);
    connect(mnupaste, &QAction::triggered, this, &QorGridControl::mnupaste_Click);
    connect(mnufcol, &QAction::triggered, this, &QorGridControl::mnufcol_Click);
    connect(mnufrow, &QAction::triggered, this, &QorGridControl::mnufrow_Click);
    connect(mnuexcel, &QAction::triggered, this, &QorGridControl::cmdexcel_Click);
    connect(savexml, &QAction::triggered, this, &QorGridControl::cmdxml_Click);
    connect(MnuPrint, &QAction::triggered, this, &QorGridControl::MnuPrint_Click);

    connect(Grid, &fg::FlexGrid::BeforeEdit, this, &QorGridControl::BeforeEdit);
    connect(Grid, &fg::FlexGrid::AfterEdit, this, &QorGridControl::AfterEdit);
    connect(Grid, &fg::FlexGrid::AfterSelChange, this, &QorGridControl::gridAfterSelChange);
    connect(Grid, &fg::FlexGrid::Click, this, &QorGridControl::Click);
    connect(Grid, &fg::FlexGrid::KeyDown, this, &QorGridControl::KeyDown);
    connect(Grid, &fg::FlexGrid::KeyPress, this, &QorGridControl::KeyPress);
    connect(Grid, &fg::FlexGrid::DblClick, this, &QorGridControl::DblClick);
    // The line number box follows the current row however the move came about, and is up to date
    // before the host hears of it.
    connect(Grid, &fg::FlexGrid::RowColChange, this, [this] {
        txtgotolineno->setText(QString::number(Grid->Row()));
        emit RowColChange();
    });
    connect(Grid, &fg::FlexGrid::MouseDown, this, [this](int button, int, int, int) { gridMouseDown(button); });

    // Making the control.
    paintPanel(this);
    paintPanel(pictab);
    Grid->SetBackColorBkg(platform::RGB(181, 201, 238));
    for (QWidget* w : std::initializer_list<QWidget*>{ChkFreeze, ChkAutoFilter, cmdexcel, cmdxml, cmdreport}) paintPanel(w);
    Grid->SetBackColorSel(0xFFC0C0u);
    Grid->SetForeColorSel(0);
    Grid->SetAllowUserResizing(fg::flexResizeBoth);
    Grid->SetGridLinesFixed(13);
    Grid->SetSelectionMode(fg::flexSelectionByRow);
    Grid->SetAllowBigSelection(true);
    Grid->SetAllowSelection(true);
    Grid->SetRowHeightMin(300);

    resize(TwipsToPixelsX(10680), TwipsToPixelsY(4185));
    // The resize event of a widget not yet shown is held back until it is shown, so the first
    // layout is done here.
    layoutControls();
}

QorGridControl::~QorGridControl() = default;

bool QorGridControl::Enabled() const { return Grid->isEnabled(); }
// Switches only the inner grid on or off; the strip and its buttons stay usable.
void QorGridControl::SetGridEnabled(bool value)
{
    Grid->setEnabled(value);
    emit PropertyChanged(QStringLiteral("Enabled"));
}
// This property has no field of its own: the button's enabled state is the value, and
// WriteProperties saves it from there. The XML one works the same way.
bool QorGridControl::ShowExcelExport() const { return cmdexcel->isEnabled(); }
void QorGridControl::SetShowExcelExport(bool value)
{
    cmdexcel->setEnabled(value);
    emit PropertyChanged(QStringLiteral("ShowExcelExport"));
}
bool QorGridControl::ShowXMLExport() const { return cmdxml->isEnabled(); }
void QorGridControl::SetShowXMLExport(bool value)
{
    cmdxml->setEnabled(value);
    emit PropertyChanged(QStringLiteral("ShowXMLExport"));
}

void QorGridControl::ReadProperties(const controls::PropertyBag& bag)
{
    // Goes straight to the widgets, so loading raises no PropertyChanged. A missing key reads as
    // true, which matches the defaults given in WriteProperties.
    cmdexcel->setEnabled(bag.ReadBool(QStringLiteral("ShowExcelExport"), true));
    cmdxml->setEnabled(bag.ReadBool(QStringLiteral("ShowXMLExport"), true));
    Grid->setEnabled(bag.ReadBool(QStringLiteral("Enabled"), true));
}

void QorGridControl::WriteProperties(controls::PropertyBag& bag) const
{
    bag.Write(QStringLiteral("ShowExcelExport"), ShowExcelExport(), true);
    bag.Write(QStringLiteral("ShowXMLExport"), ShowXMLExport(), true);
    bag.Write(QStringLiteral("Enabled"), Enabled(), true);
}

void QorGridControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void QorGridControl::layoutControls()
{
    const int stripH = TwipsToPixelsY(kStripHeight);
    // The max gives the grid a height of 0, not a negative one, when the control is lower than its
    // strip.
    Grid->setGeometry(0, stripH, width(), std::max(0, height() - stripH));
    pictab->setGeometry(0, 0, Grid->width(), stripH);
    // The label keeps right of the zoom images and ends near the strip's right edge.
    const int w = lblsum->sizeHint().width();
    const int minLeft = TwipsToPixelsX(9100);
    // The label ends about 10 pixels before the strip's edge: with a strip of 712 and a text of 80
    // pixels it starts at 622. On a narrow strip minLeft wins, and the width is cut to what is
    // left, down to 0.
    const int left = std::max(minLeft, pictab->width() - TwipsToPixelsX(600) / 4 - w);
    lblsum->setGeometry(left, 0, std::max(0, std::min(w, pictab->width() - left)), stripH);
}

bool QorGridControl::eventFilter(QObject* watched, QEvent* event)
{
    // The label is checked beside the strip because it covers part of it and receives the presses
    // made there. Returning true ends the event, so neither widget handles the press again.
    if ((watched == pictab || watched == lblsum) && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        platform::PopupMenu(*mnufunction_, static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    if (watched == txtgotolineno && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both Enter keys are passed on as character 13, the only code txtgotolineno_KeyPress acts
        // on. Other keys go to the box as usual.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            txtgotolineno_KeyPress(13);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- navigation

void QorGridControl::cmdtop_Click()
{
    // With no rows below the fixed ones there is nothing to move to. Otherwise the first data row
    // has the index FixedRows, as the fixed rows come first.
    if (Grid->FixedRows() >= Grid->Rows()) return;
    Grid->SetRow(Grid->FixedRows());
    Grid->SetTopRow(Grid->Row());
}

void QorGridControl::cmdnext_Click()
{
    // Stops at the last row: with 10 rows, row 9 asks for min(10, 9) and stays at 9.
    const int row = std::min(Grid->Row() + 1, Grid->Rows() - 1);
    Grid->SetRow(row);
    Grid->SetTopRow(Grid->Row());
}

void QorGridControl::cmdprevious_Click()
{
    if (Grid->Row() <= 0) return;
    // The fixed rows are never entered; from the first data row the move leads back to that same
    // row.
    Grid->SetRow(std::max(Grid->Row() - 1, Grid->FixedRows()));
    Grid->SetTopRow(Grid->Row());
}

void QorGridControl::cmddown_Click()
{
    Grid->SetRow(Grid->Rows() - 1);
    Grid->SetTopRow(Grid->Row());
}

void QorGridControl::txtgotolineno_KeyPress(int KeyAscii)
{
    if (KeyAscii != 13) return;
    // The number the text starts with, as the box has no other check.
    const QString t = txtgotolineno->text().trimmed();
    qsizetype n = 0;
    while (n < t.size() && (t[n].isDigit() || (n == 0 && (t[n] == u'-' || t[n] == u'+')) || t[n] == u'.')) ++n;
    // Takes the leading number only, so "12abc" gives 12. Text that gives no valid number, such as
    // an empty box or "1.2.3", reads as 0.
    const double v = t.left(n).toDouble();
    // The number is a grid row index, with the fixed rows counted from 0. Too high a number goes
    // to the last row and too low a one to the first data row; the box then shows the row actually
    // reached.
    if (v > Grid->Rows() - 1) {
        cmddown_Click();
        txtgotolineno->setText(QString::number(Grid->Row()));
    } else if (v < Grid->FixedRows()) {
        cmdtop_Click();
        txtgotolineno->setText(QString::number(Grid->Row()));
    } else {
        // Rounding can't leave the valid range, since v already lies between two whole limits; 2.5
        // goes to row 3.
        const int row = int(std::lround(v));
        Grid->SetRow(row);
        Grid->SetTopRow(row);
    }
    // The arrow keys then move in the grid at once instead of staying in the box.
    Grid->setFocus();
}

void QorGridControl::imgin_Click()
{
    Grid->SetFontSize(Grid->FontSize() + 1);
    // The column sizes are fitted again after each font change, or the larger text would no longer
    // fit them.
    Grid->AutoSize(0, Grid->Cols() - 1);
}

void QorGridControl::imgout_Click()
{
    // The font stays readable: zooming out ends at 4 points.
    if (Grid->FontSize() - 1 < 4) return;
    // From 5 points the step to 4 is still made; from 4.5 it would give 3.5, and the test above
    // has already returned.
    Grid->SetFontSize(Grid->FontSize() - 1);
    Grid->AutoSize(0, Grid->Cols() - 1);
}

// The current column's index is the number of columns to freeze, and 0 releases them.
// ChkAutoFilter_Click also calls this after clearing the tick in code, as setChecked alone raises
// no click.
void QorGridControl::ChkFreeze_Click() { Grid->SetFrozenCols(ChkFreeze->isChecked() ? Grid->Col() : 0); }
void QorGridControl::mnufcol_Click() { Grid->SetFrozenCols(mnufcol->isChecked() ? Grid->Col() : 0); }
void QorGridControl::mnufrow_Click() { Grid->SetFrozenRows(mnufrow->isChecked() ? Grid->Row() : 0); }

void QorGridControl::cmdsearch_Click()
{
    // The dialog is given the grid before exec, which blocks until it closes, so it can live on
    // the stack. The top-level window as parent keeps it above the whole form.
    Frmfind dlg(window());
    dlg.FrmFindDialogShow(Grid);
    dlg.exec();
}

void QorGridControl::cmd1_Click()
{
    FrmColumnSetting dlg(window());
    dlg.FrmShowColumnSetting(Grid);
    dlg.exec();
}

// ---------------------------------------------------------------- aggregate

void QorGridControl::ResetFunctionMenu()
{
    // The label is hidden too, because its text belongs to the function that was ticked before. It
    // returns with the next selection change.
    for (QAction* a : {mnuNone, mnuavg, mnucount, mnumax, mnumin, mnusum}) a->setChecked(false);
    lblsum->hide();
}

void QorGridControl::ChooseFunction(const QString& itemName)
{
    // A click has already toggled the item's own tick. Clearing all of them and ticking the named
    // one makes the items exclude each other and keeps a second click from leaving none ticked. A
    // name that matches no item leaves all of them clear.
    ResetFunctionMenu();
    for (QAction* a : {mnuNone, mnuavg, mnucount, mnumax, mnumin, mnusum})
        if (a->objectName() == itemName) a->setChecked(true);
}

void QorGridControl::gridAfterSelChange(int oldRowSel, int oldColSel, int newRowSel, int newColSel)
{
    const int row = Grid->Row(), col = Grid->Col();
    struct Fn {
        QAction* item;
        const char* prefix;
        int code;
    };
    // The first ticked item in this order is used. The prefix is put before the value in the
    // label, and the code tells the grid what to compute.
    const Fn order[] = {{mnusum, "Sum=", fg::flexSTSum},
                        {mnumax, "Max=", fg::flexSTMax},
                        {mnucount, "Count=", fg::flexSTCount},
                        {mnumin, "Min=", fg::flexSTMin},
                        {mnuavg, "Average=", fg::flexSTAverage}};
    // Without a current cell or a selection end there is no range to compute, so the label stays
    // as it is. The rest still runs, so the stored ends and the host stay up to date.
    if (row >= 0 && col >= 0 && newRowSel >= 0) {
        for (const Fn& f : order)
            if (f.item->isChecked()) {
                // The total covers the current column only, from the current row to the end of the
                // selection, even if more columns are selected.
                lblsum->setText(QString::fromLatin1(f.prefix) +
                                AggregateText(Grid->Aggregate(f.code, row, col, newRowSel, col)));
                break;
            }
        bool show = true;
        if (mnuNone->isChecked()) show = false;
        else if (!mnucount->isChecked()) {
            int numbers = 0;
            // A total of a single number says nothing new, so at least two numeric cells are
            // needed. Counting stops at the second, which keeps a long selection cheap. Count is
            // exempt, as it makes sense for text too.
            for (int r = row; r <= newRowSel && numbers < 2; ++r)
                if (isNumeric(Grid->TextMatrix(r, col))) ++numbers;
            show = numbers >= 2;
        }
        lblsum->setVisible(show);
        // The label's width depends on its new text, so it has to be placed again.
        layoutControls();
    }
    // Stored before the signal goes out. mnucopy_Click and mnupaste_Click read these values later
    // to know how far the selection reached.
    LastRowSel_ = newRowSel;
    LastColSel_ = newColSel;
    emit AfterSelChange(oldRowSel, oldColSel, newRowSel, newColSel);
}

// ---------------------------------------------------------------- mouse, copy, paste

void QorGridControl::gridMouseDown(int button)
{
    // Set on each press, before the menu can open, since the host may change whether the grid can
    // be edited at any time.
    mnupaste->setEnabled(Grid->Editable() != 0);
    if (button == 2 && Grid->Row() != 0) platform::PopupMenu(*menumaster_, QCursor::pos());
    // A press on a filter mark opens the column's value list and nothing
    // else: the current cell and the selection stay as they were.
    const int r = Grid->MouseRow(), c = Grid->MouseCol();
    if (r >= 0 && c >= 0 && !Grid->Cell(fg::flexcpPicture, r, c).isNull()) {
        Grid->SkipPress();
        filterMouseDown(r, c);
        return;
    }
    if (r != -1) Grid->SetRow(r);
    if (c != -1) Grid->SetCol(c);
}

void QorGridControl::mnucopy_Click()
{
    QClipboard* cb = QApplication::clipboard();
    cb->clear();
    // Puts back the selection end last reported by the grid, so that Clip returns that block.
    Grid->SetColSel(int(LastColSel_));
    Grid->SetRowSel(int(LastRowSel_));
    cb->setText(Grid->Clip());
}

void QorGridControl::mnupaste_Click()
{
    const QString T = QApplication::clipboard()->text();
    if (T.isEmpty()) return;
    // Lines end at CR LF, LF or CR, whichever program put the text there; a
    // final line end adds no row.
    QString clip = T;
    // The pairs go first; otherwise the single replacement below would turn each CR LF into two
    // line ends and add empty rows.
    clip.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    clip.replace(u'\n', u'\r');
    const QStringList pieces = clip.split(u'\r');
    int n = int(pieces.size());
    // "a", CR LF, "b", CR LF splits into "a", "b" and an empty piece, and counts as two rows. An
    // empty line in the middle still counts.
    if (n > 1 && pieces.last().isEmpty()) --n;
    if (n <= 0) return;
    const int row = Grid->Row(), col = Grid->Col();
    if (row < 0 || col < 0) return;

    // Only one row is selected: the selection grows to the size of the clipboard, cut off at the
    // grid's edges. Three lines of two fields pasted at row 5, column 1 fill rows 5 to 7 and
    // columns 1 to 2. The width is taken from the first line. Afterwards the starting cell is
    // selected again.
    if (int(LastRowSel_) == row) {
        const int fields = int(pieces.first().count(u'\t')) + 1;
        Grid->Select(row, col, std::min(row + n - 1, Grid->Rows() - 1), std::min(col + fields - 1, Grid->Cols() - 1));
        Grid->SetClip(clip);
        emit AfterEdit(Grid->RowSel(), Grid->ColSel());
        Grid->Select(row, col);
    } else if (int(LastRowSel_) - row + 1 >= n) {
        // The selection has room for the clipboard at least once, so it is repeated downwards as
        // often as it fits whole. With 7 rows selected and 3 lines, h goes 7, 4, 1: two copies are
        // written and the last row is left alone. AfterEdit goes out once per copy.
        int h = int(LastRowSel_) - row + 1;
        const int endCol = int(LastColSel_);
        int r = row;
        while (h >= n) {
            Grid->Select(r, col, r + n - 1, endCol);
            Grid->SetClip(clip);
            emit AfterEdit(Grid->RowSel(), Grid->ColSel());
            Grid->Select(r, col);
            Grid->viewport()->update();
            r += n;
            // After the last copy r can lie just past the end of the grid, where there is no row
            // to make current.
            if (r < Grid->Rows()) Grid->SetRow(r);
            h -= n;
        }
    } else {
        // More lines than selected rows: the selection isn't enlarged, and the text is applied to
        // it as it stands.
        Grid->SetClip(clip);
        emit AfterEdit(Grid->RowSel(), Grid->ColSel());
        Grid->Select(row, col);
    }
    Grid->viewport()->update();
}

// ---------------------------------------------------------------- auto filter

void QorGridControl::SetHeaderMarks(const QPixmap& pm)
{
    // The marks sit in the lowest fixed row: with two fixed rows that is row 1. Without fixed rows
    // it is row 0. ChkAutoFilter_Click and submenu_Click work out the same row and have to agree
    // with this.
    const int header = Grid->FixedRows() > 0 ? Grid->FixedRows() - 1 : 0;
    if (Grid->Cols() == 0 || Grid->Rows() == 0) return;
    Grid->SetCell(fg::flexcpPicture, header, 0, header, Grid->Cols() - 1, pm);
    Grid->SetCell(fg::flexcpPictureAlignment, header, 0, header, Grid->Cols() - 1, fg::flexPicAlignRightCenter);
}

void QorGridControl::ChkAutoFilter_Click()
{
    const int header = Grid->FixedRows() > 0 ? Grid->FixedRows() - 1 : 0;
    if (ChkAutoFilter->isChecked()) {
        // The sorting setting is saved here and restored when the filter is switched off. In
        // between it is 0, so the header cells serve the filter marks.
        SavedExplorerBar = int16_t(Grid->ExplorerBar());
        ChkFreeze->setChecked(false);
        ChkFreeze_Click();
        Grid->SetExplorerBar(0);
        SetHeaderMarks(Picture1);
        // Makes room for the mark, 100 twips in each column and in the header row. The other
        // branch takes off the same amount, so both have to change together or the sizes drift
        // with each switch.
        for (int c = 0; c < Grid->Cols(); ++c) Grid->SetColWidth(c, Grid->ColWidth(c) + 100);
        Grid->SetRowHeight(header, Grid->RowHeight(header) + 100);
    } else {
        Grid->SetRowHeight(header, Grid->RowHeight(header) - 100);
        if (Grid->Cols() > 0) Grid->SetCell(fg::flexcpPicture, header, 0, header, Grid->Cols() - 1, QPixmap());
        for (int c = 0; c < Grid->Cols(); ++c) Grid->SetColWidth(c, Grid->ColWidth(c) - 100);
        Grid->SetExplorerBar(SavedExplorerBar);
        // Switching the filter off shows every data row again, whatever had hidden it.
        std::vector<int> rows;
        for (int r = Grid->FixedRows(); r < Grid->Rows(); ++r) rows.push_back(r);
        Grid->SetRowsHidden(rows, false);
    }
}

void QorGridControl::filterMouseDown(int r, int c)
{
    filterCol_ = c;
    // pictemp holds the mark to put back once the menu is done. submenu_Click may replace it
    // during the choice, so the last line then sets the new mark rather than the old one.
    pictemp = Grid->Cell(fg::flexcpPicture, r, c).value<QPixmap>();
    Grid->SetCell(fg::flexcpPicture, r, c, r, c, Image1);
    // The list is rebuilt just before it opens, so it shows the values of this column as the rows
    // stand now.
    FillFilterMenu();
    // Just below the cell.
    const QRect cell = Grid->visualRect(Grid->Model()->index(r, c));
    platform::PopupMenu(*MnuFilter_, Grid->viewport()->mapToGlobal(cell.bottomLeft() + QPoint(0, 1)));
    Grid->SetCell(fg::flexcpPicture, r, c, r, c, pictemp);
}

void QorGridControl::FillFilterMenu()
{
    // The items go later: this runs while the menu that triggered one of them closes.
    while (submenu.size() > 1) {
        QAction* old = submenu.takeLast();
        MnuFilter_->removeAction(old);
        old->deleteLater();
    }
    submenu[0]->setText(QStringLiteral("(Select All)"));
    auto add = [this](const QString& value) {
        // Qt menus take a single "&" as the sign for a shortcut letter, so it is doubled for
        // display. The plain value is kept as the item's data, and that is what submenu_Click
        // compares with.
        QAction* a = MnuFilter_->addAction(QString(value).replace(u'&', QStringLiteral("&&")));
        a->setData(value);
        a->setObjectName(QStringLiteral("submenu%1").arg(submenu.size()));
        const int index = int(submenu.size());
        connect(a, &QAction::triggered, this, [this, index] { submenu_Click(index); });
        submenu << a;
        return a;
    };
    // Index 0 is "(Select All)", 1 is "(Blank)" and the values start at 2. submenu_Click relies on
    // these places, so a new fixed item must not go in between.
    add(QStringLiteral("(Blank)"));
    // Before the first press on a mark there may be no filter column; the current column is used
    // then.
    const int col = filterCol_ >= 0 ? filterCol_ : Grid->Col();
    QSet<QString> seen;
    int more = 0;
    for (int r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
        // Rows already hidden are left out, so after a filter on one column the others offer only
        // values that still occur.
        if (Grid->RowHidden(r)) continue;
        const QString t = Grid->TextMatrix(r, col);
        // Empty cells are covered by "(Blank)". Values that differ only in case are listed
        // separately here.
        if (t.isEmpty() || seen.contains(t)) continue;
        seen.insert(t);
        // A menu of thousands of values is of no use and slow to draw: the
        // list stops, and its last item says how many values it leaves out.
        if (int(submenu.size()) - 2 >= kFilterValues) ++more;
        else add(t);
    }
    if (more > 0) {
        QAction* note = MnuFilter_->addAction(QStringLiteral("(%1 more values not listed)").arg(more));
        note->setObjectName(QStringLiteral("submenuMore"));
        note->setEnabled(false);
        // The note goes into the list so that the next filling removes it as well. It is disabled
        // and not connected, so its index is never chosen.
        submenu << note;
    }
}

void QorGridControl::submenu_Click(int Index)
{
    // Guards against an index from a menu that has since been refilled with fewer items.
    if (Index < 0 || Index >= submenu.size()) return;
    const int col = filterCol_ >= 0 ? filterCol_ : Grid->Col();
    const int header = Grid->FixedRows() > 0 ? Grid->FixedRows() - 1 : 0;
    std::vector<int> rows;
    // Shows every data row and resets all the marks, so it lifts the filters of the other columns
    // too, not just this one.
    if (Index == 0) {
        for (int r = Grid->FixedRows(); r < Grid->Rows(); ++r) rows.push_back(r);
        Grid->SetRowsHidden(rows, false);
        SetHeaderMarks(Picture1);
        pictemp = Picture1;
    } else if (Index == 1) {
        // Hides the rows that have text in the column and leaves the empty ones.
        for (int r = Grid->FixedRows(); r < Grid->Rows(); ++r)
            if (!Grid->TextMatrix(r, col).isEmpty()) rows.push_back(r);
        Grid->SetRowsHidden(rows, true);
    } else {
        const QString value = submenu[Index]->data().toString();
        // Marks the column as filtered. pictemp has to be changed as well, because filterMouseDown
        // writes it back into the cell after the menu.
        Grid->SetCell(fg::flexcpPicture, header, col, header, col, picselected);
        pictemp = picselected;
        // Rows are only hidden here, never shown, so filters add up: a value chosen in one column
        // and then one in another leaves the rows that match both. The comparison ignores case, so
        // choosing "Oslo" keeps "OSLO" too.
        for (int r = Grid->FixedRows(); r < Grid->Rows(); ++r)
            if (Grid->TextMatrix(r, col).compare(value, Qt::CaseInsensitive) != 0) rows.push_back(r);
        Grid->SetRowsHidden(rows, true);
    }
    // The visible rows have changed, so the items are built anew to match them.
    FillFilterMenu();
}

}  // namespace grids
