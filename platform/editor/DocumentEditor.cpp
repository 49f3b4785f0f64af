/*
 * Holds one rich-text document, shows it in a window made on first use, and loads, saves and
 * prints it. A caller sets the edit modes and a save target, then opens or creates a document,
 * then shows it; that order matters, because install() drops a target set before the last
 * ShowEditor. The state in force for the document on show is kept as a Settled copy, so a refused
 * or failed open can bring it back. TextObject works on the same document and cursor, whether or
 * not a window exists. Client forms are saved through SaveClientForm, other documents straight to
 * a file.
 */
#include "platform/editor/DocumentEditor.h"

#include "platform/Error.h"
#include "platform/editor/ClientFormSave.h"
#include "platform/editor/DocumentFiles.h"
#include "platform/editor/EditorTables.h"
#include "platform/editor/EditorWindow.h"
#include "platform/editor/SavedFormsFolder.h"
#include "platform/os/Files.h"
#include "platform/os/Locations.h"
#include "platform/os/Paths.h"
#include "platform/richtext/Rtf.h"
#include "platform/text/Ansi.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Dialogs.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QWindow>

namespace platform {

namespace {

const QString kEditorName = QStringLiteral("Qor Word Editor");

// A4 in twips; margins that leave the printable widths the printouts count on.
constexpr richtext::PageSetup kNormalPage{11906, 16838, 953, 953, 1440, 1440, false};
constexpr richtext::PageSetup kWidePage{16838, 11906, 720, 720, 1080, 1080, true};

std::unique_ptr<QTextDocument> EmptyDocument(const richtext::PageSetup& page)
{
    auto doc = std::make_unique<QTextDocument>();
    richtext::SetPageSetup(*doc, page);
    return doc;
}

// When both exist, canonical paths are compared, so two routes to one file through a symbolic link
// count as the same. A path that does not exist has no canonical form; then the absolute paths are
// compared as text, ignoring case.
bool SameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath().compare(fb.absoluteFilePath(), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Positions here are QTextCursor positions counted from 0, except in Find, which takes and returns
// positions counted from 1. A paragraph break counts as one position although SelText gives it as
// two characters: "a", a break and "b" have a SelLength of 3 and a SelText of 4 characters.
class TextObject : public EditorTextObject {
public:
    explicit TextObject(DocumentEditor::Impl& d) : d_(d) {}
    long Find(const QString& text, long start, int options) override;
    QString SelText() const override;
    void SetSelText(const QString& text) override;
    long SelStart() const override { return cursor().selectionStart(); }
    void SetSelStart(long start) override;
    long SelLength() const override
    {
        const QTextCursor c = cursor();
        return c.selectionEnd() - c.selectionStart();
    }
    void SetSelLength(long length) override;
    void SetTextBkColor(uint32_t oleColor) override;
    QString Text() const override;
    void SetText(const QString& text) override;

    void Reset();

private:
    DocumentEditor::Impl& d_;
    QTextCursor cursor() const;
    void setCursor(const QTextCursor& c);
    int lastPosition() const;
};

struct DocumentEditor::Impl {
    enum class Target { None, Template, Client };

    // Must stay declared before cursor, whose initializer calls doc.get(); members are initialized
    // in the order of their declaration.
    std::unique_ptr<QTextDocument> doc = EmptyDocument(kNormalPage);
    TextObject text{*this};
    QTextCursor cursor{doc.get()};
    QString path;        // the file the document came from
    QString shownName;   // the caption's name for a copy (a template unpacked into the temporary document)
    QString saveAsPath;  // the file of the last Save As
    bool allowEdit = true, allowFields = true, allowSaveAs = true;
    Target target = Target::None;
    QString targetRoot, targetCategory, targetName, clientCode;
    // The file of the client's folder this document is saved as; empty for a
    // newly filled form not saved yet.
    QString savedFile;
    bool targetSinceShow = false;
    // Taken since the last ShowEditor: what its road does to it before it shows
    // (a fill, marks) is the document as opened, not a change of the user's.
    bool takenSinceShow = false;
    // The document's revision when the user answered No about it, or -1.
    int givenUpAt = -1;
    // The modes and save target that belong to the document shown now, taken
    // back when the next document cannot be read.
    struct Settled {
        // current() fills this struct by position, so a field added or moved here must be added or
        // moved there as well, and also in apply() and in the initializer of settled.
        bool allowEdit, allowFields, allowSaveAs;
        Target target;
        QString targetRoot, targetCategory, targetName, clientCode, savedFile;
        bool targetSinceShow;
        bool operator==(const Settled&) const = default;
    };
    // Equal to what current() gives for a fresh Impl, so OfferToSaveChanges does not mistake the
    // starting values for settings made for a next document.
    Settled settled{true, true, true, Target::None, {}, {}, {}, {}, {}, false};
    QString hostTitle, boxTitle;
    QIcon icon;
    bool brandA = false, brandB = false;
    QPointer<EditorWindow> window;

    // Takes over a document that is already complete, so a failed load never gets this far. The
    // result counts as unmodified, and Undo cannot go back into how it was built.
    void install(std::unique_ptr<QTextDocument> next, const QString& from)
    {
        next->setModified(false);
        next->clearUndoRedoStacks();
        // The window turns to the new document while the old one is still alive; the move on the
        // next line destroys the old one. The cursor is then made anew, since the earlier one
        // belongs to the destroyed document.
        if (window) window->SetDocument(next.get());
        doc = std::move(next);
        cursor = QTextCursor(doc.get());
        path = from;
        shownName.clear();
        saveAsPath.clear();
        // a save target set for an earlier document does not carry over
        if (!targetSinceShow) target = Target::None;
        takenSinceShow = true;
        givenUpAt = -1;
        // Comes after the target has been kept or dropped, so that the copy describes the document
        // just installed.
        settle();
        refresh();
    }

    Settled current() const
    {
        return {allowEdit,      allowFields, allowSaveAs, target,    targetRoot,
                targetCategory, targetName,  clientCode,  savedFile, targetSinceShow};
    }

    void apply(const Settled& s)
    {
        allowEdit = s.allowEdit;
        allowFields = s.allowFields;
        allowSaveAs = s.allowSaveAs;
        target = s.target;
        targetRoot = s.targetRoot;
        targetCategory = s.targetCategory;
        targetName = s.targetName;
        clientCode = s.clientCode;
        savedFile = s.savedFile;
        targetSinceShow = s.targetSinceShow;
    }

    void settle() { settled = current(); }

    // Undoes the setters called since the last settle(): the document on show gets back its own
    // modes and target, and the caption is redrawn to match.
    void unsettle()
    {
        apply(settled);
        refresh();
    }

    QString documentName() const { return path.isEmpty() ? QStringLiteral("Untitled") : BaseNameOf(path); }

    // "tmp.qor" in the Windows folder's TEMP, written in whatever case
    bool isTemporaryDocument() const
    {
        // Such a document has a path but no name worth offering: SavePath gives no path for it and
        // Save asks for a name, unless the target brings one or the form was saved before.
        if (path.isEmpty()) return false;
        const QFileInfo file(path);
        const QFileInfo folder(file.absolutePath());
        return file.fileName().compare(QStringLiteral("tmp.qor"), Qt::CaseInsensitive) == 0 &&
               folder.fileName().compare(QStringLiteral("temp"), Qt::CaseInsensitive) == 0 &&
               SameFile(folder.absolutePath(), Locations::WindowsFolder());
    }

    // With a host title "Accounts" and a document "letter": "Accounts - letter" when brandA is
    // set, otherwise "Qor Word Editor - letter - Accounts". Without a host title it is "Qor Word
    // Editor - letter" either way.
    QString caption() const
    {
        const QString host = hostTitle.isEmpty() ? kEditorName : hostTitle;
        const QString name = shownName.isEmpty() ? documentName() : shownName;
        if (brandA || hostTitle.isEmpty()) return host + QStringLiteral(" - ") + name;
        return kEditorName + QStringLiteral(" - ") + name + QStringLiteral(" - ") + host;
    }

    // Does nothing while there is no window, so the setters may be called before the first
    // ShowEditor; Window() calls it again once the window is made.
    void refresh()
    {
        if (window) window->Refresh(caption(), icon, !brandB);
    }

    QString clientFolder() const { return JoinPath({targetRoot, QStringLiteral("SaveForm"), clientCode}); }
};

// ---- text object ---------------------------------------------------------

QTextCursor TextObject::cursor() const
{
    // The window's own cursor counts while it shows this document, because the user moves it
    // there; otherwise the kept cursor stands in. setCursor writes both, so a selection made
    // before the window exists is carried into it by Window().
    if (d_.window && d_.window->Edit()->document() == d_.doc.get()) return d_.window->Edit()->textCursor();
    return d_.cursor;
}

void TextObject::setCursor(const QTextCursor& c)
{
    d_.cursor = c;
    if (d_.window && d_.window->Edit()->document() == d_.doc.get()) d_.window->Edit()->setTextCursor(c);
}

// characterCount() includes the final paragraph mark, so "abc" counts 4 and gives 3, the position
// after the "c". An empty document gives 0.
int TextObject::lastPosition() const { return std::max(0, d_.doc->characterCount() - 1); }

void TextObject::Reset() { setCursor(QTextCursor(d_.doc.get())); }

// Selects the first match at or after start and returns its position counted from 1, or 0 when
// nothing is found, leaving the selection alone. In "abcabc", Find("abc", 2, 0) searches from
// position 1, finds the text at 3 and returns 4, while SelStart then gives 3. A start below 1
// searches from the beginning.
long TextObject::Find(const QString& text, long start, int options)
{
    if (text.isEmpty()) return 0;
    const long from = std::max(0L, start - 1);
    if (from > lastPosition()) return 0;
    QTextDocument::FindFlags flags;
    // Either of the bits 4 and 16 makes the search case-sensitive; bit 2 limits it to whole words.
    // Other bits are ignored.
    if (options & (4 | 16)) flags |= QTextDocument::FindCaseSensitively;
    if (options & 2) flags |= QTextDocument::FindWholeWords;
    const QTextCursor found = d_.doc->find(text, static_cast<int>(from), flags);
    if (found.isNull()) return 0;
    setCursor(found);
    return found.selectionStart() + 1;
}

QString TextObject::SelText() const
{
    // Qt gives breaks inside a selection as Unicode separators. Paragraph breaks become CR LF and
    // line breaks within a paragraph a vertical tab, so callers can tell the two apart.
    QString s = cursor().selectedText();
    s.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    s.replace(QChar::LineSeparator, u'\v');
    return s;
}

void TextObject::SetSelText(const QString& text)
{
    QTextCursor c = cursor();
    // the new text takes the format of what it replaces
    QTextCursor first(d_.doc.get());
    first.setPosition(c.selectionStart());
    // charFormat() describes the character before the cursor, so the cursor steps over the first
    // selected character to read that one's format. Without the step it would take the format of
    // the text in front of the selection.
    if (c.hasSelection()) first.movePosition(QTextCursor::NextCharacter);
    const QTextCharFormat fmt = c.hasSelection() ? first.charFormat() : c.charFormat();
    // The removal and the insertions form one edit block, so a single Undo brings the replaced
    // text back.
    c.beginEditBlock();
    c.removeSelectedText();
    // CR LF stands first in the pattern so that the pair makes one break: "a\r\nb" gives two
    // parts, not three. Each part after the first opens a new paragraph, and an empty part leaves
    // an empty one.
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) c.insertBlock();
        if (!parts[i].isEmpty()) c.insertText(parts[i], fmt);
    }
    c.endEditBlock();
    setCursor(c);
}

// Collapses the selection to a bare position, so a caller selecting a range sets SelStart first
// and SelLength after it. Values outside the text are brought to its nearest end.
void TextObject::SetSelStart(long start)
{
    QTextCursor c(d_.doc.get());
    c.setPosition(static_cast<int>(std::clamp<long>(start, 0, lastPosition())));
    setCursor(c);
}

// Measured from the start of the present selection, whichever way it was made, and cut off at the
// end of the text: with the start at 4 and the last position 9, a length of 10 selects 4 to 9. A
// negative length selects nothing.
void TextObject::SetSelLength(long length)
{
    QTextCursor c = cursor();
    const int anchor = c.selectionStart();
    c.setPosition(anchor);
    c.setPosition(static_cast<int>(std::clamp<long>(anchor + std::max(0L, length), anchor, lastPosition())),
                  QTextCursor::KeepAnchor);
    setCursor(c);
}

void TextObject::SetTextBkColor(uint32_t oleColor)
{
    // marking found text is a view aid, not a change the user has to save
    const bool modified = d_.doc->isModified();
    QTextCursor c = cursor();
    QTextCharFormat f;
    f.setBackground(OleColor(oleColor));
    // Merging sets the background alone; font, size and the rest of each character's format stay
    // as they are.
    c.mergeCharFormat(f);
    setCursor(c);
    d_.doc->setModified(modified);
}

QString TextObject::Text() const { return d_.doc->toPlainText(); }

void TextObject::SetText(const QString& text)
{
    // The page setup is read before the content is replaced and set again afterwards, so the new
    // text keeps the paper and margins. Reset() then puts the cursor at the start with nothing
    // selected.
    const richtext::PageSetup page = richtext::GetPageSetup(*d_.doc);
    if (text.isEmpty()) d_.doc->clear();
    else d_.doc->setPlainText(text);
    richtext::SetPageSetup(*d_.doc, page);
    Reset();
}

// ---- editor --------------------------------------------------------------

DocumentEditor::DocumentEditor() : d(std::make_unique<Impl>()) {}

DocumentEditor::~DocumentEditor()
{
    // The window goes first, while the document it shows and the editor it refers to still exist.
    // The QPointer is null if the window was never made or is already destroyed, and deleting null
    // does nothing.
    delete d->window.data();
}

void DocumentEditor::SetHostInfo(const QString& title, const QIcon& icon, const QString& title2)
{
    d->hostTitle = title;
    d->icon = icon;
    d->boxTitle = title2;
    d->refresh();
}

void DocumentEditor::SetBrandingFlagA(bool on)
{
    d->brandA = on;
    d->refresh();
}

void DocumentEditor::SetBrandingFlagB(bool on)
{
    d->brandB = on;
    d->refresh();
}

void DocumentEditor::SetEditModes(bool allowEdit, bool allowFields, bool allowSaveAs)
{
    d->allowEdit = allowEdit;
    d->allowFields = allowFields;
    d->allowSaveAs = allowSaveAs;
    d->refresh();
}

void DocumentEditor::SetTemplateSaveTarget(const QString& dataRoot, const QString& category, const QString& name)
{
    // The target is cleared before the names are checked, so a refused name leaves no target at
    // all instead of the one set earlier, which would send the document to the wrong place.
    d->target = Impl::Target::None;
    d->targetSinceShow = true;
    if (!IsSafeName(category) || !IsSafeName(name))
        throw Error(QStringLiteral("The document cannot be saved under the name \"") + category +
                    QStringLiteral("\\") + name + QStringLiteral("\"."));
    d->target = Impl::Target::Template;
    d->savedFile.clear();
    d->targetRoot = dataRoot;
    d->targetCategory = category;
    d->targetName = name;
    d->refresh();
}

// A line of List.txt is category, form name and date, separated by commas. A comma inside a name
// would shift the fields, and a line break would split the entry in two.
bool BreaksListLine(const QString& name)
{
    return name.contains(u',') || name.contains(u'\r') || name.contains(u'\n');
}

// Makes a form's title usable both as a file name and as a field of List.txt, replacing characters
// instead of refusing the title: "A/B: x, y?" becomes "A-B- x; y_". Different titles can end up
// the same; SaveClientForm then asks about the taken name.
QString DocumentEditor::ClientFormName(const QString& formName)
{
    // a blank at either end would not survive as a file name on the suite's other systems
    const QString trimmed = formName.trimmed();
    QString name;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        if (c.isHighSurrogate() && i + 1 < trimmed.size() && trimmed.at(i + 1).isLowSurrogate()) {
            name += u'_';  // beyond the ANSI code page List.txt is kept in
            ++i;
            continue;
        }
        switch (c.unicode()) {
        case u',': name += u';'; break;
        case u'/': case u'\\': case u':': case u'|': name += u'-'; break;
        case u'"': name += u'\''; break;
        case u'*': case u'?': case u'<': case u'>': name += u'_'; break;
        default:
            // A character that does not survive the trip to the ANSI code page and back would read
            // differently in List.txt than in the file's name, so it becomes "_", as control
            // characters do.
            if (c.unicode() < 0x20 || c.unicode() == 0x7F || FromAnsi(ToAnsi(QString(c))) != QString(c)) name += u'_';
            else name += c;
        }
    }
    return FitFileName(name.trimmed(), QStringLiteral(".qor"));
}

