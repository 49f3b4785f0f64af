/*
 * Shows the clients in a grid with one search box for the code and one for the name. Each change
 * in a box runs that box's query and rebuilds the whole grid through FillGridEmp; the two boxes
 * are not combined. A double click either opens the saved forms of the client or makes the row the
 * current client in the shell's globals, which ClientMode then follows with the forms window. An
 * event filter on the window and its controls handles the keys before the controls do. The window
 * must be shown before Form_Load, which measures and fills it.
 */
#include "forms/frmList.h"

#include "platform/db/ServerAway.h"

#include "controls/Placement.h"
#include "controls/cmd.h"
#include "forms/frmform.h"
#include "forms/frmsave.h"
#include "platform/SkipFailure.h"
#include "platform/db/ServerAway.h"
#include "platform/grid/FlexGrid.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"
#include "shell/ClientFields.h"
#include "shell/Database.h"
#include "shell/Globals.h"
#include "shell/MDIMain.h"
#include "shell/MainCommands.h"
#include "shell/WindowHelpers.h"

#include <algorithm>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <cmath>

namespace forms {

using platform::grid::FlexGrid;

using platform::SkipFailure;

namespace {

// Cuts blanks at the end only; leading blanks and other white space stay, unlike with trimmed().
QString rtrim(QString s)
{
    while (!s.isEmpty() && s.back() == u' ') s.chop(1);
    return s;
}

QLineEdit* makeBox(QWidget* parent, const char* name, const char* accessible, const QRect& geometry)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setAccessibleName(QString::fromLatin1(accessible));
    e->setGeometry(geometry);
    return e;
}

// The status names of listfill by code, matched as the server compares the
// codes: without regard to case, accents or trailing blanks. The first row of
// a code wins, as the first row of a look-up by that code would.
class StatusNames {
public:
    StatusNames() = default;
    explicit StatusNames(platform::db::Recordset rs)
    {
        // Field 0 is the code and field 1 the name.
        for (; !rs.eof(); rs.moveNext()) {
            const QString key = fold(rs.field(0).text());
            if (!names_.contains(key)) names_.insert(key, rs.field(1).text());
        }
    }
    // Empty when there is no such row.
    QString NameOf(const QString& code) const { return names_.value(fold(code)); }

private:
    static QString fold(const QString& code)
    {
        QString s = code;
        while (!s.isEmpty() && s.back() == u' ') s.chop(1);
        // Pure ASCII has no accents to remove, so it skips the costly normalisation and goes
        // straight to case folding.
        bool plain = true;
        for (QChar c : s)
            if (c.unicode() >= 0x80) plain = false;
        if (plain) return s.toCaseFolded();
        QString out;
        // Decomposition splits an accented letter into the letter and its mark, and the mark is
        // dropped: "É " loses its blank, becomes E plus an accent, then E, and is folded to "e".
        // Look-ups go through the same fold, so both sides agree.
        for (QChar c : s.normalized(QString::NormalizationForm_D))
            if (c.category() != QChar::Mark_NonSpacing) out += c;
        return out.toCaseFolded();
    }
    QHash<QString, QString> names_;
};

// The order here is the order of the parts in the Address column.
const char* const kAddressColumns[] = {"cHouseNo", "cHouseName", "cStreet", "cArea", "cCity",   "cState", "cPin",
                                       "cStdCode", "cPhone",     "cMobile", "cFax",  "cEmail", "cWebSite"};

}  // namespace

