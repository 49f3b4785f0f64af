#include "platform/editor/EditorWindow.h"

#include "platform/Error.h"
#include "platform/editor/DocumentEditor.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTextDocument>
#include <QToolBar>

namespace platform {

namespace {
const QString kFilter = QStringLiteral("Qor Documents (*.qor);;RTF Files (*.rtf);;Text files (*.txt)");
}

void EditorTextEdit::contextMenuEvent(QContextMenuEvent* e)
{
    auto* w = qobject_cast<EditorWindow*>(window());
    QMenu* menu = w ? w->CreateContextMenu() : createStandardContextMenu();
    menu->exec(e->globalPos());
    delete menu;
}

EditorWindow::EditorWindow(DocumentEditor& owner) : owner_(owner)
{
    setObjectName(QStringLiteral("DocumentEditor"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(900, 700);
    edit_ = new EditorTextEdit(this);
    edit_->setObjectName(QStringLiteral("txtDocument"));
    edit_->setAcceptRichText(true);
    setCentralWidget(edit_);
    statusBar()->setObjectName(QStringLiteral("sbEditor"));

    auto action = [this](const char* name, const QString& text, const QKeySequence& key, auto slot) {
        QAction* a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty()) a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    save_ = action("actSave", QStringLiteral("&Save"), QKeySequence::Save, &EditorWindow::onSave);
    saveAs_ = action("actSaveAs", QStringLiteral("Save &As..."), QKeySequence::SaveAs, &EditorWindow::onSaveAs);
    print_ = action("actPrint", QStringLiteral("&Print..."), QKeySequence::Print, &EditorWindow::onPrint);
    QAction* close = action("actClose", QStringLiteral("&Close"), QKeySequence::Close, &QWidget::close);
    about_ = action("actAbout", QStringLiteral("&About Qor Word Editor"), QKeySequence(), &EditorWindow::onAbout);

    auto format = [this, &action](const char* name, const QString& text, const QKeySequence& key, auto apply) {
        QAction* a = action(name, text, key, apply);
        formatting_ << a;
        return a;
    };
    QAction* bold = format("actBold", QStringLiteral("&Bold"), QKeySequence::Bold, [this] {
        QTextCharFormat f;
        f.setFontWeight(edit_->fontWeight() >= QFont::DemiBold ? QFont::Normal : QFont::Bold);
        edit_->mergeCurrentCharFormat(f);
    });
    QAction* italic = format("actItalic", QStringLiteral("&Italic"), QKeySequence::Italic, [this] {
        QTextCharFormat f;
        f.setFontItalic(!edit_->fontItalic());
        edit_->mergeCurrentCharFormat(f);
    });
    QAction* underline = format("actUnderline", QStringLiteral("&Underline"), QKeySequence::Underline, [this] {
        QTextCharFormat f;
        f.setFontUnderline(!edit_->fontUnderline());
        edit_->mergeCurrentCharFormat(f);
    });
    QAction* left = format("actAlignLeft", QStringLiteral("Align &Left"), QKeySequence(),
                           [this] { edit_->setAlignment(Qt::AlignLeft); });
    QAction* centre = format("actAlignCenter", QStringLiteral("&Center"), QKeySequence(),
                             [this] { edit_->setAlignment(Qt::AlignHCenter); });
    QAction* right = format("actAlignRight", QStringLiteral("Align &Right"), QKeySequence(),
                            [this] { edit_->setAlignment(Qt::AlignRight); });

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->addActions({save_, saveAs_});
    file->addSeparator();
    file->addAction(print_);
    file->addSeparator();
    file->addAction(close);
    QMenu* fmt = menuBar()->addMenu(QStringLiteral("F&ormat"));
    fmt->setObjectName(QStringLiteral("mnuFormat"));
    fmt->addActions({bold, italic, underline});
    fmt->addSeparator();
    fmt->addActions({left, centre, right});
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->addAction(about_);

    QToolBar* bar = addToolBar(QStringLiteral("Editor"));
    bar->setObjectName(QStringLiteral("tbEditor"));
    bar->addActions({save_, print_});
    bar->addSeparator();
    bar->addActions({bold, italic, underline});
    bar->addSeparator();
    bar->addActions({left, centre, right});
}

void EditorWindow::SetDocument(QTextDocument* doc)
{
    edit_->setDocument(doc);
    edit_->moveCursor(QTextCursor::Start);
}

void EditorWindow::Refresh(const QString& caption, const QIcon& icon, bool showAbout)
{
    setWindowTitle(caption);
    if (!icon.isNull()) setWindowIcon(icon);
    edit_->setReadOnly(!owner_.AllowEdit());
    for (QAction* a : formatting_) a->setEnabled(owner_.AllowEdit());
    saveAs_->setEnabled(owner_.AllowSaveAs());
    save_->setEnabled(owner_.HasSaveTarget() || !owner_.SavePath().isEmpty() || owner_.AllowSaveAs());
    about_->setVisible(showAbout);
}

QMenu* EditorWindow::CreateContextMenu()
{
    QMenu* menu = edit_->createStandardContextMenu();
    menu->setObjectName(QStringLiteral("mnuContext"));
    menu->addSeparator();
    QMenu* fields = menu->addMenu(QStringLiteral("Insert Information"));
    fields->setObjectName(QStringLiteral("mnuInsertInformation"));
    fields->setEnabled(owner_.AllowFields() && owner_.AllowEdit());
    int i = 0;
    for (const QString& label : DocumentEditor::FieldLabels()) {
        QAction* a = fields->addAction(label);
        a->setObjectName(QStringLiteral("mnuField%1").arg(i++));
        connect(a, &QAction::triggered, this, [this, label] { owner_.InsertField(label); });
    }
    return menu;
}

bool EditorWindow::saveInteractively(bool askForFile)
{
    try {
        if (!askForFile && (owner_.HasSaveTarget() || !owner_.SavePath().isEmpty())) {
            if (!owner_.Save()) return false;
            statusBar()->showMessage(QStringLiteral("Saved ") + owner_.SavePath(), 5000);
            return true;
        }
        if (!owner_.AllowSaveAs()) {
            MsgBox(QStringLiteral("This document cannot be saved."), vbInformation, windowTitle());
            return false;
        }
        const QString folder = owner_.DocumentPath().isEmpty() ? QString() : ParentFolderOf(owner_.DocumentPath());
        const QString path = Dialogs::Current().SaveFile(QStringLiteral("Save As"), folder, kFilter);
        if (path.isEmpty()) return false;
        owner_.SaveAs(path);
        statusBar()->showMessage(QStringLiteral("Saved ") + path, 5000);
        return true;
    } catch (const Error& e) {
        MsgBox(e.description(), vbCritical, windowTitle());
        return false;
    }
}

void EditorWindow::onSave() { saveInteractively(false); }
void EditorWindow::onSaveAs() { saveInteractively(true); }

void EditorWindow::onPrint()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    owner_.PrintTo(printer);
}

void EditorWindow::onAbout()
{
    MsgBox(QStringLiteral("Qor Word Editor"), vbInformation, windowTitle());
}

void EditorWindow::closeEvent(QCloseEvent* e)
{
    QTextDocument* doc = edit_->document();
    const bool canSave = owner_.HasSaveTarget() || !owner_.SavePath().isEmpty() || owner_.AllowSaveAs();
    if (doc && doc->isModified() && canSave && owner_.AllowEdit()) {
        const int answer = MsgBox(QStringLiteral("Do you want to save the changes to the document?"),
                                  vbYesNoCancel | vbQuestion, windowTitle());
        if (answer == vbCancel || (answer == vbYes && !saveInteractively(false))) {
            e->ignore();
            return;
        }
    }
    e->accept();
}

}  // namespace platform