void DocumentEditor::SetClientSaveTarget(const QString& dataPath, const QString& clientCode, const QString& category,
                                         const QString& formName)
{
    d->target = Impl::Target::None;
    d->targetSinceShow = true;
    // the client's folder is named by the code without trailing blanks
    QString code = clientCode;
    while (code.endsWith(u' ')) code.chop(1);
    if (!IsSafeName(code))
        throw Error(QStringLiteral("The form cannot be saved for the client code \"") + clientCode +
                    QStringLiteral("\"."));
    d->target = Impl::Target::Client;
    d->targetRoot = dataPath;
    d->clientCode = code;
    d->targetCategory = category;
    d->targetName = ClientFormName(formName);
    // A new target means a form not saved yet; a savedFile left from an earlier form would make
    // Save rewrite that form's document without asking.
    d->savedFile.clear();
    d->refresh();
}

void DocumentEditor::SetSavedFormTarget(const QString& dataPath, const QString& clientCode, const QString& category,
                                        const QString& documentFile)
{
    // Called first because it clears savedFile, which is filled in below once the file name has
    // been checked. A refused name takes back the target this call has just set.
    SetClientSaveTarget(dataPath, clientCode, category);
    if (!IsSafeName(documentFile)) {
        d->target = Impl::Target::None;
        d->refresh();
        throw Error(QStringLiteral("The form cannot be saved as \"") + documentFile + QStringLiteral("\"."));
    }
    d->savedFile = documentFile;
    d->refresh();
}

