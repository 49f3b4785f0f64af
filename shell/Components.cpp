#include "shell/Components.h"

#include "platform/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/utility/ContainerPassword.h"

#include <memory>

namespace shell {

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

namespace {
void reportUnreadable(const std::exception& e)
{
    platform::ShowFailure(e, platform::vbExclamation | platform::vbOKOnly);
}
}  // namespace

bool OpenForEditor(const QString& path, const QString& shownName)
{
    try {
        // false, unasked, when the user keeps the document on show
        return shownName.isEmpty() ? ObjEditor().OpenDocument(path) : ObjEditor().OpenDocument(path, shownName);
    } catch (const std::exception& e) {
        reportUnreadable(e);
        return false;
    }
}

bool OpenAndShowDocument(const QString& path, const QString& shownName)
{
    if (!OpenForEditor(path, shownName)) return false;
    bool show = true;
    ObjEditor().ShowEditor(show);
    return true;
}

bool UnpackForEditor(const QString& container, const QString& outFolder)
{
    try {
        ObjUtility().UnpackContainer(container, QStringLiteral("tmp.qor"), outFolder, platform::ContainerPassword());
    } catch (const std::exception& e) {
        reportUnreadable(e);
        return false;
    }
    return true;
}

}  // namespace shell
