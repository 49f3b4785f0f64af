#include "forms/Maintenance.h"

#include "controls/Placement.h"
#include "controls/cmd.h"
#include "forms/Catalogue.h"
#include "forms/CatalogueData.h"
#include "forms/frmform.h"
#include "platform/Error.h"
#include "platform/SkipFailure.h"
#include "platform/editor/DocumentEditor.h"
#include "platform/grid/FlexGrid.h"
#include "platform/os/Files.h"
#include "platform/os/Paths.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Globals.h"
#include "shell/WindowHelpers.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

namespace forms {

using platform::MsgBox;
using platform::ShowFailureOf;
using platform::SkipFailure;

namespace {

// Title, close and minimise buttons only: the customize hint makes the window
// manager leave out the maximise button.
constexpr Qt::WindowFlags kDialogButtons = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                           Qt::WindowCloseButtonHint;

void centreOnScreen(QWidget* w)
{
    if (QScreen* s = QGuiApplication::primaryScreen()) w->move(s->availableGeometry().center() - w->rect().center());
}

QLabel* label(QWidget* parent, const QString& text, const QRect& g)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(g);
    return l;
}

FieldsHelpHook& helpHook()
{
    static FieldsHelpHook h = nullptr;
    return h;
}

}  // namespace

const QStringList& DataTreeFolders()
{
    static const QStringList folders = {
        QStringLiteral("Others"),       QStringLiteral("IT"),    QStringLiteral("Roc"),
        QStringLiteral("PDFforms"),     QStringLiteral("Circular"), QStringLiteral("Notification"),
        QStringLiteral("Excel"),        QStringLiteral("NEW ITR Form")};
    return folders;
}

namespace {

bool sameFolderName(const QString& a, const QString& b)
{
    // Folders are found without regard to case (NativePath); trailing blanks
    // are dropped as the duplicate check drops them.
    auto key = [](QString s) {
        while (s.endsWith(u' ')) s.chop(1);
        return s.toCaseFolded();
    };
    return key(a) == key(b);
}

bool isTreeFolder(const QString& name)
{
    for (const QString& f : DataTreeFolders())
        if (sameFolderName(f, name)) return true;
    return false;
}

// Whether the folder of the category `name` (id `id`, already deleted) is
// still used by the tree, by another shipped category or by a category left
// in the table.
bool folderStillUsed(const QString& name, long long id)
{
    if (isTreeFolder(name)) return true;
    for (const ShippedCategory& c : ShippedCategories())
        if (c.catId != id && sameFolderName(c.catname, name)) return true;
    for (const QString& category : CategoryNames())
        if (sameFolderName(category, name)) return true;
    return false;
}

}  // namespace

QString CategoryFolder(const QString& category)
{
    if (!platform::IsSafeName(category))
        throw platform::Error(QStringLiteral("The category name \"%1\" cannot be a folder name.").arg(category));
    return platform::JoinPath({shell::TemplateRoot(), QStringLiteral("Reports"), category});
}

// ---------------------------------------------------------------- deletes

void DeleteSelectedCategory(frmform& w)
{
    const QString name = w.SelectedCategory();
    if (MsgBox(QStringLiteral("Are you sure delete this category."), platform::vbYesNo) == platform::vbYes) {
        long long id = 0;
        ShowFailureOf([&] { id = CategoryIdOf(name); });
        if (id <= kLastProtectedCategoryForDelete) {
            MsgBox(QStringLiteral("Can't remove Category, Which is Provided by Company."), platform::vbOKOnly);
            return;
        }
        ShowFailureOf([&] { DeleteCategory(id); });
        ShowFailureOf([&] {
            const QString folder = CategoryFolder(name);
            if (platform::FolderExists(folder) && !folderStillUsed(name, id)) QDir(folder).removeRecursively();
        });
        w.Category()->SetRows(0);
    }
    w.FillList();
    w.Grid()->SetRows(1);
    w.Category()->SetRow(1);
}