// Returns true when the caller may go on to replace the document, and false when the window's
// question ends without leave to do so. In that case the settings made for the next document are
// gone, since unsettle() has already put back those of the document on show.
bool DocumentEditor::OfferToSaveChanges()
{
    if (!d->window || !d->window->isVisible() || !d->doc->isModified()) return true;
    // The revision grows with each edit, so a No holds for exactly the content it was given about;
    // one more change and the question comes again.
    if (d->givenUpAt == d->doc->revision()) return true;  // answered No, and not changed since
    // The question, and the save on its Yes, are about the document on show with
    // its own modes and target, not those a road has set for the next one.
    const Impl::Settled before = d->settled, next = d->current();
    d->unsettle();
    if (!d->window->OfferToSaveChanges()) return false;
    // what the road set for the next document comes back; with nothing set the
    // document keeps what its save gave it (the file it now rewrites)
    if (next != before) d->apply(next);
    // Still modified after the window agreed to go on means the changes were given up, not saved.
    if (d->doc->isModified()) d->givenUpAt = d->doc->revision();
    return true;
}

bool DocumentEditor::OpenDocument(const QString& path)
{
    // The question comes before the file is read, since saving the present document may write the
    // very file about to be opened.
    if (!OfferToSaveChanges()) return false;
    const QString native = NativePath(path);
    std::unique_ptr<QTextDocument> next;
    try {
        next = LoadDocumentFile(native);
    } catch (...) {
        // the document on show keeps its own modes and target
        d->unsettle();
        throw;
    }
    d->install(std::move(next), QFileInfo(native).absoluteFilePath());
    return true;
}

