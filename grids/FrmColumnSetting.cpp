/*
 * Fills a checkable list from a grid's columns and writes each box change straight to the grid,
 * with no confirm step. FrmShowColumnSetting stores the grid and builds the list; after that a
 * clicked box arrives through itemChanged and the two buttons run their own loops, and both paths
 * end in apply. A mark in the header cell's data lets a later fill list a column that apply has
 * hidden. The grid is borrowed, so it must stay alive, with its columns in place, while the boxes
 * can be changed.
 */
#include "grids/FrmColumnSetting.h"

#include "platform/grid/FlexGrid.h"
#include "platform/ui/Colors.h"
#include "platform/ui/WindowGuards.h"
#include "shell/WindowHelpers.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace grids {

namespace fg = platform::grid;
using platform::TwipsToPixelsX;
using platform::TwipsToPixelsY;

namespace {
const QString kHide = QStringLiteral("Hide");
}

// The last fixed row: two fixed rows give row 1, while one or none gives row 0.
int FrmColumnSetting::HeaderRow(const fg::FlexGrid& g) { return g.FixedRows() > 0 ? g.FixedRows() - 1 : 0; }

FrmColumnSetting::FrmColumnSetting(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmColumnSetting"));
    setWindowTitle(QStringLiteral("Column Settings"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    platform::KeepUnminimised(*this);
    setFixedSize(TwipsToPixelsX(4950), TwipsToPixelsY(4395));
    const int w = width(), h = height();

    Label1 = new QLabel(QStringLiteral("Column:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 6, 120, 18);
    lstbox = new QListWidget(this);
    lstbox->setObjectName(QStringLiteral("lstbox"));
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(8.25);
    lstbox->setFont(verdana);
    lstbox->setGeometry(8, 26, w - 110, h - 34);
    const int bx = w - 94;
    cmdselect = new QPushButton(QStringLiteral("Select"), this);
    cmdselect->setObjectName(QStringLiteral("cmdselect"));
    cmdselect->setGeometry(bx, 26, 86, 25);
    cmdinvert = new QPushButton(QStringLiteral("Invert"), this);
    cmdinvert->setObjectName(QStringLiteral("cmdinvert"));
    cmdinvert->setGeometry(bx, 56, 86, 25);
    CmdClose = new QPushButton(QStringLiteral("Close"), this);
    CmdClose->setObjectName(QStringLiteral("CmdClose"));
    CmdClose->setGeometry(bx, 86, 86, 25);

    connect(cmdselect, &QPushButton::clicked, this, &FrmColumnSetting::cmdselect_Click);
    connect(cmdinvert, &QPushButton::clicked, this, &FrmColumnSetting::cmdinvert_Click);
    connect(CmdClose, &QPushButton::clicked, this, &FrmColumnSetting::CmdClose_Click);
    connect(lstbox, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!filling_) apply(item);
    });
    shell::ApplyFormStyle(this);
}

void FrmColumnSetting::FrmShowColumnSetting(fg::FlexGrid* vGrid)
{
    ColumnGrid = vGrid;
    // Building the items raises itemChanged too. Without this flag setCheckState would reach apply
    // before the column number is stored, and the missing number would read as column 0.
    filling_ = true;
    lstbox->clear();
    if (vGrid) {
        const int header = HeaderRow(*vGrid);
        for (int c = 0; c < vGrid->Cols(); ++c) {
            const bool shown = vGrid->ColWidth(c) != 0 && !vGrid->ColHidden(c);
            const bool marked = vGrid->ColHidden(c) && vGrid->Cell(fg::flexcpData, header, c).toString() == kHide;
            // A column hidden without the mark gets no box, and neither does an unhidden one of
            // width 0.
            if (!shown && !marked) continue;
            auto* item = new QListWidgetItem(vGrid->TextMatrix(header, c), lstbox);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
            // Skipped columns make list rows and grid columns differ: if column 1 is left out,
            // column 2 sits in list row 1.
            item->setData(Qt::UserRole, c);
        }
    }
    if (lstbox->count() > 0) lstbox->setCurrentRow(0);
    filling_ = false;
}

void FrmColumnSetting::apply(QListWidgetItem* item)
{
    if (!ColumnGrid || !item) return;
    const int c = item->data(Qt::UserRole).toInt();
    const bool ticked = item->checkState() == Qt::Checked;
    ColumnGrid->SetColHidden(c, !ticked);
    const int header = HeaderRow(*ColumnGrid);
    ColumnGrid->SetCell(fg::flexcpData, header, c, header, c, ticked ? QString() : kHide);
}

void FrmColumnSetting::cmdselect_Click()
{
    for (int i = 0; i < lstbox->count(); ++i) {
        QListWidgetItem* item = lstbox->item(i);
        // With the list's signals blocked, the lambda does not run apply as well. The direct call
        // also covers a box that was already ticked, for which no change would be signalled.
        const QSignalBlocker block(lstbox);
        item->setCheckState(Qt::Checked);
        apply(item);
    }
}

// Flips only the listed columns; a second click brings back the earlier ticks.
void FrmColumnSetting::cmdinvert_Click()
{
    for (int i = 0; i < lstbox->count(); ++i) {
        QListWidgetItem* item = lstbox->item(i);
        const QSignalBlocker block(lstbox);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        apply(item);
    }
}

}  // namespace grids
