#include "forms/FormOpening.h"

#include "forms/Catalogue.h"
#include "forms/frmform.h"
#include "platform/Error.h"
#include "platform/SkipFailure.h"
#include "platform/grid/FlexGrid.h"
#include "platform/os/Launcher.h"
#include "platform/os/Locations.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"
#include "shell/Components.h"
#include "shell/Globals.h"

namespace forms {

using platform::SkipFailure;

namespace {

QString selectedFormName(const frmform& w)
{
    const int row = w.Grid()->Row();
    return row < 0 ? QString() : w.Grid()->TextMatrix(row, 1);
}

// A form whose document cannot be read (missing, damaged, of no known kind)
// says why and leaves the editor as it was.
void openAndShow(const QString& path, const QString& shownName = QString())
{
    if (path.isEmpty()) {
        platform::MsgBox(QStringLiteral("The form's document cannot be found."), platform::vbExclamation | platform::vbOKOnly);
        return;
    }
    shell::OpenAndShowDocument(path, shownName);
}

bool unpackToTemp(const QString& container) { return shell::UnpackForEditor(container, TempDocumentFolder()); }

// Category 17's Word template: "Form" in the path becomes "FORM NO._".
QString itDocument(const QString& frmpath)
{
    QString name = frmpath;
    name.replace(QStringLiteral("Form"), QStringLiteral("FORM NO._"));
    return TreePath(QStringLiteral("Reports"), QStringLiteral("IT"), name + QStringLiteral(".doc"));
}

QString itDocumentOrNothing(const QString& frmpath)
{
    QString doc;
    SkipFailure([&] { doc = itDocument(frmpath); });
    return doc;
}

}  // namespace

QString TempDocumentFolder() { return platform::JoinPath({platform::Locations::WindowsFolder(), QStringLiteral("TEMP")}); }
QString TempDocumentPath() { return platform::JoinPath({TempDocumentFolder(), kTempDocumentName}); }

QString TreePath(const QString& area, const QString& category, const QString& fileName)
{
    for (const QString& piece : {category, fileName})
        if (!platform::IsSafeName(piece))
            throw platform::Error(QStringLiteral("\"%1\" cannot be a file or folder name.").arg(piece));
    return platform::JoinPath({shell::TemplateRoot(), area, category, fileName});
}

bool IsUsersOwnFile(const QString& frmpath, long catId)
{
    return catId > 30 && !platform::ExtensionOf(frmpath).isEmpty();
}

PdfRoad PdfRoadOf(const QString& frmpath, long catId, const QString& category)
{
    static const QStringList years = {QStringLiteral("_0809"), QStringLiteral("_0910"), QStringLiteral("_1011"),
                                      QStringLiteral("_1213"), QStringLiteral("_1314"), QStringLiteral("_1415"),
                                      QStringLiteral("_1516"), QStringLiteral("_1617"), QStringLiteral("_1718")};
    if (catId == 28 && years.contains(frmpath.right(5).toUpper())) return PdfRoad::NewItr;
    if (catId == 31 && frmpath.right(5) == u"_1112") return PdfRoad::NewItr;
    if (category == u"COMPANIES") return PdfRoad::Roc;
    if (catId == 32) return PdfRoad::PdfForms;
    return PdfRoad::None;
}

QString PdfPath(PdfRoad road, const QString& frmpath)
{
    switch (road) {
    case PdfRoad::NewItr: return TreePath(QStringLiteral("Reports"), QStringLiteral("NEW ITR Form"), frmpath + QStringLiteral(".Pdf"));
    case PdfRoad::Roc: return TreePath(QStringLiteral("Reports"), QStringLiteral("Roc"), frmpath + QStringLiteral(".pdf"));
    case PdfRoad::PdfForms: return TreePath(QStringLiteral("Reports"), QStringLiteral("PDFforms"), frmpath + QStringLiteral(".pdf"));
    case PdfRoad::None: break;
    }
    return QString();
}

// ---------------------------------------------------------------- forms window

void frmform::Grid_DblClick()
{
    CatalogueForm form;
    PdfRoad road = PdfRoad::None;
    try {
        form = FormByName(selectedFormName(*this));
        road = PdfRoadOf(form.frmpath, form.catId, SelectedCategory());
        if (road != PdfRoad::None) {
            // A form that nothing opened (no viewer, a missing file) is named in a box.
            platform::OpenOrSay(platform::NativePath(PdfPath(road, form.frmpath)));
            return;
        }
    } catch (const std::exception& e) {
        platform::ShowFailure(e);
        return;
    }
    if (shell::edform) Act2(form.frmpath, form.catId);
    else if (shell::ClientMode) Action1();
    else Action();
}

void frmform::Action()
{
    SkipFailure([&] {
        const CatalogueForm form = FormByName(selectedFormName(*this));
        Act(form.frmpath, form.catId);
    });
}

void frmform::Action1()
{
    SkipFailure([&] {
        const CatalogueForm form = FormByName(selectedFormName(*this));
        Act1(form.frmpath, static_cast<long>(CategoryIdOf(SelectedCategory())), form.frmname);
    });
}

void frmform::Act(const QString& frmpath, long cat_id)
{
    const QString cat = SelectedCategory();
    const QString reports = QStringLiteral("Reports"), newReport = QStringLiteral("NewReport");
    if (IsUsersOwnFile(frmpath, cat_id)) {
        const QString ext = platform::ExtensionOf(frmpath);
        if (ext == u"xls" || ext == u"pdf") {
            SkipFailure([&] { OBJ_->OpenIfThere(TreePath(reports, cat, frmpath)); });
            return;
        }
        QString path;
        SkipFailure([&] {
            path = TreePath(newReport, cat, frmpath);
            if (!platform::FileExists(path)) path = TreePath(reports, cat, frmpath);
        });
        SkipFailure([&] { shell::ObjEditor().SetEditModes(true, true, true); });
        openAndShow(path);
        return;
    }
    if (cat_id == 17) {
        openAndShow(itDocumentOrNothing(frmpath));
        return;
    }
    QString container, shipped;
    SkipFailure([&] { container = TreePath(reports, cat, frmpath + QStringLiteral(".hex")); });
    SkipFailure([&] { shipped = TreePath(reports, cat, frmpath + QStringLiteral(".qor")); });
    if (!container.isEmpty() && platform::FileExists(container)) {
        // unpacked before the modes are set, so a damaged container leaves the editor as it was
        if (!unpackToTemp(container)) return;
        SkipFailure([&] { shell::ObjEditor().SetEditModes(true, true, true); });
        openAndShow(TempDocumentPath(), frmpath);
        return;
    }
    openAndShow(shipped);
}

void frmform::Act2(const QString& frmpath, long cat_id)
{
    const QString cat = SelectedCategory();
    const QString root = shell::TemplateRoot();
    const QString reports = QStringLiteral("Reports"), newReport = QStringLiteral("NewReport");
    if (IsUsersOwnFile(frmpath, cat_id)) {
        if (platform::ExtensionOf(frmpath) == u"xls") {
            SkipFailure([&] { OBJ_->OpenIfThere(TreePath(reports, cat, frmpath)); });
            return;
        }
        if (!frmpath.endsWith(QStringLiteral("qor"))) {
            SkipFailure([&] { shell::ObjEditor().SetEditModes(true, true, true); });
            QString path;
            SkipFailure([&] { path = TreePath(reports, cat, frmpath); });
            openAndShow(path);
            return;
        }
        SkipFailure([&] { shell::ObjEditor().SetTemplateSaveTarget(root, cat, frmpath.left(frmpath.size() - 4)); });
        QString path;
        SkipFailure([&] {
            path = TreePath(newReport, cat, frmpath);
            if (!platform::FileExists(path)) path = TreePath(reports, cat, frmpath);
        });
        SkipFailure([&] { shell::ObjEditor().SetEditModes(true, true, false); });
        openAndShow(path);
        return;
    }
    if (cat_id == 17) {
        const QString doc = itDocumentOrNothing(frmpath);
        if (platform::FileExists(doc)) SkipFailure([&] { shell::ObjEditor().SetEditModes(true, true, true); });
        openAndShow(doc);
        return;
    }
    QString copy;
    SkipFailure([&] { copy = TreePath(newReport, cat, frmpath + QStringLiteral(".qor")); });
    if (!copy.isEmpty() && platform::FileExists(copy)) {
        SkipFailure([&] { shell::ObjEditor().SetTemplateSaveTarget(root, cat, frmpath); });
        SkipFailure([&] { shell::ObjEditor().SetEditModes(true, true, false); });
        openAndShow(copy);
        return;
    }
    QString container, shipped;
    SkipFailure([&] { container = TreePath(reports, cat, frmpath + QStringLiteral(".hex")); });
    SkipFailure([&] { shipped = TreePath(reports, cat, frmpath + QStringLiteral(".qor")); });
    if (!container.isEmpty() && platform::FileExists(container)) {
        // unpacked before the target is set, so a damaged container leaves the editor as it was
        if (!unpackToTemp(container)) return;
        SkipFailure([&] { shell::ObjEditor().SetTemplateSaveTarget(root, cat, frmpath); });
        SkipFailure([&] { shell::ObjEditor().SetEditModes(true, true, !shell::SuiteMode); });
        openAndShow(TempDocumentPath(), frmpath);
        return;
    }
    SkipFailure([&] { shell::ObjEditor().SetTemplateSaveTarget(root, cat, frmpath); });
    openAndShow(shipped);
}

}  // namespace forms
