/*
 * Builds the editor's window around one text box and connects its menus, toolbar and dialogs to
 * it. Saving, printing and field insertion are passed to owner_, while undo, clipboard and
 * formatting commands act on the box directly. A document enters through SetDocument, and Refresh
 * then brings the window in line with what owner_ allows. The edit commands are switched in one
 * place, updateEditActions, which reads the state of the box afresh. Closing asks
 * OfferToSaveChanges, which saves by the same route as the Save command and can hold the window
 * open.
 */
#include "platform/editor/EditorWindow.h"

#include "platform/Error.h"
#include "platform/editor/DocumentEditor.h"
#include "platform/editor/FindReplace.h"
#include "platform/os/Locations.h"
#include "platform/os/Paths.h"
#include "platform/richtext/LongWords.h"
#include "platform/richtext/Rtf.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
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
    // Inside another kind of window the box falls back on Qt's standard menu.
    QMenu* menu = w ? w->CreateContextMenu() : createStandardContextMenu();
    menu->exec(e->globalPos());
    // exec returns once the menu has closed, so the menu, which belongs to the caller, can go now.
    delete menu;
}

namespace {
// What a window manager's frame takes around the window: borders and title bar.
const QSize kFrameRoom(16, 48);
}  // namespace

EditorWindow::EditorWindow(DocumentEditor& owner) : owner_(owner)
{
    setObjectName(QStringLiteral("DocumentEditor"));
    // Closing only hides the window, so the object and its document view stay usable afterwards.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // 900 x 700 where the screen has room for it and its frame, else what there is.
    QSize size(900, 700);
    // With 1024 x 728 available, the room left is 1008 x 680 and the window becomes 900 x 680.
    // Without a screen the full size stands.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - kFrameRoom);
    resize(size);
    edit_ = new EditorTextEdit(this);
    edit_->setObjectName(QStringLiteral("txtDocument"));
    edit_->setAcceptRichText(true);
    wrap_ = new richtext::LongWordWrap(edit_);
    setCentralWidget(edit_);
    statusBar()->setObjectName(QStringLiteral("sbEditor"));

    // The window is the parent of each action and deletes it. An empty key leaves the action
    // without a shortcut.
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
    QAction* preview = action("actPrintPreview", QStringLiteral("Print Pre&view..."), QKeySequence(),
                              &EditorWindow::onPrintPreview);
    QAction* close = action("actClose", QStringLiteral("&Close"), QKeySequence::Close, &QWidget::close);
    about_ = action("actAbout", QStringLiteral("&About Qor Word Editor"), QKeySequence(), &EditorWindow::onAbout);

    // Also records the action in formatting_, the list Refresh goes through to switch formatting
    // off when editing is not allowed.
    auto format = [this, &action](const char* name, const QString& text, const QKeySequence& key, auto apply) {
        QAction* a = action(name, text, key, apply);
        formatting_ << a;
        return a;
    };
    QAction* bold = format("actBold", QStringLiteral("&Bold"), QKeySequence::Bold, [this] {
        // Only the weight is set in this format, so merging it leaves font, size and colour alone.
        // Demi-bold and heavier count as bold and turn normal.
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
    file->addActions({preview, print_});
    file->addSeparator();
    file->addAction(close);
    // Called here so that Edit stands between File and Format. It needs edit_ and creates the
    // actions that updateEditActions uses, so it must run before SetDocument or Refresh.
    buildEditMenu();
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
    // The same action objects as in the menus, so enabling or disabling one shows in both places.
    bar->addActions({save_, print_});
    bar->addSeparator();
    bar->addActions({bold, italic, underline});
    bar->addSeparator();
    bar->addActions({left, centre, right});
}

void EditorWindow::buildEditMenu()
{
    // Takes a list of keys, unlike the helper in the constructor, because Redo answers to two.
    auto action = [this](const char* name, const QString& text, QList<QKeySequence> keys, auto slot) {
        QAction* a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        a->setShortcuts(keys);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    undo_ = action("actUndo", QStringLiteral("&Undo"), {QKeySequence::Undo}, [this] { edit_->undo(); });
    redo_ = action("actRedo", QStringLiteral("&Redo"),
                   {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                   [this] { edit_->redo(); });
    cut_ = action("actCut", QStringLiteral("Cu&t"), {QKeySequence::Cut}, [this] { edit_->cut(); });
    copy_ = action("actCopy", QStringLiteral("&Copy"), {QKeySequence::Copy}, [this] { edit_->copy(); });
    paste_ = action("actPaste", QStringLiteral("&Paste"), {QKeySequence::Paste}, [this] { edit_->paste(); });
    QAction* all = action("actSelectAll", QStringLiteral("Select &All"), {QKeySequence::SelectAll},
                          [this] { edit_->selectAll(); });
    QAction* find = action("actFind", QStringLiteral("&Find..."), {QKeySequence::Find}, [this] { findBox()->Open(false); });
    QAction* next = action("actFindNext", QStringLiteral("Find &Next"), {QKeySequence(Qt::Key_F3)}, [this] {
        // A failed search that leaves the status empty means there was no text to look for, so the
        // box opens to ask for it. Text that was not found sets the status, and the box is not
        // opened.
        if (!findBox()->FindNextMatch() && findBox()->Status().isEmpty()) findBox()->Open(false);
    });
    replace_ = action("actReplace", QStringLiteral("R&eplace..."), {QKeySequence(Qt::CTRL | Qt::Key_H)},
                      [this] { findBox()->Open(true); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    edit->addActions({undo_, redo_});
    edit->addSeparator();
    edit->addActions({cut_, copy_, paste_});
    edit->addSeparator();
    edit->addAction(all);
    edit->addSeparator();
    edit->addActions({find, next, replace_});

    // These signals come from the box, not from a document, so they go on working after
    // SetDocument. Their own values are ignored and the full state is read again.
    connect(edit_, &QTextEdit::undoAvailable, undo_, [this] { updateEditActions(); });
    connect(edit_, &QTextEdit::redoAvailable, redo_, [this] { updateEditActions(); });
    connect(edit_, &QTextEdit::copyAvailable, copy_, [this] { updateEditActions(); });
    // Checked once more as the menu opens, for changes that no signal here reports.
    connect(edit, &QMenu::aboutToShow, this, [this] { updateEditActions(); });
    // Paste depends on the clipboard, which other programs change too. With the window as context,
    // the connection ends when the window is destroyed.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { updateEditActions(); });
}

void EditorWindow::updateEditActions()
{
    const bool editable = !edit_->isReadOnly();
    QTextDocument* doc = edit_->document();
    const bool selected = edit_->textCursor().hasSelection();
    undo_->setEnabled(editable && doc->isUndoAvailable());
    redo_->setEnabled(editable && doc->isRedoAvailable());
    cut_->setEnabled(editable && selected);
    // Copying changes nothing, so it stays available in a read-only document.
    copy_->setEnabled(selected);
    paste_->setEnabled(editable && edit_->canPaste());
    replace_->setEnabled(editable);
}

void EditorWindow::applyPageWidth()
{
    // lines break on screen where they break on the printed page
    const richtext::PageSetup page = richtext::GetPageSetup(*edit_->document());
    // Paper of 12240 twips with margins of 1440 on each side leaves 9360 for the text, which is
    // then converted to document units.
    const double width = (page.paperWidth - page.marginLeft - page.marginRight) / richtext::kTwipsPerUnit;
    // Margins that use up the paper leave no usable width, so lines follow the window instead.
    if (width < 1) {
        edit_->setLineWrapMode(QTextEdit::WidgetWidth);
        return;
    }
    // The width before the mode: in a box of no width (the first call) a
    // document that breaks anywhere would be laid out a letter to a line.
    const int pixels = qRound(width + 2 * edit_->document()->documentMargin());
    // Setting the width lays the text out again, so an unchanged width is not set.
    if (edit_->lineWrapColumnOrWidth() != pixels) edit_->setLineWrapColumnOrWidth(pixels);
    edit_->setLineWrapMode(QTextEdit::FixedPixelWidth);
}

FindReplaceDialog* EditorWindow::findBox()
{
    // The window is the parent, so the box is kept between uses with its last search and is
    // deleted along with the window.
    if (!find_) find_ = new FindReplaceDialog(edit_, this);
    return find_;
}

void EditorWindow::SetDocument(QTextDocument* doc)
{
    // Goes through wrap_, not straight to the box. The steps below read the box's document, so
    // this one must come first.
    wrap_->SetDocument(doc);
    edit_->moveCursor(QTextCursor::Start);
    applyPageWidth();
    updateEditActions();
}

void EditorWindow::Refresh(const QString& caption, const QIcon& icon, bool showAbout)
{
    setWindowTitle(caption);
    // A null icon keeps the present one.
    if (!icon.isNull()) setWindowIcon(icon);
    // Must come before updateEditActions, which takes its answer from the box's read-only state.
    edit_->setReadOnly(!owner_.AllowEdit());
    for (QAction* a : formatting_) a->setEnabled(owner_.AllowEdit());
    saveAs_->setEnabled(owner_.SaveAsOffered());
    // The same three ways out that saveInteractively tries: a save target, a known path, or else
    // the Save As box.
    save_->setEnabled(owner_.HasSaveTarget() || !owner_.SavePath().isEmpty() || owner_.SaveAsOffered());
    about_->setVisible(showAbout);
    // The page set-up may have changed since the document was put in.
    applyPageWidth();
    updateEditActions();
}

QMenu* EditorWindow::CreateContextMenu()
{
    QMenu* menu = edit_->createStandardContextMenu();
    menu->setObjectName(QStringLiteral("mnuContext"));
    menu->addSeparator();
    QMenu* fields = menu->addMenu(QStringLiteral("Insert Information"));
    fields->setObjectName(QStringLiteral("mnuInsertInformation"));
    // Without permission the submenu is still listed, but greyed out.
    fields->setEnabled(owner_.AllowFields() && owner_.AllowEdit());
    int i = 0;
    for (const QString& label : DocumentEditor::FieldLabels()) {
        QAction* a = fields->addAction(label);
        // Names follow the order of the labels, from mnuField0 on.
        a->setObjectName(QStringLiteral("mnuField%1").arg(i++));
        // The label is captured by value, as the action fires long after the loop variable is
        // gone.
        connect(a, &QAction::triggered, this, [this, label] { owner_.InsertField(label); });
    }
    return menu;
}

// True only when the document was saved. OfferToSaveChanges relies on this to decide whether the
// document may go.
bool EditorWindow::saveInteractively(bool askForFile)
{
    try {
        // Save As skips this branch even when a target is known.
        if (!askForFile && (owner_.HasSaveTarget() || !owner_.SavePath().isEmpty())) {
            if (!owner_.Save()) return false;
            statusBar()->showMessage(QStringLiteral("Saved ") + owner_.SavePath(), 5000);
            return true;
        }
        // Reached by Save As, and by a plain Save that has neither target nor path.
        if (!owner_.SaveAsOffered()) {
            MsgBox(QStringLiteral("This document cannot be saved."), vbInformation, windowTitle());
            return false;
        }
        // a new document starts in the user's documents, not in whatever folder the program was started from
        const QString folder =
            owner_.DocumentPath().isEmpty() ? Locations::DocumentsFolder() : ParentFolderOf(owner_.DocumentPath());
        const QString path = Dialogs::Current().SaveFile(QStringLiteral("Save As"), folder, kFilter);
        // An empty path means the box was cancelled, which counts as not saved.
        if (path.isEmpty()) return false;
        // the box asked about the name as typed, not about the one with ".qor" added
        const QString file = DocumentEditor::SaveAsFile(path);
        if (file != path && FileExists(file) &&
            MsgBox(FileNameOf(file) + QStringLiteral(" already exists.\nDo you want to replace it?"),
                   vbYesNo | vbExclamation, windowTitle()) != vbYes)
            return false;
        owner_.SaveAs(file);
        statusBar()->showMessage(QStringLiteral("Saved ") + file, 5000);
        return true;
    } catch (const Error& e) {
        // The error ends here as a message and a false result, so a failed save keeps a closing
        // window open.
        ShowFailure(e, vbCritical, windowTitle());
        return false;
    }
}

void EditorWindow::onSave() { saveInteractively(false); }
void EditorWindow::onSaveAs() { saveInteractively(true); }

void EditorWindow::onPrint()
{
    QPrinter printer(QPrinter::HighResolution);
    // Done before the dialog, so that it opens with the document's settings and the user's choices
    // come on top.
    owner_.SetUpPrinter(printer);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // An exception must not leave a slot, since Qt's event loop does not carry it on.
    try {
        owner_.PrintTo(printer);
    } catch (const Error& e) {
        ShowFailure(e, vbCritical, windowTitle());
    }
}

void EditorWindow::onPrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    owner_.SetUpPrinter(printer);
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("dlgPrintPreview"));
    // The preview sends this again when its page settings change, so the document is printed anew
    // each time, into the preview's own printer.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) {
        try {
            owner_.PrintTo(*p);
        } catch (const Error&) {
            // the preview shows no pages
        }
    });
    dialog.resize(size());
    dialog.exec();
}

void EditorWindow::onAbout()
{
    MsgBox(QStringLiteral("Qor Word Editor"), vbInformation, windowTitle());
}

bool EditorWindow::OfferToSaveChanges()
{
    QTextDocument* doc = edit_->document();
    // The same condition that enables Save in Refresh: without a way to save, the question would
    // be pointless.
    const bool canSave = owner_.HasSaveTarget() || !owner_.SavePath().isEmpty() || owner_.SaveAsOffered();
    if (!doc || !doc->isModified() || !canSave || !owner_.AllowEdit()) return true;
    // The question is about what this window shows: it comes over it, as its
    // own box (a window manager raises a box with the window it belongs to).
    if (isVisible()) {
        // raise does not restore a minimized window, so that has to come first.
        if (isMinimized()) showNormal();
        raise();
        activateWindow();
        QApplication::setActiveWindow(this);
    }
    const int answer = MsgBox(QStringLiteral("Do you want to save the changes to the document?"),
                              vbYesNoCancel | vbQuestion, windowTitle());
    if (answer == vbCancel) return false;
    // The save's own result decides: cancelling the Save As box also keeps the document.
    if (answer == vbYes) return saveInteractively(false);
    return true;
}

void EditorWindow::closeEvent(QCloseEvent* e)
{
    if (!OfferToSaveChanges()) {
        // An ignored close event leaves the window open; an accepted one hides it.
        e->ignore();
        return;
    }
    e->accept();
}

}  // namespace platform