void DeleteSelectedForm(frmform& w)
{
    if (MsgBox(QStringLiteral("Are you sure delete this form."), platform::vbYesNo) != platform::vbYes) return;
    const QString name = w.Grid()->Row() < 0 ? QString() : w.Grid()->TextMatrix(w.Grid()->Row(), 1);
    long long id = 0;
    QString frmpath;
    if (!SkipFailure([&] {
            const CatalogueForm form = FormByName(name);
            id = form.catId;
            frmpath = form.frmpath;
        }))
        return;
    if (id <= kLastProtectedCategoryForDelete) {
        MsgBox(QStringLiteral("Can't remove form(s), which Provided by Company."), platform::vbOKOnly);
        return;
    }
    SkipFailure([&] { DeleteFormNamed(name, kLastProtectedCategoryForDelete); });
    SkipFailure([&] {
        if (!platform::IsSafeName(frmpath)) return;
        const QString file = platform::JoinPath({CategoryFolder(w.SelectedCategory()), frmpath});
        if (platform::FileExists(file)) QFile::remove(file);
    });
    w.fillGd();
}

// ---------------------------------------------------------------- add category

frmaddcat::frmaddcat(frmform* owner, QWidget* parent) : QDialog(parent), owner_(owner)
{
    setObjectName(QStringLiteral("frmaddcat"));
    setWindowTitle(QStringLiteral("Add New Category"));
    setWindowFlags(kDialogButtons);
    resize(360, 110);
    label(this, QStringLiteral("Category Name"), QRect(12, 16, 100, 20));
    txtcat_ = new QLineEdit(this);
    txtcat_->setObjectName(QStringLiteral("txtcat"));
    txtcat_->setGeometry(116, 14, 230, 22);
    cmdadd_ = controls::MakeButton(this, "cmdadd", QStringLiteral("Add"), QRect(160, 60, 86, 28));
    cmdcan_ = controls::MakeButton(this, "cmdcan", QStringLiteral("Cancel"), QRect(256, 60, 86, 28));
    connect(cmdadd_, &controls::cmd::Click, this, [this] { cmdadd_Click(); });
    connect(cmdcan_, &controls::cmd::Click, this, [this] { cmdcan_Click(); });
    Form_Load();
    centreOnScreen(this);
}

frmaddcat::~frmaddcat()
{
    if (!unloaded_) Form_Unload();
}

void frmaddcat::Form_Load()
{
    shell::ApplyFormStyle(this);
    shell::ScaleFormToScreen(this);
    // Of fixed size: some window managers (openbox) offer to maximise any
    // window that can be resized, whatever buttons it asks for.
    setFixedSize(size());
}

void frmaddcat::cmdadd_Click()
{
    const QString text = txtcat_->text();
    if (text.isEmpty()) {
        MsgBox(QStringLiteral("Please Give Category Name."), platform::vbInformation);
        return;
    }
    // The name becomes a folder of the template tree and a field of List.txt lines.
    if (!platform::IsSafeName(text)) {
        MsgBox(QStringLiteral("The category name cannot be a folder name: it must not hold \\ or /."),
               platform::vbInformation);
        return;
    }
    if (platform::BreaksListLine(text)) {
        MsgBox(QStringLiteral("The category name cannot be used: ") + platform::kListLineRule, platform::vbInformation);
        return;
    }
    if (isTreeFolder(text)) {
        MsgBox(QStringLiteral("\"%1\" cannot be a category name: the folder Reports\\%1 holds the program's own "
                              "documents.").arg(text),
               platform::vbInformation);
        return;
    }
    long long count = 0;
    if (!ShowFailureOf([&] { count = CountCategoriesNamed(text); })) return;
    if (count > 0) {
        MsgBox(QStringLiteral("Duplicate category!"), platform::vbInformation);
        return;
    }
    long long id = 1;
    if (!ShowFailureOf([&] { id = NextCategoryId(); })) return;
    ShowFailureOf([&] {
        const QString folder = CategoryFolder(text);
        if (!platform::FolderExists(folder) && !QDir().mkpath(folder))
            throw platform::Error(QStringLiteral("Cannot create the folder ") + folder);
    });
    // A failed insert is reported and the dialog stays open for another try.
    if (!ShowFailureOf([&] { AddCategory(id, text); })) return;
    MsgBox(QStringLiteral("Category Added Successfully"), platform::vbInformation);
    txtcat_->clear();
    if (owner_) {
        owner_->Category()->SetRows(0);
        owner_->FillList();
    }
    cmdcan_Click();
}

