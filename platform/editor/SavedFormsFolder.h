#pragma once
#include "platform/editor/SavedFormsIndex.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

namespace platform {

// A client's saved-forms folder as it is at one moment: List.txt and the
// documents beside it. Read it under the folder's lock when it is to be
// changed; without the lock it serves to ask the user a question.
struct SavedFormsFolderState {
    QString folder;
    QByteArray listBytes;  // List.txt as read; empty when there is none
    QList<SavedFormsLine> lines;
    QSet<QString> files;  // the names the folder holds, in small letters, read with List.txt

    // Throws platform::Error when List.txt is there but cannot be read.
    static SavedFormsFolderState Read(const QString& folder);

    // A form of this name is saved already: its document is in the folder (in
    // any case of letters, as on the suite's Windows stations) or a line names it.
    bool Taken(const QString& form) const;
    // The name followed by " (2)", " (3)" ..., the first that is not taken.
    QString FreeName(const QString& form) const;
};

// `name` cut so that it fits one file name followed by `tail`, leaving no
// blank or dot at its end (the suite's Windows stations drop those).
QString FitFileName(QString name, const QString& tail);

// The lock of a client's saved-forms folder that every copy of the program
// takes, on any computer sharing the folder, before it changes List.txt or
// adds or removes a document: the file List.txt.lock, made by an exclusive
// create (so it works on a network share, where advisory locks may not), that
// says who holds it and since when. A lock is taken over as stale when its
// process is gone (it was made on this computer) or when it stays the same,
// untouched, for a while that no change of a few small files ever takes. The
// wait is bounded; meanwhile a busy cursor shows.
//
// Constructed, it holds the lock and the folder's state read under it; the
// destructor releases it. Neither the lock nor a temporary file ends in
// ".qor", so no reader takes one for a saved form.
class SavedFormsFolder {
public:
    // Makes the folder when missing. Throws platform::Error when the lock
    // cannot be taken in time (the message names who holds it and ends with
    // `notDone`, what the user's command has therefore not done) or the
    // folder cannot be read or written.
    SavedFormsFolder(const QString& folder, const QString& notDone);
    ~SavedFormsFolder();
    SavedFormsFolder(const SavedFormsFolder&) = delete;
    SavedFormsFolder& operator=(const SavedFormsFolder&) = delete;

    const SavedFormsFolderState& State() const { return state_; }
    // List.txt anew through a temporary file and a rename; the state follows.
    void WriteList(const QByteArray& bytes);

    static QString LockFile(const QString& folder);

    // Takes the lock and removes the folder when it holds no form: no line in
    // List.txt and no file but List.txt. Throws as the constructor.
    static void RemoveWhenEmpty(const QString& folder, const QString& notDone);

    // How long a copy waits for the lock, how long a lock that stays the same
    // counts as held, and how often it looks again. Tests shorten them.
    struct Timings {
        int waitMs = 10000;
        int staleMs = 8000;
        int pollMs = 10;
    };
    static void SetTimings(const Timings& timings);
    static Timings CurrentTimings();

private:
    QString lockPath_;
    QByteArray token_;  // what this holder wrote in the lock
    SavedFormsFolderState state_;
    bool removeFolder_ = false;
};

}  // namespace platform
