// Saving filled forms into a client's folder, as the editor's Save does:
//
//   bench_clientsave locked [--forms N] [--files-only] FOLDER   the editor's Save, under the folder's lock
//   bench_clientsave plain  [--forms N] [--files-only] FOLDER   the same steps without the lock (the baseline)
//
// Each run saves N new forms of a filled form's size for one client whose
// List.txt holds 200 lines already, in FOLDER (emptied first): the document
// written as RTF, then the files. --files-only leaves the RTF writing out, so
// that the files' part alone is compared. Timed from outside, "locked" is the
// measurement and "plain" its baseline: the folder read once (List.txt and its
// names), the name checked, the document created without replacing and
// List.txt written through a temporary file and a rename, with no lock taken
// and nothing read again. Each mode also prints its own time per save on
// standard error.

#include "platform/editor/ClientFormSave.h"
#include "platform/editor/DocumentEditor.h"
#include "platform/editor/SavedFormsFolder.h"
#include "platform/os/Files.h"
#include "platform/richtext/Rtf.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>

namespace {

// A filled form: some sixty paragraphs of a deed, names and figures in bold.
void FillDocument(QTextDocument& doc)
{
    QTextCursor c(&doc);
    QTextCharFormat plain, bold;
    bold.setFontWeight(QFont::Bold);
    for (int i = 0; i < 60; ++i) {
        c.insertText(QStringLiteral("This deed of gift is made on the day written below between "), plain);
        c.insertText(QStringLiteral("Mr Anil Kumar Shah, PAN ABCDE1234F"), bold);
        c.insertText(QStringLiteral(", residing at 12, Shanti Niwas, Station Road, Pune-411001, hereinafter called "
                                    "the donor, of the one part, and the donee of the other part, clause %1.")
                         .arg(i),
                     plain);
        c.insertBlock();
    }
}

QByteArray Index()
{
    QByteArray index;
    for (int i = 0; i < 200; ++i) index += "Income Tax,Form " + QByteArray::number(i) + ",01/01/2026\r\n";
    return index;
}

// The save's own steps with no lock around them.
bool PlainSave(const QString& folder, const QString& name, const QByteArray& document)
{
    const platform::SavedFormsFolderState state = platform::SavedFormsFolderState::Read(folder);
    if (state.Taken(name)) return false;
    if (!platform::CreateFileWhole(folder + u'/' + name + QStringLiteral(".qor"), document)) return false;
    platform::WriteFileWhole(folder + QStringLiteral("/List.txt"),
                             state.listBytes + "Deeds," + name.toLatin1() + "," +
                                 QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toLatin1() + "\r\n");
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int forms = 200;
    bool filesOnly = false;
    if (const qsizetype i = args.indexOf(QStringLiteral("--forms")); i >= 0 && i + 1 < args.size()) {
        forms = std::max(1, args[i + 1].toInt());
        args.remove(i, 2);
    }
    filesOnly = args.removeAll(QStringLiteral("--files-only")) > 0;
    if (args.size() != 2 || (args[0] != u"locked" && args[0] != u"plain")) {
        std::fprintf(stderr, "usage: bench_clientsave locked|plain [--forms N] [--files-only] FOLDER\n");
        return 2;
    }
    const bool locked = args[0] == u"locked";
    const QString data = QDir(args[1]).absolutePath();
    const QString folder = data + QStringLiteral("/SaveForm/C001");
    QDir(data + QStringLiteral("/SaveForm")).removeRecursively();
    platform::WriteFileWhole(folder + QStringLiteral("/List.txt"), Index());
    const QString form = data + QStringLiteral("/Gift deed.qor");
    {
        QTextDocument doc;
        FillDocument(doc);
        platform::WriteFileWhole(form, platform::richtext::WriteRtf(doc));
    }

    platform::DocumentEditor editor;
    QElapsedTimer t;
    t.start();
    QByteArray rtf;
    for (int i = 0; i < forms; ++i) {
        const QString name = QStringLiteral("Gift deed %1").arg(i);
        if (i == 0 || !filesOnly) {
            if (!editor.OpenDocument(form)) return 1;  // a hidden editor keeps nothing
            if (filesOnly) rtf = platform::richtext::WriteRtf(editor.Document());
        }
        if (locked && !filesOnly) {
            editor.SetClientSaveTarget(data, QStringLiteral("C001"), QStringLiteral("Deeds"), name);
            if (!editor.Save()) return 1;
        } else if (locked) {
            platform::ClientFormSave save;
            save.folder = folder;
            save.name = name;
            save.category = QStringLiteral("Deeds");
            save.document = rtf;
            if (!platform::SaveClientForm(save)) return 1;
        } else {
            if (!PlainSave(folder, name, filesOnly ? rtf : platform::richtext::WriteRtf(editor.Document()))) return 1;
        }
    }
    std::fprintf(stderr, "%s%s: %d saves, %.3f ms a save\n", locked ? "locked" : "plain",
                 filesOnly ? " (files only)" : "", forms, double(t.nsecsElapsed()) / 1e6 / forms);
    QDir(data + QStringLiteral("/SaveForm")).removeRecursively();
    QFile::remove(form);
    return 0;
}