void frmaddcat::cmdcan_Click() { done(QDialog::Rejected); }

void frmaddcat::Form_Unload()
{
    unloaded_ = true;
    SkipFailure([&] { shell::FlushDatabase(); });
}

void frmaddcat::done(int result)
{
    if (!unloaded_) Form_Unload();
    QDialog::done(result);
}

void ShowAddCategoryDialog(frmform* owner)
{
    frmaddcat dialog(owner, owner ? owner->window() : nullptr);
    dialog.exec();
}

// ---------------------------------------------------------------- add form

const QString Frm_Add_Form::kFilter = QStringLiteral(
    "QOR WORD File (*.qor)|*.qor|Text Filex (*.txt)|*.txt|Document Files (*.doc)|*.doc|Rich Text Format "
    "(*.rtf)|*.rtf|Excel File Format (*.xls)|*.xls|Acrobate Reader (*.pdf)|*.pdf");

QString Frm_Add_Form::DialogFilter(const QString& filter)
{
    // "Name|pattern|Name|pattern" -> "Name;;Name" (the names carry their patterns).
    const QStringList parts = filter.split(u'|');
    QStringList names;
    for (int i = 0; i + 1 < parts.size(); i += 2) names << parts[i];
    return names.join(QStringLiteral(";;"));
}

Frm_Add_Form::Frm_Add_Form(frmform* owner, QWidget* parent) : QDialog(parent), owner_(owner)
{
    setObjectName(QStringLiteral("Frm_Add_Form"));
    setWindowTitle(QStringLiteral("Add New Form"));
    setWindowFlags(kDialogButtons);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8.25);
    setFont(f);
    resize(440, 130);
    label(this, QStringLiteral("Form Name"), QRect(12, 16, 110, 20));
    label(this, QStringLiteral("Path with File Name"), QRect(12, 46, 110, 20));
    txtform_ = new QLineEdit(this);
    txtform_->setObjectName(QStringLiteral("txtform"));
    txtform_->setGeometry(126, 14, 296, 22);
    txtpath_ = new QLineEdit(this);
    txtpath_->setObjectName(QStringLiteral("txtpath"));
    txtpath_->setGeometry(126, 44, 264, 22);
    txtpath_->setReadOnly(true);
    cmdbrow_ = controls::MakeButton(this, "cmdbrow", QString(), QRect(394, 44, 28, 22));
    cmdad_ = controls::MakeButton(this, "cmdad", QStringLiteral("Add"), QRect(240, 86, 86, 28));
    cmdcanc_ = controls::MakeButton(this, "cmdcanc", QStringLiteral("&Cancel"), QRect(336, 86, 86, 28));
    connect(cmdbrow_, &controls::cmd::Click, this, [this] { cmdbrow_Click(); });
    connect(cmdad_, &controls::cmd::Click, this, [this] { cmdad_Click(); });
    connect(cmdcanc_, &controls::cmd::Click, this, [this] { cmdcanc_Click(); });
    Form_Load();
    centreOnScreen(this);
}

Frm_Add_Form::~Frm_Add_Form()
{
    if (!unloaded_) Form_Unload();
}

void Frm_Add_Form::Form_Load()
{
    shell::ApplyFormStyle(this);
    shell::ScaleFormToScreen(this);
    setFixedSize(size());  // no maximise, as for the category dialog
}

void Frm_Add_Form::cmdbrow_Click()
{
    SkipFailure([&] {
        const QString chosen = platform::Dialogs::Current().OpenFile(QString(), QString(), DialogFilter(kFilter),
                                                                     QStringLiteral("Text Filex (*.txt)"));
        if (!chosen.isEmpty()) diaFileName = chosen;
        txtpath_->setText(diaFileName);
    });
}

