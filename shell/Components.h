#pragma once
#include "platform/editor/DocumentEditor.h"
#include "platform/utility/SuiteUtility.h"

// The shared document editor and suite utility, made on first use and
// released when the main window closes (the utility first, then the editor).
platform::DocumentEditor& ObjEditor();
platform::SuiteUtility& ObjUtility();
bool ObjEditorExists();
bool ObjUtilityExists();
void ReleaseObjEditor();
void ReleaseObjUtility();
