#include "platform/editor/ClientFormSave.h"

#include "platform/Error.h"
#include "platform/editor/DocumentEditor.h"
#include "platform/editor/SavedFormsFolder.h"
#include "platform/editor/SavedFormsIndex.h"
#include "platform/os/Files.h"
#include "platform/os/Paths.h"
#include "platform/text/Ansi.h"
#include "platform/ui/Dialogs.h"

#include <QDate>
#include <QFile>
#include <functional>
#include <sys/stat.h>

namespace platform {

namespace {

const QString kNotSaved = QStringLiteral("The form has not been saved.");

QString SaveDate() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }

// What tells one version of a file from another: a replaced file has another
// inode, a rewritten one another size or time.
struct FileMark {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed{};
    bool operator==(const FileMark& o) const
    {
        return exists == o.exists && (!exists || (device == o.device && inode == o.inode && size == o.size &&
                                                  changed.tv_sec == o.changed.tv_sec &&
                                                  changed.tv_nsec == o.changed.tv_nsec));
    }
};

FileMark MarkOf(const QString& path)
{
    FileMark m;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return m;
    m.exists = true;
    m.device = st.st_dev;
    m.inode = st.st_ino;
    m.size = st.st_size;
    m.changed = st.st_mtim;
    return m;
}

// The document written and then List.txt: a form whose line was never written
// is still listed from the folder by the saved-forms window. When the line
// cannot be written, the document goes back to what it was. False when a new
// document's name was taken meanwhile (nothing written).
bool WriteBoth(SavedFormsFolder& locked, const QString& docPath, bool createNew, const QByteArray& document,
               const QByteArray& list)
{
    QByteArray earlierBytes;
    bool existed = false;
    if (createNew) {
        if (!CreateFileWhole(docPath, document)) return false;
    } else {
        QFile earlier(docPath);
        existed = earlier.exists();
        if (existed && earlier.open(QIODevice::ReadOnly)) earlierBytes = earlier.readAll();
        earlier.close();
        WriteFileWhole(docPath, document);
    }
    try {
        locked.WriteList(list);
    } catch (const Error&) {
        try {
            if (existed) WriteFileWhole(docPath, earlierBytes);
            else QFile::remove(docPath);
        } catch (const Error&) {
        }
        throw;
    }
    return true;
}

QByteArray Appended(QByteArray bytes, const QByteArray& line)
{
    // the lines already there stay byte for byte
    if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r')) bytes += "\r\n";
    return bytes + line + "\r\n";
}

// One line for the document, where its first line was; the others naming it go.
QByteArray OneLineFor(const SavedFormsFolderState& now, const QString& docFile, Qt::CaseSensitivity cs,
                      const std::function<QByteArray(const QByteArray&)>& lineFor, const QByteArray& freshLine)
{
    QList<QByteArray> kept;
    bool placed = false;
    for (const SavedFormsLine& line : now.lines) {
        if (DocumentOfLine(line, now.folder).compare(docFile, cs) != 0) {
            kept << line.bytes;
        } else if (!placed) {
            kept << lineFor(line.bytes);
            placed = true;
        }
    }
    if (!placed && !freshLine.isEmpty()) kept << freshLine;
    return WriteSavedFormsIndex(kept);
}

// Copies that keep changing the folder while this one asks cannot keep it
// asking for ever.
constexpr int kRounds = 20;

}  // namespace