bool DocumentEditor::OpenDocument(const QString& path, const QString& shownName)
{
    if (!OpenDocument(path)) return false;
    // Set after the open, because install() clears the shown name.
    d->shownName = shownName;
    d->refresh();
    return true;
}

// The page kind "2", blanks around it ignored, gives the wide page; anything else gives the normal
// one. value receives the width between the left and right margins in twips, and is left untouched
// when the user keeps the present document.
bool DocumentEditor::NewDocument(const QString& pageKind, int& value)
{
    if (!OfferToSaveChanges()) return false;
    const richtext::PageSetup page = pageKind.trimmed() == u"2" ? kWidePage : kNormalPage;
    d->install(EmptyDocument(page), QString());
    value = page.paperWidth - page.marginLeft - page.marginRight;
    return true;
}

EditorTextObject& DocumentEditor::EditorText() { return d->text; }

void DocumentEditor::ShowEditor(bool&)
{
    QWidget* w = Window();
    d->refresh();
    // Over the main window, without belonging to it.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top != w && top->objectName() == u"MDIMain" && top->windowHandle()) {
            // winId() forces the native window into being; before that windowHandle() can be null
            // and there would be nothing to attach to the main window.
            w->winId();
            if (w->windowHandle()) w->windowHandle()->setTransientParent(top->windowHandle());
            break;
        }
    }
    if (d->takenSinceShow) {
        // shown as its road made it: changed only by what the user does from now on
        d->doc->setModified(false);
        d->takenSinceShow = false;
    }
    d->givenUpAt = -1;  // shown again, it is asked about again
    w->show();
    w->raise();
    w->activateWindow();
    // Cleared before settle(), so the settled copy has it cleared too. From here on the target
    // belongs to the document on show, and the next install() drops it unless a setter is called
    // first.
    d->targetSinceShow = false;
    d->settle();
}

