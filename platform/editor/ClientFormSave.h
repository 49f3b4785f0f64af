#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// A filled form saved in its client's folder, with its line in List.txt.
struct ClientFormSave {
    QString folder;     // DataPath\SaveForm\<code>
    QString savedFile;  // the document it is saved as already (saved before, or reopened); empty for a new form
    QString name;       // a new form's name; ignored when askName
    bool askName = false;
    QString category;
    QString title;       // of the boxes
    QByteArray document;  // the document's bytes
};

// Saves it, every change to the folder made under the folder's lock
// (SavedFormsFolder) from the folder as it is then:
// - saved before: the same document rewritten, its one line dated anew;
// - a new form of a free name: created, never over a file made meanwhile;
// - a new form of a taken name: asked about (without the lock held); Yes
//   replaces that document, asked again when another copy changed it
//   meanwhile; No keeps both under the first free " (n)" name as the folder is
//   then, and says so when that is not the name offered.
// Returns the document's file name in the folder; nullopt when the user
// cancelled. Throws platform::Error when nothing could be saved; a failed
// save leaves the folder as it was.
std::optional<QString> SaveClientForm(const ClientFormSave& save);

}  // namespace platform