void Frm_Add_Form::cmdad_Click()
{
    const QString category = owner_ ? owner_->SelectedCategory() : QString();
    long long catId = 0;
    ShowFailureOf([&] { catId = CategoryIdOf(category); });
    if (catId <= kLastProtectedCategoryForAdd) {
        MsgBox(QStringLiteral("Can't Add FM_Forms in this Category, Which is Provided by Company."), platform::vbOKOnly);
        return;
    }
    if (txtform_->text().isEmpty() || txtpath_->text().isEmpty()) {
        MsgBox(QStringLiteral("Pls, Give File name or File Description."), platform::vbOKOnly);
        return;
    }
    long long id = 1;
    if (!ShowFailureOf([&] { id = NextFormId(); })) return;
    const QString source = txtpath_->text();
    const QString fileName = platform::FileNameOf(source);
    // The copy must be whole before the form is listed.
    if (!ShowFailureOf([&] {
            if (!platform::IsSafeName(fileName))
                throw platform::Error(QStringLiteral("The file name \"%1\" cannot be used.").arg(fileName));
            const QString folder = CategoryFolder(category);
            if (!QDir().mkpath(folder)) throw platform::Error(QStringLiteral("Cannot create the folder ") + folder);
            QFile in(platform::NativePath(source));
            if (!in.open(QIODevice::ReadOnly))
                throw platform::Error(QStringLiteral("Cannot read ") + source + QStringLiteral(": ") + in.errorString());
            platform::WriteFileWhole(platform::JoinPath({folder, fileName}), in.readAll());
        }))
        return;
    if (!ShowFailureOf([&] { AddForm(id, catId, txtform_->text(), fileName); })) return;
    MsgBox(QStringLiteral("FM_Forms Added Successfully"), platform::vbOKOnly);
    txtform_->clear();
    txtpath_->clear();
    if (owner_) owner_->fillGd();
    cmdcanc_Click();
}

void Frm_Add_Form::cmdcanc_Click() { done(QDialog::Rejected); }

void Frm_Add_Form::Form_Unload()
{
    unloaded_ = true;
    SkipFailure([&] { shell::FlushDatabase(); });
}

void Frm_Add_Form::done(int result)
{
    if (!unloaded_) Form_Unload();
    QDialog::done(result);
}

void ShowAddFormDialog(frmform* owner)
{
    Frm_Add_Form dialog(owner, owner ? owner->window() : nullptr);
    dialog.exec();
}

// ---------------------------------------------------------------- help