QWidget* DocumentEditor::Window()
{
    if (!d->window) {
        d->window = new EditorWindow(*this);
        // The document goes in before the cursor, because a text edit accepts only a cursor of its
        // own document.
        d->window->SetDocument(d->doc.get());
        d->window->Edit()->setTextCursor(d->cursor);
        d->refresh();
    }
    return d->window;
}

// For a client form this is the intended place: the file it is saved as, else the target's name,
// else the opened document's own name. The actual save may end under another name when that one is
// taken. An empty result means that no place is known yet.
QString DocumentEditor::SavePath() const
{
    switch (d->target) {
    case Impl::Target::Template:
        return JoinPath({d->targetRoot, QStringLiteral("NewReport"), d->targetCategory, d->targetName + QStringLiteral(".qor")});
    case Impl::Target::Client:
        if (!d->savedFile.isEmpty()) return JoinPath({d->clientFolder(), d->savedFile});
        if (!d->targetName.isEmpty()) return JoinPath({d->clientFolder(), d->targetName + QStringLiteral(".qor")});
        if (d->path.isEmpty() || d->isTemporaryDocument()) return QString();
        return JoinPath({d->clientFolder(), d->documentName() + QStringLiteral(".qor")});
    case Impl::Target::None:
        break;
    }
    return d->saveAsPath;
}

