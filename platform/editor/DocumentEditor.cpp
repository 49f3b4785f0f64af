#include "platform/editor/DocumentEditor.h"

#include "platform/Error.h"

#include <QTextCursor>
#include <QTextDocument>

namespace platform {

// Minimal editor core: a document and its text object. The editor window
// grows on top of this.
namespace {
class DocTextObject : public EditorTextObject {
public:
    QTextDocument doc;
    QTextCursor cur{&doc};
    long Find(const QString& text, long start, int) override
    {
        QTextCursor c = doc.find(text, static_cast<int>(std::max(0L, start - 1)));
        if (c.isNull()) return 0;
        cur = c;
        return c.selectionStart() + 1;
    }
    QString SelText() const override { return cur.selectedText(); }
    void SetSelText(const QString& t) override { cur.insertText(t); }
    long SelStart() const override { return cur.selectionStart(); }
    void SetSelStart(long s) override { cur.setPosition(static_cast<int>(s)); }
    long SelLength() const override { return cur.selectionEnd() - cur.selectionStart(); }
    void SetSelLength(long n) override
    {
        cur.setPosition(cur.selectionStart());
        cur.setPosition(cur.position() + static_cast<int>(n), QTextCursor::KeepAnchor);
    }
    void SetTextBkColor(uint32_t) override {}
    QString Text() const override { return doc.toPlainText(); }
    void SetText(const QString& t) override { doc.setPlainText(t); }
};
}  // namespace

struct DocumentEditor::Impl {
    DocTextObject text;
};

DocumentEditor::DocumentEditor() : d(std::make_unique<Impl>()) {}
DocumentEditor::~DocumentEditor() = default;
void DocumentEditor::SetHostInfo(const QString&, const QIcon&, const QString&) {}
void DocumentEditor::SetBrandingFlagA(bool) {}
void DocumentEditor::SetBrandingFlagB(bool) {}
void DocumentEditor::SetEditModes(bool, bool, bool) {}
void DocumentEditor::SetTemplateSaveTarget(const QString&, const QString&, const QString&) {}
void DocumentEditor::SetClientSaveTarget(const QString&, const QString&, const QString&) {}
void DocumentEditor::OpenDocument(const QString& path) { throw Error(QStringLiteral("Cannot open ") + path); }
void DocumentEditor::NewDocument(const QString&, int&) { d->text.SetText(QString()); }
EditorTextObject& DocumentEditor::EditorText() { return d->text; }
void DocumentEditor::ShowEditor(bool&) {}

}  // namespace platform
