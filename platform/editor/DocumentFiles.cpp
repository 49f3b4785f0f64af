/*
 * Turns a file on disk into a QTextDocument, or its bytes into bare text, choosing the reader
 * mainly by content. RTF is recognised first, then text behind a UTF-16 mark, then other text;
 * only LoadDocumentFile also looks at the extension, handing a "doc" file that is not RTF to
 * external converters. LoadDocumentFile reports failure by throwing Error, while DocumentFileText
 * returns false.
 */
#include "platform/editor/DocumentFiles.h"

#include "platform/Error.h"
#include "platform/editor/WordConversion.h"
#include "platform/os/Paths.h"
#include "platform/richtext/Rtf.h"
#include "platform/text/Ansi.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTimer>

#include <optional>

namespace platform {
namespace {

// Two minutes, counted from when the converter has started; both ways of waiting in Run use it.
constexpr int kConvertTimeoutMs = 120000;

// Only the first 8192 bytes are examined, so a zero byte further on goes unnoticed. Empty input
// counts as text, which lets an empty file open as an empty document.
bool LooksLikeText(const QByteArray& bytes) { return !bytes.left(8192).contains('\0'); }

// Windows' editors save "Unicode" text as UTF-16 behind a byte-order mark.
std::optional<QStringDecoder::Encoding> Utf16ByMark(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE")) return QStringDecoder::Utf16LE;
    if (bytes.startsWith("\xFE\xFF")) return QStringDecoder::Utf16BE;
    return std::nullopt;
}

QString LineBreaksAsLf(QString text)
{
    // CR LF must go first: "a\r\nb\rc" becomes "a\nb\nc", whereas replacing the lone CR first
    // would turn the CR LF into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QString DecodeText(const QByteArray& bytes)
{
    return LineBreaksAsLf(FromUtf8OrAnsi(bytes));
}

QString Tool(const QString& name) { return QStandardPaths::findExecutable(name); }

// Shows the user that a conversion is under way while it runs.
class BusyCursor {
public:
    BusyCursor()
    {
        if (on_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyCursor()
    {
        if (on_) QGuiApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    // Set before the constructor body runs and kept, so the destructor restores exactly what was
    // set. Without a GUI application there is no cursor to change, and both do nothing.
    bool on_ = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
};

// Runs a converter with an argument list (never through a shell). The windows
// keep painting while it runs; the user's input waits.
bool Run(const QString& program, const QStringList& args, QByteArray* out, QString* error)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    p.start();
    if (!p.waitForStarted(10000)) {
        *error = p.errorString();
        return false;
    }
    // A quick converter may already have ended while its start was awaited; then no waiting is
    // needed.
    bool finished = p.state() == QProcess::NotRunning;
    if (!finished && QCoreApplication::instance()) {
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(kConvertTimeoutMs);
        // The state is checked again after the signals are connected, because a finish that came
        // earlier would not quit the loop and the wait would last until the limit.
        if (p.state() != QProcess::NotRunning) loop.exec(QEventLoop::ExcludeUserInputEvents);
        finished = p.state() == QProcess::NotRunning;
    } else if (!finished) {
        finished = p.waitForFinished(kConvertTimeoutMs);
    }
    if (!finished) {
        // The killed process is given up to two seconds to end before the QProcess object is
        // destroyed.
        p.kill();
        p.waitForFinished(2000);
        *error = QStringLiteral("timed out");
        return false;
    }
    if (out) *out = p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        // A converter that fails silently still gets a reason: exit code 3 with nothing on its
        // error output gives "exit code 3".
        if (error->isEmpty())
            *error = p.exitStatus() == QProcess::NormalExit ? QStringLiteral("exit code %1").arg(p.exitCode())
                                                            : QStringLiteral("it crashed");
        return false;
    }
    return true;
}

// Tries LibreOffice first because its RTF keeps formatting; catdoc yields only plain text, shown
// with the default page setup. Each tool that is found either fills the document and returns or
// adds an entry to the failures, so an empty list at the end means neither was found.
void ReadWordDocument(const QString& path, QTextDocument& doc)
{
    BusyCursor busy;
    QStringList failures;
    QString office = Tool(QStringLiteral("libreoffice"));
    if (office.isEmpty()) office = Tool(QStringLiteral("soffice"));
    if (!office.isEmpty()) {
        QByteArray rtf;
        QString error;
        if (ConvertWordToRtf(office, path, &rtf, &error) && richtext::ReadRtf(rtf, doc)) return;
        failures << QStringLiteral("LibreOffice: ") + error;
    }
    const QString catdoc = Tool(QStringLiteral("catdoc"));
    if (!catdoc.isEmpty()) {
        QByteArray out;
        QString error;
        // The absolute path starts with a slash on Unix, so a file name beginning with "-" is not
        // taken for an option; "-w" keeps catdoc from wrapping paragraphs into short lines.
        if (Run(catdoc, {QStringLiteral("-d"), QStringLiteral("utf-8"), QStringLiteral("-w"), QFileInfo(path).absoluteFilePath()},
                &out, &error)) {
            doc.setPlainText(DecodeText(out));
            richtext::SetPageSetup(doc, richtext::PageSetup{});
            return;
        }
        failures << QStringLiteral("catdoc: ") + error;
    }
    if (failures.isEmpty())
        throw Error(QStringLiteral("The Word document ") + FileNameOf(path) +
                    QStringLiteral(" cannot be read: neither LibreOffice nor catdoc is installed."));
    throw Error(QStringLiteral("The Word document ") + FileNameOf(path) + QStringLiteral(" cannot be read (") +
                failures.join(QStringLiteral("; ")) + QStringLiteral(")."));
}

}  // namespace

std::unique_ptr<QTextDocument> LoadDocumentFile(const QString& path)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open ") + path + QStringLiteral(": ") +
                    (QFileInfo::exists(path) ? f.errorString() : QStringLiteral("the file does not exist.")));
    const QByteArray bytes = f.readAll();
    const QString ext = ExtensionOf(path).toLower();
    auto doc = std::make_unique<QTextDocument>();
    // The order of these tests matters. RTF saved under a "doc" name is read directly, without a
    // converter. The UTF-16 test precedes the zero-byte test because "A" is stored there as FF FE
    // 41 00, which would otherwise be refused as binary.
    if (richtext::IsRtf(bytes)) {
        richtext::ReadRtf(bytes, *doc);
    } else if (ext == u"doc") {
        ReadWordDocument(path, *doc);
    } else if (const auto utf16 = Utf16ByMark(bytes)) {
        QStringDecoder decode(*utf16, QStringDecoder::Flag::Stateless);
        // Skips the two bytes of the mark, so that only the text itself is decoded.
        doc->setPlainText(LineBreaksAsLf(decode.decode(bytes.mid(2))));
        richtext::SetPageSetup(*doc, richtext::PageSetup{});
    } else if (LooksLikeText(bytes)) {
        doc->setPlainText(DecodeText(bytes));
        richtext::SetPageSetup(*doc, richtext::PageSetup{});
    } else {
        throw Error(QStringLiteral("The editor cannot read ") + FileNameOf(path) +
                    QStringLiteral(": it is neither a document nor text."));
    }
    return doc;
}

// Follows the same order as LoadDocumentFile but sees only bytes, so no converter is ever run.
bool DocumentFileText(const QByteArray& bytes, QString& text)
{
    if (richtext::IsRtf(bytes)) return richtext::ReadRtfText(bytes, text);
    if (const auto utf16 = Utf16ByMark(bytes)) {
        QStringDecoder decode(*utf16, QStringDecoder::Flag::Stateless);
        text = LineBreaksAsLf(decode.decode(bytes.mid(2)));
        return true;
    }
    // Refused bytes leave the caller's text as it was.
    if (!LooksLikeText(bytes)) return false;
    text = DecodeText(bytes);
    return true;
}

}  // namespace platform