bool DocumentEditor::Save()
{
    if (d->target == Impl::Target::Client) {
        ClientFormSave save;
        save.folder = d->clientFolder();
        // The document is the client's already (saved before, or reopened from
        // the saved forms): it is rewritten where it is.
        save.savedFile = d->savedFile;
        save.name = d->targetName.isEmpty() ? d->documentName() : d->targetName;
        // A name is asked for only when neither the target nor the document's path supplies one,
        // as with a new document or the temporary one.
        save.askName = d->targetName.isEmpty() && (d->path.isEmpty() || d->isTemporaryDocument());
        save.category = d->targetCategory;
        save.title = d->boxTitle.isEmpty() ? d->hostTitle : d->boxTitle;
        save.document = richtext::WriteRtf(*d->doc);
        const std::optional<QString> saved = SaveClientForm(save);
        if (!saved) return false;
        // from now on Save rewrites this same document
        d->savedFile = *saved;
        // The settled copy needs the name as well: otherwise the next unsettle() would bring back
        // the empty one, and saving again would treat the document as a new form.
        d->settled.savedFile = *saved;
        d->doc->setModified(false);
        d->refresh();
        emit ClientFormSaved(save.folder);
        return true;
    }
    const QString path = SavePath();
    if (path.isEmpty()) throw Error(QStringLiteral("The document has no place to be saved."));
    WriteFileWhole(path, richtext::WriteRtf(*d->doc));
    // Reached only when the write did not throw, so after a failure the changes still count as
    // unsaved.
    d->doc->setModified(false);
    return true;
}

// "letter" becomes "letter.qor" and "letter.txt" stays. A path without a file name is returned
// unchanged, so no file called just ".qor" comes of it.
QString DocumentEditor::SaveAsFile(const QString& path)
{
    // the box offers ".qor" documents: a name typed without an extension is one
    if (ExtensionOf(path).isEmpty() && !FileNameOf(path).isEmpty()) return path + QStringLiteral(".qor");
    return path;
}

// The extension "txt", in any case of letters, writes plain UTF-8 text with CR LF line ends; any
// other writes RTF. The document's own path does not change, but Save goes to the new file when no
// target is set.
void DocumentEditor::SaveAs(const QString& path)
{
    const QString native = NativePath(SaveAsFile(path));
    const QByteArray bytes = ExtensionOf(native).compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0
                                 ? d->doc->toPlainText().replace(u'\n', QStringLiteral("\r\n")).toUtf8()
                                 : richtext::WriteRtf(*d->doc);
    WriteFileWhole(native, bytes);
    d->saveAsPath = native;
    d->doc->setModified(false);
    d->refresh();
}

