#include "forms/frmform.h"

#include "controls/Placement.h"
#include "controls/b8SideTab.h"
#include "controls/cmd.h"
#include "forms/Catalogue.h"
#include "forms/CurrentClient.h"
#include "forms/Maintenance.h"
#include "forms/frmsave.h"
#include "platform/Error.h"
#include "platform/SkipFailure.h"
#include "platform/db/ServerAway.h"
#include "platform/grid/FlexGrid.h"
#include "platform/os/Launcher.h"
#include "platform/os/Paths.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Dialogs.h"
#include "shell/Components.h"
#include "shell/Database.h"
#include "shell/Globals.h"
#include "shell/HelpTexts.h"
#include "shell/MDIMain.h"
#include "shell/MainCommands.h"
#include "shell/WindowHelpers.h"

#include <algorithm>
#include <optional>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolTip>

namespace forms {

using platform::grid::FlexGrid;

using platform::SkipFailure;

namespace {

controls::b8SideTab* makeBar(QWidget* parent, const char* name, const QString& caption, uint32_t captionColor,
                             const QRect& geometry)
{
    return controls::PlaceSideTab(parent, QString::fromLatin1(name), controls::StoredSideTab(caption, captionColor),
                                  geometry);
}

// The window a widget lives in, as the main window's area holds it.
QWidget* subWindowOf(QWidget* w)
{
    if (!w) return nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) return sub;
    return w;
}

}  // namespace

// ---------------------------------------------------------------- helpers

OleContainer::OleContainer(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("OBJ")); }

void OleContainer::CreateFromFile(const QString& path)
{
    if (!platform::FileExists(path))
        throw platform::Error(QStringLiteral("File not found: ") + path, 0, QStringLiteral("OBJ"));
    source_ = platform::NativePath(path);
}

void OleContainer::ActivateObject()
{
    if (source_.isEmpty()) throw platform::Error(QStringLiteral("No object"), 0, QStringLiteral("OBJ"));
    platform::OpenOrSay(source_);
}

void OleContainer::OpenIfThere(const QString& path)
{
    if (!platform::FileExists(path)) return;
    CreateFromFile(path);
    ActivateObject();
}

frmform* FormsWindow() { return qobject_cast<frmform*>(shell::FindWindowByName(QStringLiteral("frmform"))); }

// ---------------------------------------------------------------- window

