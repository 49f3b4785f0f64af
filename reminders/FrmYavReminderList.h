#pragma once
#include <QWidget>

namespace controls {
class cmd;
}
namespace platform::grid {
class FlexGrid;
}
namespace platform::richtext {
class RichTextBox;
}
namespace grids {
class QorGrid;
}

namespace reminders {

// The reminder report: every reminder-pad note of this program with a running
// number, the client's name and the note's plain text; the selected note is
// shown as rich text beside the list. Filled once, when it loads.
class FrmYavReminderList : public QWidget {
    Q_OBJECT
public:
    explicit FrmYavReminderList(QWidget* parent = nullptr);
    ~FrmYavReminderList() override;

    void Form_Load();
    void Form_Resize();
    void cmdClose_Click();
    void vsGrid_RowColChange();

    grids::QorGrid* QorGrid1() const { return QorGrid1_; }
    platform::grid::FlexGrid* vsGrid() const { return vsGrid_; }
    platform::richtext::RichTextBox* RText() const { return RText_; }
    controls::cmd* cmdClose() const { return cmdClose_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillReminders();

    grids::QorGrid* QorGrid1_ = nullptr;
    platform::grid::FlexGrid* vsGrid_ = nullptr;
    platform::richtext::RichTextBox* RText_ = nullptr;
    controls::cmd* cmdClose_ = nullptr;
};

// Opens the report as a maximised child window of the main window without a control box.
FrmYavReminderList* OpenReminderReport();

}  // namespace reminders