void DocumentEditor::SetUpPrinter(QPrinter& printer) const
{
    const richtext::PageSetup p = richtext::GetPageSetup(*d->doc);
    const bool wide = p.paperWidth > p.paperHeight;
    // Twips divided by 20 are points: 11906 by 16838 gives 595.3 by 841.9. The short side goes
    // first for the wide page too, because the size is stated upright and the orientation turns
    // it.
    const QSizeF paper(std::min(p.paperWidth, p.paperHeight) / 20.0, std::max(p.paperWidth, p.paperHeight) / 20.0);
    const QPageLayout layout(QPageSize(paper, QPageSize::Point, QString(), QPageSize::FuzzyMatch),
                             wide ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(p.marginLeft / 20.0, p.marginTop / 20.0, p.marginRight / 20.0, p.marginBottom / 20.0),
                             QPageLayout::Point);
    printer.setFullPage(false);
    // a printer whose own minimum margins are wider keeps those
    if (!printer.setPageLayout(layout)) {
        printer.setPageSize(layout.pageSize());
        printer.setPageOrientation(layout.orientation());
        printer.setPageMargins(layout.margins(), QPageLayout::Point);
    }
}

void DocumentEditor::PrintTo(QPrinter& printer)
{
    SetUpPrinter(printer);
    // A copy paginated to the printer's text box in the document's own units,
    // drawn scaled onto each page: as laid out on screen, with no margins or
    // page numbers of its own (QTextDocument::print adds both).
    std::unique_ptr<QTextDocument> copy(d->doc->clone());
    QTextFrameFormat root = copy->rootFrame()->frameFormat();
    root.setMargin(0);
    root.setPadding(0);
    copy->rootFrame()->setFrameFormat(root);
    const QRectF box = printer.pageLayout().paintRect(QPageLayout::Point);
    // Points times 20 are twips, and twips divided by kTwipsPerUnit are the units the document is
    // laid out in, so lines break by the document's measure and not by the printer's resolution.
    const QSizeF page(box.width() * 20.0 / richtext::kTwipsPerUnit, box.height() * 20.0 / richtext::kTwipsPerUnit);
    // The header and footer lines take their room inside the page's text box,
    // on every page; the text flows in what is left between them.
    auto partDoc = [&](const QString& text, int alignment) {
        std::unique_ptr<QTextDocument> part;
        if (text.isEmpty()) return part;
        part = std::make_unique<QTextDocument>();
        part->setDocumentMargin(0);
        QFont font = d->doc->defaultFont();
        font.setPointSizeF(8);
        part->setDefaultFont(font);
        QTextOption option;
        option.setAlignment(alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
        option.setWrapMode(QTextOption::WordWrap);
        part->setDefaultTextOption(option);
        part->setPlainText(text);
        part->setTextWidth(page.width());
        return part;
    };
    const auto header = partDoc(EditorTables::HeaderText(*d->doc), EditorTables::HeaderAlignment(*d->doc));
    const auto footer = partDoc(EditorTables::FooterText(*d->doc), EditorTables::FooterAlignment(*d->doc));
    const double gap = 6.0;
    // Each part gets its own height plus the gap, but at most a quarter of the page. On a page
    // 1000 high with both parts 14 high, each takes 20 and the body keeps 960. A missing part
    // takes no room.
    const double headerRoom = header ? std::min(page.height() / 4, header->size().height() + gap) : 0.0;
    const double footerRoom = footer ? std::min(page.height() / 4, footer->size().height() + gap) : 0.0;
    const QSizeF body(page.width(), page.height() - headerRoom - footerRoom);
    copy->setPageSize(body);
    const int pages = copy->pageCount();

    int first = 1, last = pages;
    // Asking for pages 3 to 9 of a four-page document prints 3 and 4; an end page of 0 means up to
    // the last one.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        last = std::min(pages, printer.toPage() > 0 ? printer.toPage() : pages);
    }
    QPainter painter(&printer);
    if (!painter.isActive()) throw Error(QStringLiteral("The printer cannot be started."));
    const QRect device = printer.pageLayout().paintRectPixels(printer.resolution());
    painter.scale(device.width() / page.width(), device.height() / page.height());
    QAbstractTextDocumentLayout::PaintContext partContext;
    // Text without a colour of its own takes the palette's, which on screen may be light; on paper
    // it has to be black.
    partContext.palette.setColor(QPalette::Text, Qt::black);
    auto drawPart = [&](QTextDocument* part, double top, double room) {
        if (!part) return;
        painter.save();
        painter.translate(0, top);
        painter.setClipRect(QRectF(0, 0, page.width(), room));
        partContext.clip = QRectF(0, 0, page.width(), room);
        part->documentLayout()->draw(&painter, partContext);
        painter.restore();
    };
    for (int i = first; i <= last; ++i) {
        // The painter starts with the first page already open, so a call before that one would put
        // out a blank sheet.
        if (i > first) printer.newPage();
        drawPart(header.get(), 0, headerRoom - gap);
        const QRectF view(0, (i - 1) * body.height(), body.width(), body.height());
        painter.save();
        // Brings this page's slice of the long layout under the header. With a header room of 20
        // and a body height of 960, page 3 starts at 1920 and is moved by 20 - 1920 = -1900.
        painter.translate(0, headerRoom - view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        // a line that starts where this page ends belongs to the next one
        context.clip = view.adjusted(0, 0, 0, -0.5);
        context.palette.setColor(QPalette::Text, Qt::black);
        copy->documentLayout()->draw(&painter, context);
        painter.restore();
        drawPart(footer.get(), page.height() - footerRoom + gap, footerRoom - gap);
    }
}

// Puts a field mark such as "#PAN#" at the cursor, replacing a selection if there is one. Without
// leave to edit or to use fields the call does nothing.
void DocumentEditor::InsertField(const QString& label)
{
    if (!d->allowFields || !d->allowEdit) return;
    QTextCursor c = d->window ? d->window->Edit()->textCursor() : d->cursor;
    c.insertText(u'#' + label + u'#');
    if (d->window) d->window->Edit()->setTextCursor(c);
    d->cursor = c;
}

bool DocumentEditor::HasSaveTarget() const { return d->target != Impl::Target::None; }
QString DocumentEditor::DocumentPath() const { return d->path; }
QTextDocument& DocumentEditor::Document() { return *d->doc; }
bool DocumentEditor::AllowEdit() const { return d->allowEdit; }
bool DocumentEditor::AllowFields() const { return d->allowFields; }
bool DocumentEditor::AllowSaveAs() const { return d->allowSaveAs; }
// Without a save target, Save As is the way a document gets a file at all, so it is offered then
// even when the modes forbid it.
bool DocumentEditor::SaveAsOffered() const { return d->allowSaveAs || d->target == Impl::Target::None; }

// True when the window is hidden or was never made; otherwise the answer of close(), which is
// false when the window refuses to close.
bool DocumentEditor::CloseEditor()
{
    if (!d->window || !d->window->isVisible()) return true;
    return d->window->close();
}

const QStringList& DocumentEditor::FieldLabels()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The labels carry no "#", since InsertField adds the marks.
    static const QStringList labels = {
        QStringLiteral("Status"), QStringLiteral("Full Name"), QStringLiteral("First Name"), QStringLiteral("Mid Name"),
        QStringLiteral("Last Name"), QStringLiteral("Spouse Name"), QStringLiteral("Father Name"), QStringLiteral("DOB"),
        QStringLiteral("Sex"), QStringLiteral("Marital Status"), QStringLiteral("GIR"), QStringLiteral("Circle"),
        QStringLiteral("Range"), QStringLiteral("Ward"), QStringLiteral("Area Code"), QStringLiteral("AO Type"),
        QStringLiteral("Range Code"), QStringLiteral("AO No"), QStringLiteral("PAN"), QStringLiteral("Full Address(OA)"),
        QStringLiteral("Full Address(RA)"), QStringLiteral("Company Name"), QStringLiteral("Signing Name"),
        QStringLiteral("Incorp Date"), QStringLiteral("Reg No"), QStringLiteral("Flat No(OA)"),
        QStringLiteral("Building Name(OA)"), QStringLiteral("Street(OA)"), QStringLiteral("Area(OA)"),
        QStringLiteral("City(OA)"), QStringLiteral("District(OA)"), QStringLiteral("State(OA)"),
        QStringLiteral("PIN Code(OA)"), QStringLiteral("Phone No(OA)"), QStringLiteral("Mobile No(OA)"),
        QStringLiteral("Flat No(RA)"), QStringLiteral("Building Name(RA)"), QStringLiteral("Street(RA)"),
        QStringLiteral("Area(RA)"), QStringLiteral("City(RA)"), QStringLiteral("District(RA)"),
        QStringLiteral("State(RA)"), QStringLiteral("PIN Code(RA)"), QStringLiteral("Phone No(RA)"),
        QStringLiteral("Mobile No(RA)"), QStringLiteral("Residential Status")};
    return labels;
}

}  // namespace platform
