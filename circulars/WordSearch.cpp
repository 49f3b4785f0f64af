#include "circulars/WordSearch.h"

#include "platform/editor/DocumentEditor.h"
#include "platform/os/Locations.h"
#include "platform/os/Paths.h"
#include "platform/richtext/Rtf.h"
#include "platform/text/Ansi.h"
#include "platform/utility/ContainerPassword.h"
#include "platform/utility/SuiteUtility.h"
#include "shell/Globals.h"

#include <QStringDecoder>
#include <QTextDocument>

namespace circulars {

QString CircularsDataRoot() { return SuiteMode ? DataPath + QStringLiteral("\\Yav Form") : DataPath; }

QString CircularsDocumentFolder(const QString& kind)
{
    if (kind == u"C") return CircularsDataRoot() + QStringLiteral("\\Reports\\Circular\\");
    if (kind == u"N") return CircularsDataRoot() + QStringLiteral("\\Reports\\Notification\\");
    return QString();
}

QString CircularsTempFolder() { return platform::Locations::WindowsFolder() + QStringLiteral("\\TEMP\\"); }

namespace {

// The document as the editor reads a file of these bytes: RTF by its content,
// else text (UTF-8 when valid, else the ANSI code page). False when the bytes
// are neither, as the editor refuses such a file.
bool ReadDocumentBytes(const QByteArray& bytes, QTextDocument& doc)
{
    if (platform::richtext::IsRtf(bytes)) {
        platform::richtext::ReadRtf(bytes, doc);
        return true;
    }
    if (bytes.left(8192).contains('\0')) return false;
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF")) b.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(b);
    if (utf8.hasError()) text = platform::FromAnsi(b);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    doc.setPlainText(text);
    return true;
}

}  // namespace

WordSearcher::WordSearcher(platform::SuiteUtility& utility, Road road)
    : utility_(utility), road_(road), editor_(std::make_unique<platform::DocumentEditor>()),
      password_(platform::ContainerPassword())
{
}

WordSearcher::~WordSearcher() = default;

bool WordSearcher::ContainerHolds(const QString& folder, const QString& frmPath, const QString& word)
{
    platform::EditorTextObject& text = editor_->EditorText();
    try {
        text.SetText(QString());
    } catch (...) {
    }
    const QString container = folder + frmPath + QStringLiteral(".hex");
    // an index row names a document of the kind's folder only
    if (folder.isEmpty() || !platform::IsSafeName(frmPath) || !platform::FileExists(container)) return false;
    try {
        if (road_ == Road::InMemory) {
            const QByteArray document = utility_.UnpackDocument(platform::NativePath(container), password_);
            if (!ReadDocumentBytes(document, editor_->Document())) return false;
        } else {
            const QString temp = CircularsTempFolder();
            utility_.UnpackContainer(platform::NativePath(container), QStringLiteral("tmp.qor"), temp, password_);
            editor_->OpenDocument(temp + QStringLiteral("tmp.qor"));
        }
        return text.Find(word, 1, 0) > 0;
    } catch (...) {
        // A container that cannot be unpacked or read is not listed.
        return false;
    }
}

}  // namespace circulars
