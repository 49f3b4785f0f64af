#pragma once
#include "platform/Error.h"

#include <QString>
#include <functional>

class QWidget;

namespace restore {

// A restore point that cannot be written into the Windows folder (full,
// read-only, missing): nothing of it is left there.
class RestorePointNotWritten : public platform::Error {
public:
    using platform::Error::Error;
};

// Takes a restore point of the data database when one is due (or always with
// `force`), provided the server is local and restore points are switched on.
// A failing statement throws to the caller; a folder, a table file or an
// archive that cannot be written throws RestorePointNotWritten.
void CreateRestorePoint(bool force);

// The start-up's restore point, when one is due. One that cannot be written
// is not taken: a box says so and why, and the start goes on; as no archive
// was made, the next start finds it due again. Other failures go to the caller.
void CreateDueRestorePoint();

// The box's text for a restore point that was not taken into `folder` for `reason`.
QString RestorePointNotTakenText(const QString& reason, const QString& folder);

// Archives every file of `folder` into the folder's parent + "/" + its name +
// ".ZIP"; true when the archive was written.
bool ZipFolder(const QString& folder);

// The user's choice of a folder, with "\" appended when it does not end in one;
// `defaultPath` when he cancels.
QString BrowseForFolder(const QString& title, const QString& defaultPath, QWidget* owner);
// Replaces the folder browser (tests); an empty function goes back to the real one.
// The chooser returns the chosen folder, or an empty text when cancelled.
void SetFolderChooser(std::function<QString(const QString& title, QWidget* owner)> chooser);

// Called at the steps of taking a restore point ("tables": the table files are
// written; "archive": the archive is written, not yet named .kbu). Tests stop
// the program there; an empty function removes the hook.
void SetRestorePointStepHook(std::function<void(const QString& step)> hook);

// Removes from the Windows folder what an interrupted restore point left: its
// table-dump folder and its unfinished archives. Archives (.kbu) stay.
void RemoveRestorePointLeftovers();

// Drops the database `name` (a checked plain name) and creates it again,
// empty. Throws platform::db::DbError.
void RecreateDatabase(const QString& name);

// The per-user setting "qor" \ "Restore" \ "Turn".
QString RestorePointSetting();

}  // namespace restore
