#pragma once
#include <QIcon>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

namespace platform {

// The text object of the editor's current document. Positions are 1-based
// for Find (1 is the start of the document) and 0-based for SelStart.
class EditorTextObject {
public:
    virtual ~EditorTextObject() = default;
    // Searches from `start`, selects the first match and returns its position
    // (> 0); a value <= 0 when there is none. Options: 0 plain, 16 as the filler passes it.
    virtual long Find(const QString& text, long start, int options) = 0;
    virtual QString SelText() const = 0;
    virtual void SetSelText(const QString& text) = 0;
    virtual long SelStart() const = 0;
    virtual void SetSelStart(long start) = 0;
    virtual long SelLength() const = 0;
    virtual void SetSelLength(long length) = 0;
    virtual void SetTextBkColor(uint32_t oleColor) = 0;
    virtual QString Text() const = 0;
    virtual void SetText(const QString& text) = 0;
};

// The document editor: opens, fills, shows and saves documents.
class DocumentEditor : public QObject {
    Q_OBJECT
public:
    DocumentEditor();
    ~DocumentEditor() override;

    void SetHostInfo(const QString& title, const QIcon& icon, const QString& title2);
    void SetBrandingFlagA(bool on);
    void SetBrandingFlagB(bool on);
    void SetEditModes(bool allowEdit, bool allowFields, bool allowSaveAs);
    void SetTemplateSaveTarget(const QString& dataRoot, const QString& category, const QString& name);
    void SetClientSaveTarget(const QString& dataPath, const QString& clientCode, const QString& category);
    // Throws platform::Error when the file cannot be read.
    void OpenDocument(const QString& path);
    void NewDocument(const QString& pageKind, int& value);
    EditorTextObject& EditorText();
    // Shows the editor window with the current document; returns at once.
    void ShowEditor(bool& flag);

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

}  // namespace platform
