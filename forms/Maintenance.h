#pragma once
#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QFrame;
namespace controls {
class cmd;
}

namespace forms {

class frmform;

// The catalogue's own part is protected by fixed id thresholds.
constexpr int kLastProtectedCategoryForAdd = 27;     // forms are added from 28 on
constexpr int kLastProtectedCategoryForDelete = 28;  // forms and categories are deleted from 29 on

// The forms window's maintenance commands.
void ShowAddCategoryDialog(frmform* owner);
void ShowAddFormDialog(frmform* owner);
void DeleteSelectedCategory(frmform& w);
void DeleteSelectedForm(frmform& w);

// The folders of ROOT\Reports that belong to the data tree itself; no category
// takes their names, in any case.
const QStringList& DataTreeFolders();

// The template folder of a category: ROOT\Reports\name. Throws
// platform::Error when the name cannot be a folder name.
QString CategoryFolder(const QString& category);

class frmaddcat : public QDialog {
    Q_OBJECT
public:
    explicit frmaddcat(frmform* owner, QWidget* parent = nullptr);
    ~frmaddcat() override;
    void Form_Load();
    void cmdadd_Click();
    void cmdcan_Click();
    void Form_Unload();

    QLineEdit* txtcat() const { return txtcat_; }
    controls::cmd* cmdadd() const { return cmdadd_; }
    controls::cmd* cmdcan() const { return cmdcan_; }

protected:
    void done(int result) override;

private:
    frmform* owner_;
    bool unloaded_ = false;

    QLineEdit* txtcat_ = nullptr;
    controls::cmd* cmdadd_ = nullptr;
    controls::cmd* cmdcan_ = nullptr;
};

class Frm_Add_Form : public QDialog {
    Q_OBJECT
public:
    explicit Frm_Add_Form(frmform* owner, QWidget* parent = nullptr);
    ~Frm_Add_Form() override;
    void Form_Load();
    void cmdbrow_Click();
    void cmdad_Click();
    void cmdcanc_Click();
    void Form_Unload();

    // The browse box's filter, as the system writes it, and in the form the
    // file dialog takes.
    static const QString kFilter;
    static QString DialogFilter(const QString& filter);

    QLineEdit* txtform() const { return txtform_; }
    QLineEdit* txtpath() const { return txtpath_; }
    controls::cmd* cmdbrow() const { return cmdbrow_; }
    controls::cmd* cmdad() const { return cmdad_; }
    controls::cmd* cmdcanc() const { return cmdcanc_; }
    QString diaFileName;  // the common dialog's file name

protected:
    void done(int result) override;

private:
    frmform* owner_;
    bool unloaded_ = false;

    QLineEdit* txtform_ = nullptr;
    QLineEdit* txtpath_ = nullptr;
    controls::cmd* cmdbrow_ = nullptr;
    controls::cmd* cmdad_ = nullptr;
    controls::cmd* cmdcanc_ = nullptr;
};

// Says that a form has no fields yet; Help shows how to insert them.
class FrmHelp : public QDialog {
    Q_OBJECT
public:
    explicit FrmHelp(QWidget* parent = nullptr);
    void Form_Load();
    void cmd1_Click();
    void cmd2_Click();

    static constexpr int kCollapsedTwips = 1965;
    static constexpr int kExpandedTwips = 5100;

    controls::cmd* cmd1() const { return cmd1_; }
    controls::cmd* cmd2() const { return cmd2_; }
    QFrame* Frame1() const { return Frame1_; }
    QWidget* Picture1() const { return Picture1_; }

private:
    controls::cmd* cmd1_ = nullptr;
    controls::cmd* cmd2_ = nullptr;
    QFrame* Frame1_ = nullptr;
    QWidget* Picture1_ = nullptr;
};

// Shows FrmHelp modally over the forms window (tests replace it).
void ShowFieldsHelp(QWidget* owner);
using FieldsHelpHook = void (*)(QWidget* owner);
void SetFieldsHelpHook(FieldsHelpHook hook);

}  // namespace forms
