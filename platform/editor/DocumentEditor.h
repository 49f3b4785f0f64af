#pragma once
#include <QIcon>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QPrinter;
class QTextDocument;
class QWidget;

namespace platform {

// The text object of the editor's current document. Positions are 1-based
// for Find (1 is the start of the document) and 0-based for SelStart; every
// paragraph break counts as one character, as in Text().
class EditorTextObject {
public:
    virtual ~EditorTextObject() = default;
    // Searches from `start`, selects the first match and returns its position
    // (> 0); a value <= 0 when there is none. Options: 0 plain, 16 as the filler passes it.
    // Options are bits: 2 whole words only; 4 or 16 letters in the same case
    // (the filler's markers match exactly). Without them case is ignored.
    virtual long Find(const QString& text, long start, int options) = 0;
    // The selection, paragraph breaks as CR LF.
    virtual QString SelText() const = 0;
    // Replaces the selection (CR LF, LF or CR start new paragraphs); the text
    // takes the format of the first selected character; the caret follows it.
    virtual void SetSelText(const QString& text) = 0;
    virtual long SelStart() const = 0;
    // Places the caret; the selection becomes empty.
    virtual void SetSelStart(long start) = 0;
    virtual long SelLength() const = 0;
    // Selects `length` characters from SelStart.
    virtual void SetSelLength(long length) = 0;
    virtual void SetTextBkColor(uint32_t oleColor) = 0;
    virtual QString Text() const = 0;
    // Empty text empties the document.
    virtual void SetText(const QString& text) = 0;
};

// A client's saved forms are listed in List.txt, one per line, its fields
// separated by commas and not quoted: a category or form name holding a comma,
// CR or LF would break its line. kListLineRule says so to the user.
bool BreaksListLine(const QString& name);
inline const QString kListLineRule = QStringLiteral(
    "a comma or a line break is not allowed, because the list of a client's saved forms keeps each form on one "
    "line with its category, name and date separated by commas.");

// The document editor: opens, fills, shows and saves documents.
//
// Edit modes (SetEditModes, kept until the next call):
//   allowEdit    the user may change the document (else the window is read-only)
//   allowFields  the right-click menu "Insert Information" inserts field markers
//   allowSaveAs  "Save As..." writes the document to a file the user chooses;
//                Save without a save target asks for that file too. A document
//                without a save target is offered Save As whatever this flag
//                says: an editable document with no place to go would lose
//                what the user typed.
// Save writes to the save target when one is set, whatever the modes. A save
// target belongs to the document it was given for: the first OpenDocument or
// NewDocument after ShowEditor drops it unless a target was set since.
// Every document the editor takes passes OfferToSaveChanges first: what the
// user changed in the document on show is never dropped without a question,
// and the modes and save target set for the next document wait until it is taken.
// What counts as changed is what the user did (typing, pasting, formatting,
// Replace, fields inserted); a document is unchanged as the road that opened it
// showed it, its fill or its marks included.
// Branding: flag A leaves the editor's own name out of its caption; flag B
// hides its About entry.
//
// The window ("DocumentEditor") is a top-level window over the main window:
// txtDocument (the text), tbEditor (tool bar), actSave, actSaveAs, actPrintPreview,
// actPrint, the Edit menu "mnuEdit" (actUndo, actRedo, actCut, actCopy, actPaste,
// actSelectAll, actFind, actFindNext, actReplace; see FindReplace.h), actBold, actItalic, actUnderline, actAlignLeft, actAlignCenter, actAlignRight,
// actClose, actAbout; its right-click menu "mnuContext" holds the sub-menu
// "mnuInsertInformation" ("Insert Information") with one action per label.
class DocumentEditor : public QObject {
    Q_OBJECT
public:
    DocumentEditor();
    ~DocumentEditor() override;