frmform::frmform(QWidget* parent) : shell::ChildWindow(parent)
{
    setObjectName(QStringLiteral("frmform"));
    setWindowTitle(QStringLiteral("Modify Form"));
    resize(792, 540);

    Frame1_ = new QFrame(this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    Frame1_->setGeometry(4, 4, 784, 532);

    mnumodf_ = controls::MakeButton(Frame1_, "mnumodf", "Mo&dify Form", QRect(8, 8, 100, 28));
    mnumodf_->setEnabled(false);
    mnucat_ = controls::MakeButton(Frame1_, "mnucat", "&New Category", QRect(112, 8, 106, 28));
    mnudelc_ = controls::MakeButton(Frame1_, "mnudelc", "D&elete Category", QRect(222, 8, 112, 28));
    mnuforms_ = controls::MakeButton(Frame1_, "mnuforms", "&Add New Forms", QRect(338, 8, 112, 28));
    mnudelf_ = controls::MakeButton(Frame1_, "mnudelf", "Delete Fo&rms", QRect(454, 8, 118, 28));
    mnuhlp_ = controls::MakeButton(Frame1_, "mnuhlp", "He&lp", QRect(576, 8, 90, 28));
    cmd1_ = controls::MakeButton(Frame1_, "cmd1", "&Back", QRect(670, 8, 90, 28));
    cmdblank_ = controls::MakeButton(Frame1_, "cmdblank", "Open Blank Form", QRect(8, 500, 130, 26));
    cmdwd_ = controls::MakeButton(Frame1_, "cmdwd", "Open Form with Details", QRect(144, 500, 160, 26));
    Command1_ = controls::MakeButton(Frame1_, "Command1", "&Back", QRect(310, 500, 100, 26));
    for (controls::cmd* hidden : {cmdblank_, cmdwd_, Command1_}) hidden->hide();

    b8SideTab1_ = makeBar(Frame1_, "b8SideTab1", QStringLiteral("Category"), 0xFFFFFF, QRect(8, 44, 228, 23));
    b8SideTab2_ = makeBar(Frame1_, "b8SideTab2", QStringLiteral("Description"), 0xFFFFFF, QRect(244, 44, 532, 23));
    b8SideTab3_ =
        makeBar(b8SideTab2_, "b8SideTab3", QStringLiteral("F3 For Search By Keyword"), 0, QRect(110, 0, 220, 23));
    b8SideTab4_ = makeBar(b8SideTab2_, "b8SideTab4", QString(), 0xFFFFFF, QRect(532 - 140, 0, 140, 23));

    Category_ = new FlexGrid(Frame1_);
    Category_->setObjectName(QStringLiteral("Category"));
    Category_->setGeometry(8, 67, 228, 457);
    Category_->SetFixedRows(0);
    Category_->SetFixedCols(0);
    Category_->SetCols(1);
    Category_->SetRows(0);
    Category_->SetSelectionMode(platform::grid::flexSelectionByRow);

    Grid_ = new FlexGrid(Frame1_);
    Grid_->setObjectName(QStringLiteral("Grid"));
    Grid_->setGeometry(244, 67, 532, 457);
    Grid_->SetFixedRows(0);
    Grid_->SetFixedCols(1);
    Grid_->SetCols(2);
    Grid_->SetRows(0);
    Grid_->SetColWidth(0, 240);
    Grid_->SetColWidth(1, 7400);
    Grid_->SetSelectionMode(platform::grid::flexSelectionByRow);

    Picture1_ = new QWidget(Frame1_);
    Picture1_->setObjectName(QStringLiteral("Picture1"));
    Picture1_->setGeometry(740, 500, 32, 26);
    Picture1_->hide();
    Picture1_->installEventFilter(this);
    OBJ_ = new OleContainer(Frame1_);
    OBJ_->setGeometry(720, 500, 16, 16);
    OBJ_->hide();

    connect(Category_, &FlexGrid::RowColChange, this, [this] { Category_RowColChange(); });
    connect(Grid_, &FlexGrid::DblClick, this, [this] { Grid_DblClick(); });
    connect(mnumodf_, &controls::cmd::Click, this, [this] { mnumodf_Click(); });
    connect(mnucat_, &controls::cmd::Click, this, [this] { mnucat_Click(); });
    connect(mnudelc_, &controls::cmd::Click, this, [this] { mnudelc_Click(); });
    connect(mnuforms_, &controls::cmd::Click, this, [this] { mnuforms_Click(); });
    connect(mnudelf_, &controls::cmd::Click, this, [this] { mnudelf_Click(); });
    connect(mnuhlp_, &controls::cmd::Click, this, [this] { mnuhlp_Click(); });
    connect(cmd1_, &controls::cmd::Click, this, [this] { cmd1_Click(); });
    connect(Command1_, &controls::cmd::Click, this, [this] { Command1_Click(); });
    connect(cmdblank_, &controls::cmd::Click, this, [this] { cmdblank_Click(); });
    connect(cmdwd_, &controls::cmd::Click, this, [this] { cmdwd_Click(); });

    // Key preview: the window's handler sees every key of its controls first.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

frmform::~frmform() = default;

// The buttons' own Enabled property, which their drawing and clicks follow.
void frmform::OfferModification()
{
    mnumodf_->setEnabled(true);
    cmdwd_->setEnabled(false);
    cmdblank_->move(cmdwd_->x(), cmdblank_->y());
}

void frmform::OfferBlankFormsOnly()
{
    cmdwd_->hide();
    cmdblank_->move(cmdwd_->x(), cmdblank_->y());
}

QString frmform::SelectedCategory() const
{
    const int row = Category_->Row();
    return row < 0 ? QString() : Category_->TextMatrix(row, 0);
}

void frmform::Form_Load()
{
    SkipFailure([&] { Category_->SetColWidth(0, platform::PixelsToTwipsX(Category_->viewport()->width())); });
    SkipFailure([&] {
        ApplyFormStyle(this);
        // Maximised before the scaling, so that it measures the area the window gets.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->showMaximized();
        ScaleFormToScreen(this);
        Form_Resize();  // the frame is placed again at its new size
    });
    SkipFailure([&] { mnucat_->setEnabled(shell::ServerName == u"LOCALHOST"); });
    SkipFailure([&] {
        const uint32_t back = platform::ToOle(palette().color(QPalette::Window));
        for (controls::cmd* b : {mnumodf_, mnucat_, mnudelc_, mnuforms_, mnudelf_, mnuhlp_, cmd1_}) b->SetBackColor(back);
    });
    SkipFailure([&] {
        if (shell::ClientMode) setWindowTitle(CurrentClientRow().status);
    });
    SkipFailure([&] { FillList(); });
    SkipFailure([&] {
        if (Category_->Rows() > 0)
            Category_->SetCell(platform::grid::flexcpBackColor, 0, 0, Category_->Rows() - 1, 0, 0x00FFFFFFu);
    });
    SkipFailure([&] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->showMaximized();
        else showMaximized();
    });
    SkipFailure([&] {
        if (shell::ClientMode) cmdblank_->hide();
    });
    SkipFailure([&] {
        if (Category_->Rows() > 0) {
            if (Category_->Row() == 0) Category_RowColChange();
            else Category_->SetRow(0);
        }
    });
}

void frmform::Form_Activate()
{
    b8SideTab1_->move(b8SideTab1_->x(), Category_->y() - b8SideTab1_->height());
    b8SideTab2_->move(b8SideTab2_->x(), Grid_->y() - b8SideTab2_->height());
    // The record count keeps to the right end of its bar, whatever the scaling rounded.
    b8SideTab4_->move(b8SideTab2_->width() - b8SideTab4_->width(), b8SideTab4_->y());
}

void frmform::Form_Resize()
{
    const QRect inner = contentsRect();
    Frame1_->move(std::max(0, (inner.width() - Frame1_->width()) / 2), std::max(0, (inner.height() - Frame1_->height()) / 2));
}

void frmform::Form_KeyDown(int KeyCode, int)
{
    if (KeyCode == Qt::Key_F3) {
        const QString answer = platform::InputBox(
            QStringLiteral("Please Enter Keyword which you want to search in selected category"),
            QStringLiteral("Search"), QString());
        if (!answer.isEmpty()) {
            SearchKeyword = answer;
            fillGd();
        }
    } else if (KeyCode == Qt::Key_Escape) {
        closeWindow();
    }
}

void frmform::Form_Click()
{
    for (controls::cmd* b : {mnucat_, mnudelc_, mnuforms_, mnudelf_}) b->setVisible(true);
}

void frmform::Form_Unload()
{
    SkipFailure([&] { shell::FlushDatabase(); });
    SkipFailure([&] {
        if (shell::DirectMode) return;
        const ClientListRow client = CurrentClientRow();
        if (!client.valid) return;
        const QString code = client.TrimmedCode();
        if (!platform::IsSafeName(code)) return;
        if (!platform::FolderExists(platform::JoinPath({shell::DataPath, QStringLiteral("SaveForm"), code}))) return;
        auto* saved = dynamic_cast<SavedFormsRequests*>(shell::OpenRegisteredWindow(QStringLiteral("frmsave")));
        if (!saved || !saved->OffersNewForm()) return;
        saved->HideFileNameStrip();
    });
    SkipFailure([&] {
        if (!shell::edform) return;
        if (QWidget* list = ClientListWindow()) subWindowOf(list)->close();
    });
}

void frmform::Category_RowColChange()
{
    if (Category_->Row() < 0) return;
    fillGd();
    if (Grid_->Rows() > 0) {
        Grid_->SetRow(0);
        Grid_->SetCol(0);
    }
    shell::CurrentCategory = Category_->TextMatrix(Category_->Row(), 0);
}

void frmform::FillList()
{
    SkipFailure([&] { Category_->SetRows(0); });
    platform::db::Recordset rs;
    try {
        rs = CategoriesByName();
    } catch (const std::exception& e) {
        // An empty list must not pass for a catalogue without categories.
        platform::db::ReportServerAway(e);
        return;
    } catch (...) {
        return;
    }
    for (; !rs.eof(); rs.moveNext())
        SkipFailure([&] {
            const QString name = rs.field(QStringLiteral("catname")).text();
            Category_->SetRows(Category_->Rows() + 1);
            Category_->SetTextMatrix(Category_->Rows() - 1, 0, name);
        });
}

void frmform::fillGd()
{
    // A failing step shows why and the next one still runs.
    const auto away = platform::ServerAway::SaidOnce;
    std::optional<long long> catId;
    bool serverAway = false;
    platform::ShowFailureOf([&] {
        try {
            catId = CategoryIdOf(SelectedCategory());
        } catch (const platform::db::DbError& e) {
            serverAway = e.serverUnreachable();
            throw;
        }
    }, platform::vbOKOnly, away);
    platform::db::Recordset forms;
    bool listed = false;
    platform::ShowFailureOf([&] {
        // The server's box has said why; a category is selected all the same.
        if (!catId && serverAway) return;
        if (!catId) throw platform::Error(QStringLiteral("No category is selected."));
        if (!SearchKeyword.isEmpty()) SqlText = kFormSearchQuery;
        forms = FormNamesOf(*catId, SearchKeyword);
        listed = true;
    }, platform::vbOKOnly, away);
    platform::ShowFailureOf([&] {
        Grid_->SetRows(0);
        Grid_->hide();
        if (listed) Grid_->SetDataSource(forms);
        else Grid_->SetCols(2);
        b8SideTab4_->SetCaption(QStringLiteral("Records :") + QString::number(Grid_->Rows()));
        Grid_->show();
    }, platform::vbOKOnly, away);
    SearchKeyword.clear();
    platform::ShowFailureOf([&] { Grid_->SetColAlignment(0, platform::grid::flexAlignCenterCenter); }, platform::vbOKOnly, away);
}

void frmform::Grid_KeyDown(int KeyCode, int)
{
    if (KeyCode == 13) Grid_DblClick();
}

void frmform::mnumodf_Click() { Grid_DblClick(); }
void frmform::mnucat_Click() { ShowAddCategoryDialog(this); }
void frmform::mnuforms_Click() { ShowAddFormDialog(this); }
void frmform::mnudelc_Click() { DeleteSelectedCategory(*this); }
void frmform::mnudelf_Click() { DeleteSelectedForm(*this); }

void frmform::mnuhlp_Click()
{
    if (shell::EditionCode == u"QORPRODUCT130") return;
    shell::OpenHelpFile(platform::ParentFolderOf(shell::DataPath) + QStringLiteral("\\Help\\Yav_Form_Manager.chm"));
}

void frmform::cmd1_Click() { closeWindow(); }
void frmform::Command1_Click() { closeWindow(); }
void frmform::Picture1_Click() { closeWindow(); }
void frmform::cmdblank_Click() { Action(); }
void frmform::cmdwd_Click() { Action1(); }

void frmform::ShowClientMaster() { shell::OpenRegisteredWindow(QStringLiteral("FrmClientApp")); }

void frmform::CloseActiveChild()
{
    if (shell::MDIMain* main = shell::CurrentMainWindow())
        if (QMdiSubWindow* sub = main->MdiArea()->activeSubWindow()) sub->close();
}

void frmform::ShowAboutBox()
{
    int value = 0;
    shell::ObjUtility().ShowAbout(platform::AppTitle(), shell::RunningVersion(), value);
}

void frmform::closeWindow()
{
    QPointer<QWidget> w = subWindowOf(this);
    if (w) w->close();
}

bool frmform::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = key->key();
        const int shift = (int(key->modifiers()) >> 25) & 7;
        if (code == Qt::Key_F3 || code == Qt::Key_Escape) {
            Form_KeyDown(code, shift);
            return true;
        }
        if (watched == Grid_ && (code == Qt::Key_Return || code == Qt::Key_Enter)) {
            Grid_KeyDown(13, shift);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease && watched == Picture1_) {
        Picture1_Click();
        return true;
    } else if (event->type() == QEvent::ToolTip && watched == Grid_->viewport()) {
        // A long form name ends in "…" in its column: the tip shows it whole.
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex at = Grid_->indexAt(help->pos());
        const QString name =
            at.isValid() && at.column() == 1 && at.row() >= Grid_->FixedRows() ? at.data().toString() : QString();
        if (name.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), name, Grid_->viewport(), Grid_->visualRect(at));
        return true;
    } else if (event->type() == QEvent::Resize && watched == Category_->viewport()) {
        // The category column is as wide as the grid shows, beside its scroll
        // bar too, so no name runs on under the bar.
        Category_->setColumnWidth(0, Category_->viewport()->width());
    }
    return QWidget::eventFilter(watched, event);
}

void frmform::changeEvent(QEvent* event) { QWidget::changeEvent(event); }

void frmform::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    Form_Click();
}

}  // namespace forms
