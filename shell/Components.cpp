#include "shell/Components.h"

#include <memory>

namespace {
std::unique_ptr<platform::DocumentEditor>& editor()
{
    static std::unique_ptr<platform::DocumentEditor> e;
    return e;
}
std::unique_ptr<platform::SuiteUtility>& utility()
{
    static std::unique_ptr<platform::SuiteUtility> u;
    return u;
}
}  // namespace

platform::DocumentEditor& ObjEditor()
{
    if (!editor()) editor() = std::make_unique<platform::DocumentEditor>();
    return *editor();
}

platform::SuiteUtility& ObjUtility()
{
    if (!utility()) utility() = std::make_unique<platform::SuiteUtility>();
    return *utility();
}

bool ObjEditorExists() { return editor() != nullptr; }
bool ObjUtilityExists() { return utility() != nullptr; }
void ReleaseObjEditor() { editor().reset(); }
void ReleaseObjUtility() { utility().reset(); }
