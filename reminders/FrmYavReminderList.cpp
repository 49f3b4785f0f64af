#include "reminders/FrmYavReminderList.h"

#include "controls/cmd.h"
#include "grids/QorGrid.h"
#include "platform/SkipFailure.h"
#include "platform/db/DbError.h"
#include "platform/grid/FlexGrid.h"
#include "platform/os/Locations.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Dialogs.h"
#include "reminders/ReminderNotes.h"
#include "shell/MDIMain.h"
#include "shell/WindowHelpers.h"

#include <QHeaderView>
#include <QMdiSubWindow>

namespace reminders {

using platform::SkipFailure;

namespace {
int px(int twips) { return platform::TwipsToPixelsX(twips); }
int py(int twips) { return platform::TwipsToPixelsY(twips); }
constexpr uint32_t kCloseBackColour = 14215660;  // RGB(236, 233, 216)
}  // namespace

FrmYavReminderList::FrmYavReminderList(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmYavReminderList"));
    setWindowTitle(QStringLiteral("Yav Reminder Report"));
    setAttribute(Qt::WA_DeleteOnClose);

    QorGrid1_ = new grids::QorGrid(this);
    QorGrid1_->setObjectName(QStringLiteral("QorGrid1"));
    QorGrid1_->setGeometry(px(1260), py(630), px(7530), py(3885));

    RText_ = new platform::richtext::RichTextBox(this);
    RText_->setObjectName(QStringLiteral("RText"));

    cmdClose_ = new controls::cmd(this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    cmdClose_->SetButtonType(3);
    cmdClose_->SetColorScheme(2);
    cmdClose_->SetCaption(QStringLiteral("&Close"));
    cmdClose_->SetBackColor(kCloseBackColour);
    cmdClose_->SetBackOver(kCloseBackColour);
    cmdClose_->SetForeColor(0);
    cmdClose_->SetForeOver(0);
    cmdClose_->resize(px(1215), py(375));
    connect(cmdClose_, &controls::cmd::Click, this, &FrmYavReminderList::cmdClose_Click);
}

FrmYavReminderList::~FrmYavReminderList() = default;

void FrmYavReminderList::Form_Load()
{
    shell::ApplyFormStyle(this);
    vsGrid_ = QorGrid1_->FlexGrid();
    connect(vsGrid_, &platform::grid::FlexGrid::RowColChange, this, &FrmYavReminderList::vsGrid_RowColChange);
    FillReminders();
    vsGrid_->SetAllowBigSelection(false);
}

void FrmYavReminderList::FillReminders()
{
    platform::db::Recordset rs;
    try {
        rs = reminders::ReminderReport(platform::Locations::ExeName());
    } catch (const platform::db::DbError& e) {
        // An empty list would say "no notes": say what went wrong instead.
        platform::ShowFailure(e, platform::vbCritical);
        return;
    }
    vsGrid_->SetDataSource(rs);
    vsGrid_->SetColHidden(0, true);
    vsGrid_->SetColHidden(1, true);
    for (int i = 1; i < vsGrid_->Rows(); ++i) {
        vsGrid_->SetTextMatrix(i, 2, QString::number(i) + u'.');
        SkipFailure([&] {
            RText_->SetTextRTF(reminders::NoteBytes(vsGrid_->TextMatrix(i, 1)));
            vsGrid_->SetTextMatrix(i, 4, RText_->Text());
        });
    }
    // Numbers and names show whole; the reminder takes the rest of the width.
    SkipFailure([&] {
        vsGrid_->AutoSize(2, 3);
        vsGrid_->horizontalHeader()->setStretchLastSection(true);
    });
    // The first note is the current one, as the grid sets it after binding.
    if (vsGrid_->Row() < vsGrid_->FixedRows() && vsGrid_->Rows() > vsGrid_->FixedRows())
        vsGrid_->SetRow(vsGrid_->FixedRows());
    vsGrid_RowColChange();
}

void FrmYavReminderList::vsGrid_RowColChange()
{
    SkipFailure([&] {
        const int row = vsGrid_->Row();
        if (row < vsGrid_->FixedRows()) {
            RText_->clear();
            return;
        }
        RText_->SetTextRTF(reminders::NoteBytes(vsGrid_->TextMatrix(row, 1)));
    });
}

void FrmYavReminderList::Form_Resize()
{
    const int w = platform::PixelsToTwipsX(width()), h = platform::PixelsToTwipsY(height());
    SkipFailure([&] {
        cmdClose_->move(px(w - platform::PixelsToTwipsX(cmdClose_->width()) - 150),
                        py(h - platform::PixelsToTwipsY(cmdClose_->height()) - 50));
    });
    SkipFailure([&] {
        if (w - 150 > 0 && h - 650 > 0) RText_->setGeometry(px(int(0.75 * w)), py(75), px(int(0.25 * w) - 150), py(h - 650));
    });
    // The grid takes the area left of the note viewer.
    SkipFailure([&] {
        if (w > 0 && h - 650 > 0) QorGrid1_->setGeometry(px(75), py(75), px(int(0.75 * w) - 150), py(h - 650));
    });
}

void FrmYavReminderList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void FrmYavReminderList::cmdClose_Click() { close(); }

FrmYavReminderList* OpenReminderReport()
{
    auto* report = new FrmYavReminderList;
    shell::MDIMain& main = shell::MainWindow();
    QMdiSubWindow* sub = main.ShowChildWithoutControlBox(report);
    report->Form_Load();
    sub->showMaximized();
    return report;
}

}  // namespace reminders
