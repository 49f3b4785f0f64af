#include "forms/frmsave.h"

#include "controls/Placement.h"
#include "controls/cmd.h"
#include "forms/CurrentClient.h"
#include "platform/editor/DocumentEditor.h"
#include "platform/editor/SavedFormsFolder.h"
#include "platform/editor/SavedFormsIndex.h"
#include "platform/Error.h"
#include "platform/SkipFailure.h"
#include "platform/grid/FlexGrid.h"
#include "platform/os/Files.h"
#include "platform/os/Paths.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Dialogs.h"
#include "shell/Components.h"
#include "shell/Database.h"
#include "shell/Globals.h"
#include "shell/MDIMain.h"
#include "shell/MainCommands.h"
#include "shell/WindowHelpers.h"

#include <algorithm>
#include <QCloseEvent>
#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>

namespace forms {

using platform::grid::FlexGrid;

using platform::SkipFailure;

namespace {

const QString kNotSelected = QStringLiteral("Record has been not Selected.");

}  // namespace

frmsave::frmsave(QWidget* parent) : shell::ChildWindow(parent)
{
    setObjectName(QStringLiteral("frmsave"));
    setWindowTitle(QString());
    resize(792, 540);

    Frame1_ = new QFrame(this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    Frame1_->setGeometry(4, 4, 700, 480);

    Label1_ = new QLabel(Frame1_);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setGeometry(8, 8, 684, 26);
    Label1_->setAlignment(Qt::AlignCenter);
    Label1_->setAutoFillBackground(true);
    SetStripColour();

    Grid_ = new FlexGrid(Frame1_);
    Grid_->setObjectName(QStringLiteral("Grid"));
    Grid_->setGeometry(8, 40, 684, 390);
    Grid_->SetSelectionMode(platform::grid::flexSelectionByRow);
    // designed with its three columns, so the common look's bold header row covers them all
    Grid_->SetCols(3);
    Grid_->SetRows(1);
    Grid_->SetFixedRows(1);
    Grid_->SetFixedCols(0);

    Command2_ = controls::MakeButton(Frame1_, "Command2", "&Open", QRect(276, 440, 100, 28));
    Command3_ = controls::MakeButton(Frame1_, "Command3", "&Delete", QRect(380, 440, 100, 28));
    Command1_ = controls::MakeButton(Frame1_, "Command1", "&New Form", QRect(484, 440, 100, 28));
    Command4_ = controls::MakeButton(Frame1_, "Command4", "&Back", QRect(588, 440, 100, 28));

    // Kept for the editor's own box; never shown.
    Frame3_ = new QFrame(Frame1_);
    Frame3_->setObjectName(QStringLiteral("Frame3"));
    Frame3_->setGeometry(8, 440, 260, 34);
    auto* label1 = new QLabel(QStringLiteral("&Enter File Name (Without Extension)"), Frame3_);
    label1->setGeometry(0, 0, 180, 16);
    Text1_ = new QLineEdit(Frame3_);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setGeometry(0, 16, 180, 18);
    label1->setBuddy(Text1_);
    auto* label2 = new QLabel(QStringLiteral("Save Date"), Frame3_);
    label2->setGeometry(184, 0, 76, 16);
    Text2_ = new QLineEdit(Frame3_);
    Text2_->setObjectName(QStringLiteral("Text2"));
    Text2_->setGeometry(184, 16, 76, 18);
    label2->setBuddy(Text2_);
    Frame3_->hide();

    connect(Command1_, &controls::cmd::Click, this, [this] { Command1_Click(); });
    connect(Command2_, &controls::cmd::Click, this, [this] { Command2_Click(); });
    connect(Command3_, &controls::cmd::Click, this, [this] { Command3_Click(); });
    connect(Command4_, &controls::cmd::Click, this, [this] { Command4_Click(); });
    connect(Grid_, &FlexGrid::DblClick, this, [this] { Grid_DblClick(); });

    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

frmsave::~frmsave() = default;

void frmsave::SetStripColour()
{
    QPalette pal = Label1_->palette();
    pal.setColor(QPalette::Window, platform::OleColor(0x008080FFu));
    Label1_->setPalette(pal);
}

QString frmsave::ClientFolder()
{
    const QString code = CurrentClientRow().TrimmedCode();
    if (!platform::IsSafeName(code)) return {};
    return platform::JoinPath({shell::DataPath, QStringLiteral("SaveForm"), code});
}

void frmsave::layoutGrid()
{
    Grid_->SetFixedCols(0);
    Grid_->SetCols(3);
    Grid_->SetRows(1);
    Grid_->SetFixedRows(1);
    const char* const headers[] = {"CATEGORY", "FORM NAME", "SAVE DATE"};
    const int widths[] = {2000, 6450, 1500};
    for (int c = 0; c < 3; ++c) {
        Grid_->SetTextMatrix(0, c, QString::fromLatin1(headers[c]));
        Grid_->SetColWidth(c, widths[c]);
        Grid_->SetFixedAlignment(c, platform::grid::flexAlignCenterCenter);
    }
}

void frmsave::resetGrid()
{
    Grid_->SetRows(1);
    lines_.clear();
    documents_.clear();
}

void frmsave::FillGrid()
{
    if (shell::DirectMode) return;
    const QString folder = ClientFolder();
    if (folder.isEmpty() || !platform::FolderExists(folder)) return;
    auto addRow = [this](const QStringList& cells) {
        const int row = Grid_->Rows();
        Grid_->SetRows(row + 1);
        for (int c = 0; c < 3; ++c) Grid_->SetTextMatrix(row, c, cells.value(c));
    };
    QSet<QString> listed;
    QFile file(platform::JoinPath({folder, QStringLiteral("List.txt")}));
    if (file.exists() && file.open(QIODevice::ReadOnly)) {
        for (const platform::SavedFormsLine& line : platform::ReadSavedFormsIndex(file.readAll())) {
            addRow(line.fields);
            lines_ << line.bytes;
            // the document that Open finds for this line
            documents_ << platform::DocumentOfLine(line, folder);
            if (!documents_.last().isEmpty()) listed.insert(documents_.last());
        }
    }
    // A document is written before its line, so a save that was cut short can
    // leave one without a line: it is listed after the lines, by its file.
    const QFileInfoList documents = QDir(folder).entryInfoList({QStringLiteral("*.qor")}, QDir::Files,
                                                              QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& document : documents) {
        if (listed.contains(document.fileName())) continue;
        addRow({QString(), document.fileName().chopped(4), document.lastModified().toString(QStringLiteral("dd/MM/yyyy"))});
        documents_ << document.fileName();
    }
}

QString frmsave::selectedForm() const
{
    const int row = Grid_->Row();
    if (row < 1 || row >= Grid_->Rows()) return {};
    return Grid_->TextMatrix(row, 1);
}

void frmsave::Form_Load()
{
    SkipFailure([&] {
        ApplyFormStyle(this);
        // Maximised before the scaling, so that it measures the area the window gets.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->showMaximized();
        ScaleFormToScreen(this);
        Form_Resize();  // the frame is placed again at its new size
    });
    // the title strip keeps its own colour over the common look's label colour
    SkipFailure([&] { SetStripColour(); });
    SkipFailure([&] {
        const QString saveForm = platform::JoinPath({shell::DataPath, QStringLiteral("SaveForm")});
        if (!shell::DataPath.isEmpty() && !platform::FolderExists(saveForm)) QDir().mkpath(saveForm);
    });
    SkipFailure([&] { layoutGrid(); });
    SkipFailure([&] {
        QString status = CurrentClientRow().status;
        while (status.endsWith(u' ')) status.chop(1);
        Label1_->setText(status);
    });
    SkipFailure([&] { FillGrid(); });
    SkipFailure([&] {
        // A form reopened from here and saved again: the list shows List.txt as it is then.
        connect(&shell::ObjEditor(), &platform::DocumentEditor::ClientFormSaved, this, [this](const QString& saved) {
            const QString folder = ClientFolder();
            if (folder.isEmpty() || saved != folder) return;
            const QString current = selectedDocument();
            resetGrid();
            SkipFailure([&] { FillGrid(); });
            const int at = int(documents_.indexOf(current));
            if (at >= 0) Grid_->SetRow(at + 1);
        });
    });
    SkipFailure([&] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->showMaximized();
        else showMaximized();
    });
}

void frmsave::Form_Resize()
{
    // The outer size of the window, as the frame is placed against it.
    QWidget* outer = this;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) outer = sub;
    // Never above or left of the window's area, where the controls could not be reached.
    Frame1_->move(std::max(0, (outer->width() - Frame1_->width()) / 2),
                 std::max(0, (outer->height() - Frame1_->height()) / 2 - platform::TwipsToPixelsY(100)));
}

void frmsave::Form_Unload() { SkipFailure([] { shell::FlushDatabase(); }); }

void frmsave::Form_KeyDown(int KeyCode, int)
{
    if (KeyCode == Qt::Key_Escape) closeWindow();
}

QString frmsave::selectedDocument() const
{
    const int index = Grid_->Row() - 1;
    return index >= 0 && index < documents_.size() ? documents_[index] : QString();
}

void frmsave::openSelected()
{
    const QString name = selectedForm();
    if (name.isEmpty()) {
        platform::MsgBox(kNotSelected, platform::vbInformation);
        return;
    }
    const QString folder = ClientFolder();
    // A name from the index becomes a file name inside the client's folder only.
    const QString document = selectedDocument();
    if (folder.isEmpty() || document.isEmpty()) return;
    const QString category = Grid_->TextMatrix(Grid_->Row(), 0);
    if (!shell::OpenForEditor(platform::JoinPath({folder, document}))) return;
    // Save writes the form back to its own document and dates its line anew.
    SkipFailure([&] {
        shell::ObjEditor().SetSavedFormTarget(shell::DataPath, CurrentClientRow().code, category, document);
    });
    SkipFailure([&] {
        bool show = true;
        shell::ObjEditor().ShowEditor(show);
    });
}

void frmsave::Command2_Click() { openSelected(); }
void frmsave::Grid_DblClick() { openSelected(); }

void frmsave::Command3_Click()
{
    const int row = Grid_->Row();
    if (row < 1 || row >= Grid_->Rows()) {
        platform::MsgBox(kNotSelected, platform::vbInformation);
        return;
    }
    const QString folder = ClientFolder();
    const QString document = selectedDocument();
    const int answer = platform::MsgBox(QStringLiteral("Are you sure want to Delete this form"), platform::vbYesNo);
    bool goneElsewhere = false;
    if (answer == platform::vbYes && !folder.isEmpty()) {
        try {
            goneElsewhere = !deleteUnderLock(folder, row - 1, document);
        } catch (const platform::Error& e) {
            platform::ShowFailure(e, platform::vbCritical);
        }
    }
    if (goneElsewhere)
        platform::MsgBox(QStringLiteral("This form has already been deleted on another computer."), platform::vbInformation);
    // the list as the folder is now, with what other computers did meanwhile
    resetGrid();
    SkipFailure([&] { FillGrid(); });
    if (Grid_->Rows() < 2 && !folder.isEmpty() && !shell::DirectMode) {
        // The folder goes with its last listed form; other files keep it.
        SkipFailure([&] { platform::SavedFormsFolder::RemoveWhenEmpty(folder, QString()); });
    }
}

bool frmsave::deleteUnderLock(const QString& folder, int index, const QString& document)
{
    platform::SavedFormsFolder locked(folder, QStringLiteral("The form has not been deleted."));
    const platform::SavedFormsFolderState& now = locked.State();
    // Its own line in the file as it is now: the line as listed, else one naming
    // its document (dated anew by a save elsewhere meanwhile).
    qsizetype at = -1;
    if (index >= 0 && index < lines_.size()) {
        for (qsizetype i = 0; i < now.lines.size() && at < 0; ++i)
            if (now.lines[i].bytes == lines_[index]) at = i;
        for (qsizetype i = 0; i < now.lines.size() && at < 0 && !document.isEmpty(); ++i)
            if (platform::DocumentOfLine(now.lines[i], folder) == document) at = i;
    }
    const bool present = !document.isEmpty() && QFile::exists(platform::JoinPath({folder, document}));
    if (at < 0 && !present) return false;
    QList<platform::SavedFormsLine> remaining = now.lines;
    if (at >= 0) {
        // The line goes before its document, so that a document never outlives
        // its line unlisted: if the index cannot be written, nothing is deleted.
        remaining.removeAt(at);
        QList<QByteArray> bytes;
        for (const platform::SavedFormsLine& line : remaining) bytes << line.bytes;
        locked.WriteList(platform::WriteSavedFormsIndex(bytes));
    }
    // The row's own document goes only when no other line still names it.
    bool named = false;
    for (const platform::SavedFormsLine& line : remaining)
        if (platform::DocumentOfLine(line, folder) == document) named = true;
    if (present && !named) SkipFailure([&] { QFile::remove(platform::JoinPath({folder, document})); });
    return true;
}

bool frmsave::OffersNewForm() const { return Command1_->Caption() == u"&New Form"; }

void frmsave::HideFileNameStrip() { Frame3_->hide(); }

void frmsave::Command1_Click()
{
    shell::DirectMode = false;
    SkipFailure([] { shell::OpenRegisteredWindow(QStringLiteral("frmform")); });
    closeWindow();
}

void frmsave::Command4_Click() { closeWindow(); }

void frmsave::closeWindow()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else close();
}

bool frmsave::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            Form_KeyDown(key->key(), 0);
            return true;
        }
        if (watched == Grid_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            openSelected();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* OpenSavedForms()
{
    auto* w = new frmsave;
    shell::MDIMain& main = shell::MainWindow();
    main.ShowChildWithoutControlBox(w);
    w->Form_Load();
    return w;
}

}  // namespace forms