std::optional<QString> SaveClientForm(const ClientFormSave& s)
{
    const QString date = SaveDate();
    if (!s.savedFile.isEmpty()) {
        // Saved before: rewritten where it is, its line dated anew, asking nothing.
        SavedFormsFolder locked(s.folder, kNotSaved);
        const QString docPath = JoinPath({s.folder, s.savedFile});
        const QString docFile = FileNameOf(docPath);  // as the folder holds it
        const QString form = BaseNameOf(s.savedFile);
        const bool lineFits = !BreaksListLine(form) && !BreaksListLine(s.category);
        const QByteArray freshLine = lineFits ? ToAnsi(s.category + u',' + form + u',' + date) : QByteArray();
        const QByteArray list = OneLineFor(
            locked.State(), docFile, Qt::CaseSensitive,
            [&](const QByteArray& line) { return RedatedLine(line, date); }, freshLine);
        WriteBoth(locked, docPath, false, s.document, list);
        return docFile;
    }

    QString form = s.name;
    if (s.askName) {
        // a form unpacked from its container carries no name of its own
        form = InputBox(QStringLiteral("Enter File Name (Without Extension)"), s.title, QString()).trimmed();
        if (form.isEmpty()) {
            // the document stays as it is, unsaved, with its changes
            MsgBox(QStringLiteral("Please enter a file name; the form has not been saved."), vbExclamation, s.title);
            return std::nullopt;
        }
    }
    if (BreaksListLine(form))
        throw Error(QStringLiteral("The form name \"") + form + QStringLiteral("\" cannot be used: ") + kListLineRule);
    if (!IsSafeName(form)) throw Error(QStringLiteral("\"") + form + QStringLiteral("\" cannot be a file name."));
    if (BreaksListLine(s.category))
        throw Error(QStringLiteral("The form cannot be saved under the category \"") + s.category +
                    QStringLiteral("\": ") + kListLineRule);
    const QByteArray freshLineOf = ToAnsi(s.category + u',');
    QString lastOffered;  // the " (n)" name the question offered

    // A free name is saved at once, under the lock it was found free under.
    // A taken one is asked about with the lock released (other copies save
    // meanwhile), then the answer is carried out on the folder as it is then.
    enum class How { Undecided, Replace, KeepBoth } how = How::Undecided;
    FileMark asked;  // the taken document as it was when the user was asked
    for (int round = 0; round < kRounds; ++round) {
        QString name = form, offered, savedAs;
        bool ask = false;
        {
            SavedFormsFolder locked(s.folder, kNotSaved);
            const SavedFormsFolderState& now = locked.State();
            const bool taken = how != How::KeepBoth && now.Taken(form);
            // the taken document as the folder holds it, in whatever case of letters
            const QString formPath = taken ? JoinPath({s.folder, form + QStringLiteral(".qor")}) : QString();
            if (how == How::KeepBoth) {
                name = now.FreeName(form);
            } else if (taken && (how == How::Undecided || !(MarkOf(formPath) == asked))) {
                // what the user saved before is replaced only on his Yes, given
                // to the document as it is now: one changed since is asked about again
                ask = true;
                offered = now.FreeName(form);
                asked = MarkOf(formPath);
            } else if (!taken) {
                how = How::Undecided;  // free (or deleted meanwhile): simply saved
            }
            if (!ask) {
                const QByteArray freshLine = freshLineOf + ToAnsi(name + u',' + date);
                if (how == How::Replace) {
                    const QString docFile = FileNameOf(formPath);  // a replaced document keeps its own name
                    // the lines that made its name taken give way to one line, dated by this save
                    const QByteArray list = OneLineFor(
                        now, docFile, Qt::CaseInsensitive, [&](const QByteArray&) { return freshLine; }, freshLine);
                    WriteBoth(locked, formPath, false, s.document, list);
                    savedAs = docFile;
                } else {
                    // a free name, exactly as it is written
                    savedAs = name + QStringLiteral(".qor");
                    if (!WriteBoth(locked, s.folder + u'/' + savedAs, true, s.document,
                                   Appended(now.listBytes, freshLine)))
                        continue;  // made meanwhile by a program that does not take the lock
                }
            }
        }
        if (ask) {
            const int answer = MsgBox(
                QStringLiteral("This client already has a saved form \"") + form +
                    QStringLiteral("\".\n\nDo you want to replace it with this one?\n\nYes replaces it; No keeps "
                                   "both, saving this one as \"") +
                    offered + QStringLiteral("\"; Cancel saves nothing."),
                // Enter keeps both: nothing is replaced by a key pressed in haste
                vbYesNoCancel | vbQuestion | vbDefaultButton2, s.title);
            if (answer == vbCancel) return std::nullopt;
            how = answer == vbYes ? How::Replace : How::KeepBoth;
            lastOffered = offered;
            continue;
        }
        if (how == How::KeepBoth && name != lastOffered)
            MsgBox(QStringLiteral("The form has been saved as \"") + name + QStringLiteral("\", because \"") +
                       lastOffered + QStringLiteral("\" was saved meanwhile on another computer."),
                   vbInformation, s.title);
        return savedAs;
    }
    throw Error(QStringLiteral("The form has not been saved: the saved forms of this client kept changing on other "
                               "computers. Please try again in a moment."));
}

}  // namespace platform
