#pragma once
#include "platform/editor/DocumentEditor.h"
#include "platform/utility/SuiteUtility.h"

namespace shell {

// The shared document editor and suite utility, made on first use and
// released when the main window closes (the utility first, then the editor).
platform::DocumentEditor& ObjEditor();
platform::SuiteUtility& ObjUtility();
bool ObjEditorExists();
bool ObjUtilityExists();
void ReleaseObjEditor();
void ReleaseObjUtility();

// Opens the document in the shared editor and shows it. A document that cannot
// be read is reported with its reason in a message box and the editor is not
// shown: it never shows another document in place of the one asked for.
// True when the editor shows the document; false too when the user kept the
// changed document on show (Cancel at the editor's question, or its save
// failed): then nothing is shown, and the caller stops its road.
// `shownName` names the document in the editor's caption (a template unpacked
// into the temporary document is shown by its form's name).
bool OpenAndShowDocument(const QString& path, const QString& shownName = QString());
// Opens the document without showing the editor, reporting a failure the same
// way; true when it is the editor's current document, false when it could not
// be read or the user kept the document on show.
bool OpenForEditor(const QString& path, const QString& shownName = QString());
// Unpacks a protected container into `outFolder` as "tmp.qor" (the temporary
// document); a container that cannot be unpacked is reported the same way.
bool UnpackForEditor(const QString& container, const QString& outFolder);

}  // namespace shell