frmList::frmList(QWidget* parent) : shell::ChildWindow(parent)
{
    setObjectName(QStringLiteral("frmList"));
    setWindowTitle(QStringLiteral(" "));
    resize(792, 540);

    Frame1_ = new QFrame(this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    Frame1_->setGeometry(4, 4, 784, 532);

    txtEmpCode_ = makeBox(Frame1_, "txtEmpCode", "Code No", QRect(8, 8, 120, 24));
    txtEmpName_ = makeBox(Frame1_, "txtEmpName", "Employee Name", QRect(136, 8, 300, 24));

    vsfEmpList_ = new FlexGrid(Frame1_);
    vsfEmpList_->setObjectName(QStringLiteral("vsfEmpList"));
    vsfEmpList_->setGeometry(8, 40, 768, 448);
    vsfEmpList_->SetSelectionMode(platform::grid::flexSelectionByRow);

    cmd1_ = controls::MakeButton(Frame1_, "cmd1", "E&xit", QRect(572, 496, 100, 28));
    Command1_ = controls::MakeButton(Frame1_, "Command1", "&Back", QRect(676, 496, 100, 28));

    // textChanged also fires when the text is set by code, so setting a box from elsewhere runs
    // its query as well.
    connect(txtEmpCode_, &QLineEdit::textChanged, this, [this] { txtEmpCode_Change(); });
    connect(txtEmpName_, &QLineEdit::textChanged, this, [this] { txtEmpName_Change(); });
    connect(vsfEmpList_, &FlexGrid::DblClick, this, [this] { vsfEmpList_DblClick(); });
    connect(vsfEmpList_, &FlexGrid::RowColChange, this, [this] { vsfEmpList_RowColChange(); });
    connect(cmd1_, &controls::cmd::Click, this, [this] { cmd1_Click(); });
    connect(Command1_, &controls::cmd::Click, this, [this] { Command1_Click(); });

    // Key preview: the window sees every key of its controls first.
    installEventFilter(this);
    // The search runs through all levels of children but finds only those that exist now, so this
    // has to stay behind the creation of the controls. A control added later needs its own filter.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

frmList::~frmList() = default;

ClientListRow frmList::SelectedClient() const { return ClientOnRow(*vsfEmpList_); }

// Going down to no rows first discards the previous result before the columns are set up again.
// The column order is a contract: FillGridEmp writes its cells by these numbers, and the double
// click reads the code from column 0 and the name from column 1.
void frmList::Setgrid()
{
    vsfEmpList_->SetRows(0);
    vsfEmpList_->SetFixedCols(0);
    vsfEmpList_->SetCols(7);
    vsfEmpList_->SetRows(1);
    vsfEmpList_->SetFixedRows(1);
    const char* const headers[] = {"Code No",    "Employee Name", "Status", "DO Birth/Incorporation",
                                   "PAN No", "Father Name",   "Address"};
    for (int c = 0; c < 7; ++c) vsfEmpList_->SetTextMatrix(0, c, QString::fromLatin1(headers[c]));
}

void frmList::FillGridEmp(const shell::ClientQuery& query)
{
    Setgrid();
    // The statement is kept for the record without the field key it carries.
    SqlText = shell::MaskFieldKey(query.sql);
    platform::db::Recordset rs;
    try {
        rs = RunClientQuery(query);
    } catch (const std::exception& e) {
        // The grid keeps its header row alone, each header whole; an empty list
        // must not pass for a practice without clients.
        platform::db::ReportServerAway(e);
        SkipFailure([&] { fitColumns(); });
        return;
    } catch (...) {
        SkipFailure([&] { fitColumns(); });
        return;
    }
    // Every status name in one look-up, not one statement per client.
    StatusNames statuses;
    // When this look-up fails the names stay empty: the clients are still listed, with a blank
    // status.
    SkipFailure([&] { statuses = StatusNames(shell::ClientStatusNames()); });
    // Where a name occurs twice (stored and decoded), the decoded one is the later.
    auto last = [&](const char* name) {
        // The loop has no early exit, so the last match stands; -1 means that the result has no
        // such column.
        int at = -1;
        for (int i = 0; i < rs.fieldCount(); ++i)
            if (rs.fieldName(i).compare(QLatin1String(name), Qt::CaseInsensitive) == 0) at = i;
        return at;
    };
    const int code = rs.indexOf(QStringLiteral("cCodeNo")), status = rs.indexOf(QStringLiteral("cStatus"));
    const int first = last("cName"), mid = last("cMidName"), lastName = last("cLastName"), dob = last("dDob"),
              pan = last("CPan"), father = last("CFather");
    std::vector<int> address;
    for (const char* c : kAddressColumns) address.push_back(last(c));
    const auto& rows = rs.rows();
    const int count = static_cast<int>(rows.size());
    // The cells are written without a signal each; the view hears of them once.
    vsfEmpList_->SetRedraw(false);
    SkipFailure([&] { vsfEmpList_->SetRows(1 + count); });
    for (int k = 0; k < count; ++k) {
        const std::vector<QVariant>& values = rows[static_cast<size_t>(k)];
        const int row = k + 1;
        auto value = [&](int index) {
            // A column missing from the result ends only the cell being computed, because cell()
            // runs each computation inside SkipFailure. The other cells of the row are still
            // filled.
            if (index < 0) throw platform::db::DbError(QStringLiteral("No such field"));
            return platform::db::Field(QString(), values[static_cast<size_t>(index)]).text();
        };
        auto cell = [&](int col, auto compute) {
            SkipFailure([&] { vsfEmpList_->SetTextMatrix(row, col, compute()); });
        };
        cell(0, [&] { return value(code); });
        cell(1, [&] {
            // The middle and last names bring their own blank, so "Ann", "" and "Lee" give "Ann
            // Lee" with a single blank.
            QString name = value(first).trimmed();
            const QString m = value(mid).trimmed();
            const QString l = value(lastName).trimmed();
            if (!m.isEmpty()) name += u' ' + m;
            if (!l.isEmpty()) name += u' ' + l;
            return name;
        });
        cell(2, [&] { return statuses.NameOf(value(status).trimmed()); });
        cell(3, [&] { return value(dob); });
        cell(4, [&] { return value(pan); });
        cell(5, [&] { return value(father).trimmed(); });
        cell(6, [&] {
            QStringList parts;
            for (int index : address) parts << value(index).trimmed();
            // The outer trim removes the separators that empty parts leave at either end.
            return parts.join(u' ').trimmed();
        });
    }
    // Has to be reached on every path from SetRedraw(false), or the grid would stay frozen; that
    // is why the filling steps in between run inside SkipFailure.
    vsfEmpList_->SetRedraw(true);
    SkipFailure([&] {
        vsfEmpList_->SetColAlignment(0, platform::grid::flexAlignLeftCenter);
        fitColumns();
    });
}

void frmList::fitColumns()
{
    // Each column as wide as its widest text, as the item view would size it
    // (text plus the item margins), from the font in one pass over every row.
    // Shaping every text is the slow part, so a text of Latin letters is summed
    // from the advances of its characters, and only the widest few are shaped
    // too (kerning moves a width a little; the wider of the two is kept).
    // Texts of other scripts are shaped.
    const QFont font = vsfEmpList_->font();
    // The advances are kept from one call to the next, since each keystroke in a search box refits
    // the columns. They hold for one font only, so a changed font starts the table anew.
    if (font != widthsFont_) {
        // The table covers the characters below U+0300, where the combining marks begin; -1 marks
        // an advance that has not been measured yet.
        advances_.assign(0x300, -1);
        widthsFont_ = font;
    }
    const QFontMetricsF fm(font);
    auto summed = [&](const QString& text) -> qreal {
        qreal w = 0;
        for (QChar ch : text) {
            const char16_t u = ch.unicode();
            // A negative sum tells the caller that this text has to be shaped instead.
            if (u >= advances_.size()) return -1;
            if (advances_[u] < 0) advances_[u] = fm.horizontalAdvance(ch);
            w += advances_[u];
        }
        return w;
    };
    platform::grid::FlexGridModel* model = vsfEmpList_->Model();
    const int rows = vsfEmpList_->Rows();
    const int fixed = std::min(vsfEmpList_->FixedRows(), rows);
    // What the grid draws beside a cell's text; a header also holds the sort mark.
    const int margin = vsfEmpList_->TextMargin(fixed);
    QFont boldFont = font;
    boldFont.setBold(true);
    const QFontMetricsF fmBold(boldFont);
    constexpr size_t kShaped = 16;
    std::vector<std::pair<qreal, int>> widths;
    widths.reserve(static_cast<size_t>(rows));
    for (int c = 0; c < vsfEmpList_->Cols(); ++c) {
        widths.clear();
        qreal widest = 0;
        int header = 0;
        for (int r = 0; r < fixed; ++r) {
            const QString text = model->Text(r, c);
            if (text.isEmpty()) continue;
            // Headers are few, so they are always shaped, in bold where the cell is bold.
            const qreal w = (model->Bold(r, c) ? fmBold : fm).horizontalAdvance(text);
            header = std::max(header, int(std::ceil(w)) + vsfEmpList_->TextMargin(r));
        }
        for (int r = fixed; r < rows; ++r) {
            const QString text = model->Text(r, c);
            if (text.isEmpty()) continue;
            const qreal w = summed(text);
            if (w < 0) widest = std::max(widest, fm.horizontalAdvance(text));
            else widths.emplace_back(w, r);
        }
        const size_t shaped = std::min(kShaped, widths.size());
        // Brings the 16 widest sums to the front without sorting the rest: with 5000 Latin texts
        // in a column, 16 are shaped instead of 5000.
        std::partial_sort(widths.begin(), widths.begin() + static_cast<std::ptrdiff_t>(shaped), widths.end(),
                          [](const auto& a, const auto& b) { return a.first > b.first; });
        for (size_t i = 0; i < shaped; ++i)
            widest = std::max({widest, widths[i].first, fm.horizontalAdvance(model->Text(widths[i].second, c))});
        // The header width already contains its own margin; only the data width still needs one. A
        // widest text of 80.3 with a margin of 10 gives 81 + 10 = 91, and a header of 95 would
        // win.
        vsfEmpList_->horizontalHeader()->resizeSection(c, std::max(header, int(std::ceil(widest)) + margin));
    }
}

void frmList::Form_Load()
{
    SkipFailure([&] {
        ApplyFormStyle(this);
        // Maximised before the scaling, so that it measures the area the window gets.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->showMaximized();
        ScaleFormToScreen(this);
        Form_Resize();  // the frame is placed again at its new size
    });
    // Kept apart from the layout above, so a failure there does not leave the list unfilled.
    SkipFailure([&] { FillGridEmp(shell::AllClients()); });
    SkipFailure([&] {
        // Two rows mean the header and at least one client; with the header alone there is nothing
        // to select.
        if (vsfEmpList_->Rows() >= 2) {
            vsfEmpList_->SetRow(1);
            vsfEmpList_->SetCol(1);
        }
    });
}

void frmList::Form_Activate()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->showMaximized();
    else showMaximized();
}

void frmList::Form_Resize()
{
    const QRect inner = contentsRect();
    // Centres the frame, but never moves its top left corner out of view: a width of 1000 puts the
    // 784 wide frame at 108, while a width of 700 would give -42 and is held at 0.
    Frame1_->move(std::max(0, (inner.width() - Frame1_->width()) / 2), std::max(0, (inner.height() - Frame1_->height()) / 2));
}

void frmList::Form_Unload() { SkipFailure([] { shell::FlushDatabase(); }); }

void frmList::Form_KeyDown(int KeyCode, int)
{
    if (KeyCode == Qt::Key_F12) {
        // F12 steps back to the previous control, like Shift+Tab.
        focusNextPrevChild(false);
    } else if (KeyCode == Qt::Key_Escape) {
        closeWindow();
    }
}

void frmList::txtEmpCode_Change()
{
    // Only the code counts here; text standing in the name box is ignored until it changes.
    FillGridEmp(shell::ClientsByCode(txtEmpCode_->text()));
}

void frmList::txtEmpName_Change()
{
    FillGridEmp(shell::ClientsByName(txtEmpName_->text()));
}

void frmList::vsfEmpList_RowColChange()
{
    // Nothing of the grid's looks depends on the current cell here.
}

void frmList::vsfEmpList_DblClick()
{
    const int row = vsfEmpList_->Row();
    // The header row is no client.
    if (row < 1 || row >= vsfEmpList_->Rows()) return;
    const QString code = rtrim(vsfEmpList_->TextMatrix(row, 0));
    bool hasFolder = false;
    SkipFailure([&] {
        // The code becomes part of a path, so the name test comes first and a refused code never
        // reaches the file system.
        hasFolder = platform::IsSafeName(code) &&
                    platform::FolderExists(platform::JoinPath({shell::DataPath, QStringLiteral("SaveForm"), code}));
    });
    // A client with a saved folder goes to the saved forms window; this branch leaves
    // CurrentClientCode alone and the list open.
    if (hasFolder) {
        SkipFailure([&] {
            if (auto* saved = dynamic_cast<SavedFormsRequests*>(shell::OpenRegisteredWindow(QStringLiteral("frmsave"))))
                saved->HideFileNameStrip();
        });
        return;
    }
    if (vsfEmpList_->Rows() < 2) return;
    const QString name = vsfEmpList_->TextMatrix(row, 1);
    // Outside ClientMode the list serves only to pick a client, so it closes after the choice. In
    // ClientMode it stays open and the forms window is opened with the row number.
    if (!shell::ClientMode) {
        shell::CurrentClientCode = vsfEmpList_->TextMatrix(row, 0);
        SkipFailure([&] { shell::MainWindow().SetPanelText(1, name); });
        closeWindow();
        return;
    }
    // Set before the forms window opens, so the new client is already current while that window
    // loads.
    shell::CurrentClientCode = vsfEmpList_->TextMatrix(row, 0);
    SkipFailure([&] { shell::MainWindow().SetPanelText(1, name); });
    SkipFailure([&] {
        if (auto* forms = qobject_cast<frmform*>(shell::OpenRegisteredWindow(QStringLiteral("frmform"))))
            forms->a = static_cast<short>(row);
    });
}

void frmList::cmd1_Click() { closeWindow(); }

void frmList::Command1_Click()
{
    if (platform::MsgBox(QStringLiteral("Wish to Quit?"), platform::vbYesNo) == platform::vbYes) closeWindow();
}

void frmList::closeWindow()
{
    // Inside the MDI area the sub-window has to be closed, as it is the frame around this widget.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else close();
}

// Returning true consumes the event, so the watched control never sees it; whatever is not
// consumed goes on to the base class.
bool frmList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = key->key();
        if (code == Qt::Key_F12 || code == Qt::Key_Escape) {
            Form_KeyDown(code, 0);
            return true;
        }
        const bool box = watched == txtEmpCode_ || watched == txtEmpName_;
        if (box && key->text() == QStringLiteral("'")) return true;  // a typed apostrophe is dropped
        if (box && (code == Qt::Key_Up || code == Qt::Key_Down)) {
            // The arrow key only moves the focus; since it is consumed, the current row does not
            // move with this first press.
            vsfEmpList_->setFocus();
            return true;
        }
        // Enter is swallowed in the boxes and the grid, so it triggers nothing there.
        if ((box || watched == vsfEmpList_) && (code == Qt::Key_Return || code == Qt::Key_Enter)) return true;
    } else if (event->type() == QEvent::FocusIn && (watched == txtEmpCode_ || watched == txtEmpName_)) {
        // Focus events only change the look and are not consumed, since the control still needs
        // them for its own focus handling.
        shell::SetBold(static_cast<QWidget*>(watched));
    } else if (event->type() == QEvent::FocusOut && (watched == txtEmpCode_ || watched == txtEmpName_)) {
        shell::ClearBold(static_cast<QWidget*>(watched));
    }
    return QWidget::eventFilter(watched, event);
}

// Null when the window is not a frmList.
frmList* ClientList() { return qobject_cast<frmList*>(ClientListWindow()); }

QWidget* OpenClientList()
{
    auto* w = new frmList;
    shell::MainWindow().ShowChildWithoutControlBox(w, [w] { w->Form_Activate(); });
    // Comes after showing, because Form_Load looks for the surrounding sub-window to maximise it
    // before the controls are scaled.
    w->Form_Load();
    w->Form_Activate();
    return w;
}

}  // namespace forms