FrmHelp::FrmHelp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmHelp"));
    setWindowTitle(QStringLiteral("Form Manager"));
    // Title and close button only: a fixed dialog, never minimised or maximised.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(8.25);
    setFont(verdana);
    const int width = 440;
    auto red = [](QLabel* l) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, platform::OleColor(0x000000C0u));
        l->setPalette(p);
        return l;
    };
    auto* l1 = red(label(this, QStringLiteral("No Fields are inserted in selected form. Please see help to know how to "
                                             "insert fields."),
                         QRect(10, 6, width - 20, 34)));
    l1->setWordWrap(true);
    red(label(this, QStringLiteral("Click OK to continue or click Help to see help."), QRect(10, 40, width - 20, 18)));
    Frame1_ = new QFrame(this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    Frame1_->setFrameShape(QFrame::HLine);
    Frame1_->setGeometry(6, 62, width - 12, 3);
    cmd1_ = controls::MakeButton(this, "cmd1", QStringLiteral("&OK"), QRect(width - 200, 72, 90, 26));
    cmd2_ = controls::MakeButton(this, "cmd2", QStringLiteral("&Help"), QRect(width - 100, 72, 90, 26));
    connect(cmd1_, &controls::cmd::Click, this, [this] { cmd1_Click(); });
    connect(cmd2_, &controls::cmd::Click, this, [this] { cmd2_Click(); });

    // The steps lie just below the collapsed inner area.
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Picture2"));
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    panel->setGeometry(0, platform::TwipsToPixelsY(kCollapsedTwips) - 24, width, 220);
    Picture1_ = new QLabel(panel);
    Picture1_->setObjectName(QStringLiteral("Picture1"));
    Picture1_->setGeometry(8, 8, 32, 32);
    auto* heading = label(panel, QStringLiteral("How Insert Fields in Blank Form"), QRect(48, 8, width - 56, 20));
    QFont hf = heading->font();
    hf.setUnderline(true);
    heading->setFont(hf);
    QPalette blue = heading->palette();
    blue.setColor(QPalette::WindowText, platform::OleColor(0x00C00000u));
    heading->setPalette(blue);
    static const char* const steps[] = {
        "Click on Menu- Form -> Edit Original Form.",
        "Double click on appropriate form appearing in the forms list.",
        "Right Click on Report and goto insert information and select appropriate fields.",
        "Save this report by clicking on the menu -File -> save menu. ",
        "Use the filled form option in menu File->Filled form.",
        "Select the client if not selected earlier.",
        "Select the report in which fields have been inserted.",
    };
    for (int i = 0; i < 7; ++i) {
        const int y = 34 + i * 24;
        auto* s = red(label(panel, QStringLiteral("Step - %1").arg(i + 1), QRect(8, y, 60, 20)));
        s->setObjectName(QStringLiteral("lblStep%1").arg(i + 1));
        auto* t = label(panel, QString::fromLatin1(steps[i]), QRect(70, y, width - 78, 22));
        t->setObjectName(QStringLiteral("lblStepText%1").arg(i + 1));
        t->setWordWrap(true);
    }
    setFixedSize(width, platform::TwipsToPixelsY(kCollapsedTwips));
    Form_Load();
    // Each step as high as its text needs in the face the style gave it.
    int y = 34;
    for (int i = 1; i <= 7; ++i) {
        auto* step = panel->findChild<QLabel*>(QStringLiteral("lblStep%1").arg(i));
        auto* text = panel->findChild<QLabel*>(QStringLiteral("lblStepText%1").arg(i));
        const int needed =
            text->fontMetrics().boundingRect(QRect(0, 0, text->width(), 1000), Qt::TextWordWrap, text->text()).height();
        text->setGeometry(text->x(), y, text->width(), std::max(22, needed + 2));
        step->move(step->x(), y);
        y += std::max(24, needed + 4);
    }
    panel->resize(panel->width(), std::max(panel->height(), y + 8));
    // The steps show only with the help open.
    panel->hide();
    if (parent) move(parent->window()->geometry().center() - rect().center());
}

void FrmHelp::Form_Load()
{
    const QColor back = platform::OleColor(platform::RGB(180, 196, 216));
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(Frame1_)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, back);
        w->setPalette(p);
        w->setAutoFillBackground(true);
    }
}

void FrmHelp::cmd1_Click() { accept(); }

void FrmHelp::cmd2_Click()
{
    QWidget* steps = findChild<QWidget*>(QStringLiteral("Picture2"));
    if (cmd2_->Caption() == u"&Help") {
        setFixedSize(width(),
                     std::max(platform::TwipsToPixelsY(kExpandedTwips), steps ? steps->geometry().bottom() + 1 : 0));
        if (steps) steps->show();
        cmd2_->SetCaption(QStringLiteral("&Close Help"));
    } else {
        if (steps) steps->hide();
        setFixedSize(width(), platform::TwipsToPixelsY(kCollapsedTwips));
        cmd2_->SetCaption(QStringLiteral("&Help"));
    }
}

void SetFieldsHelpHook(FieldsHelpHook hook) { helpHook() = hook; }

void ShowFieldsHelp(QWidget* owner)
{
    if (helpHook()) {
        helpHook()(owner);
        return;
    }
    FrmHelp dialog(owner ? owner->window() : nullptr);
    dialog.exec();
}

}  // namespace forms
