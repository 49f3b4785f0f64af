#pragma once
#include <QMainWindow>
#include <QTextEdit>

class QAction;
class QMenu;
class QTextDocument;

namespace platform {

class DocumentEditor;
class FindReplaceDialog;
namespace richtext {
class LongWordWrap;
}

// The editor's text box: its right-click menu comes from the window.
class EditorTextEdit : public QTextEdit {
    Q_OBJECT
public:
    using QTextEdit::QTextEdit;

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
};

// The document editor's window (see DocumentEditor.h for its names).
class EditorWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit EditorWindow(DocumentEditor& owner);
    void SetDocument(QTextDocument* doc);
    QTextEdit* Edit() const { return edit_; }
    // Captions, icon and the actions the edit modes allow.
    void Refresh(const QString& caption, const QIcon& icon, bool showAbout);
    // The right-click menu; the caller owns it.
    QMenu* CreateContextMenu();
    // The "Find and Replace" box, made on first use.
    FindReplaceDialog* FindBox() { return findBox(); }
    // The question about a changed document, asked by the close box and
    // before the editor takes another document: "Do you want to save the
    // changes to the document?" Yes saves (Save As without a target), No
    // drops. True when the document may go; false on Cancel or a save that
    // failed or was cancelled. Asks nothing of a document the user could not change.
    bool OfferToSaveChanges();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    DocumentEditor& owner_;
    EditorTextEdit* edit_;
    richtext::LongWordWrap* wrap_;
    QAction* save_;
    QAction* saveAs_;
    QAction* print_;
    QAction* about_;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QAction* cut_ = nullptr;
    QAction* copy_ = nullptr;
    QAction* paste_ = nullptr;
    QAction* replace_ = nullptr;
    FindReplaceDialog* find_ = nullptr;
    QList<QAction*> formatting_;
    void onSave();
    void onSaveAs();
    void onPrint();
    void onPrintPreview();
    void onAbout();
    void buildEditMenu();
    void updateEditActions();
    void applyPageWidth();
    FindReplaceDialog* findBox();
    bool saveInteractively(bool askForFile);
};

}  // namespace platform