    void SetHostInfo(const QString& title, const QIcon& icon, const QString& title2);
    void SetBrandingFlagA(bool on);
    void SetBrandingFlagB(bool on);
    void SetEditModes(bool allowEdit, bool allowFields, bool allowSaveAs);
    // Throws platform::Error (and sets no target) when the category or the
    // name cannot be a file name.
    void SetTemplateSaveTarget(const QString& dataRoot, const QString& category, const QString& name);
    // A newly filled form: saved under formName, the form's own name, made fit
    // for a file name and a List.txt field (ClientFormName); without one under
    // the current document's base name (a document unpacked into the temporary
    // document asks for one). When the client already has a form of that name,
    // the first Save asks whether to replace it or to keep both (this one then
    // as the name followed by " (2)", " (3)" ...); once saved, Save rewrites
    // that same document and dates its line anew. Throws platform::Error (and
    // sets no target) when the client code cannot be a folder name.
    void SetClientSaveTarget(const QString& dataPath, const QString& clientCode, const QString& category,
                             const QString& formName = QString());
    // A form the client has saved already, the file `documentFile` of the
    // client's folder: Save rewrites it and dates its List.txt line anew (one
    // line for it, added under `category` when none names it), asking nothing.
    // Throws platform::Error (and sets no target) when the code or the file
    // name cannot be a folder or file name.
    void SetSavedFormTarget(const QString& dataPath, const QString& clientCode, const QString& category,
                            const QString& documentFile);
    // The name a client's form is saved under when formName above is given:
    // blanks trimmed, each character that a file name (here or on the suite's
    // Windows stations) or a List.txt field cannot hold replaced ("," by ";",
    // "/", "\", ":" and "|" by "-", a double quote by "'", any other by "_"),
    // cut to what a file name takes; empty when nothing is left.
    static QString ClientFormName(const QString& formName);
    // True when the file is the current document; false when the user kept
    // the document on show (OfferToSaveChanges), which then stays as it was.
    // Throws platform::Error when the file cannot be read.
    [[nodiscard]] bool OpenDocument(const QString& path);
    // The same, the caption naming the document `shownName` (a copy's own name).
    [[nodiscard]] bool OpenDocument(const QString& path, const QString& shownName);
    // "1" A4 portrait, "2" A4 landscape; value becomes the printable width in
    // twips. False, value untouched, when the user kept the document on show.
    [[nodiscard]] bool NewDocument(const QString& pageKind, int& value);
    // The one step before the editor takes another document. When the document
    // on show was changed by the user since it was opened or last saved, asks
    // "Do you want to save the changes to the document?" (Yes / No / Cancel),
    // the editor's window raised over what it asks about. Yes saves it to its
    // own target (Save As when it has none), No gives the changes up: the
    // next document comes without asking again, unless the user changes this
    // one further or it is shown anew. False when
    // it stays: Cancel, or a save that failed or was cancelled; its text,
    // caret, undo history, modes and target are then as they were, and what
    // was set for the next document is taken back. True at once when the
    // window is not shown or nothing was changed.
    [[nodiscard]] bool OfferToSaveChanges();
    EditorTextObject& EditorText();
    // Shows the editor window with the current document; returns at once.
    void ShowEditor(bool& flag);

    struct Impl;

    // What the window's commands do, callable without the window.
    // Save: to the save target, else to the file of the last Save As; throws
    // platform::Error when it cannot be written or there is no place to save.
    // Returns false when the user cancels (a form name asked for and not given,
    // or the question about a client's form of the same name cancelled).
    bool Save();
    // Writes the document to a file of the user's choice (RTF; plain text for
    // ".txt"); a name without an extension gets ".qor".
    void SaveAs(const QString& path);
    // The file SaveAs writes for `path`.
    static QString SaveAsFile(const QString& path);
    // Prints the document's own page: its paper, margins and indents, nothing added.
    void PrintTo(QPrinter& printer);
    // Gives the printer the document's paper and margins (before a print dialog).
    void SetUpPrinter(QPrinter& printer) const;
    void InsertField(const QString& label);

    bool HasSaveTarget() const;
    // Where Save writes now; empty when it would have to ask.
    QString SavePath() const;
    QString DocumentPath() const;
    QTextDocument& Document();
    bool AllowEdit() const;
    bool AllowFields() const;
    bool AllowSaveAs() const;
    // Save As is allowed, or is the only way to keep the document.
    bool SaveAsOffered() const;
    // Closes the window, asking about unsaved changes as its close box does;
    // false when the user keeps it open. True when it is not shown.
    bool CloseEditor();
    // The editor window, made on first use.
    QWidget* Window();
    // The labels that "Insert Information" offers, each once, in the filler's order.
    static const QStringList& FieldLabels();

signals:
    // A form was saved in the client's folder `folder` (its List.txt changed).
    void ClientFormSaved(const QString& folder);

private:
    std::unique_ptr<Impl> d;
};

}  // namespace platform
