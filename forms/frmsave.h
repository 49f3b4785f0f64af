#pragma once
#include "shell/ChildWindow.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;

namespace controls {
class cmd;
}
namespace platform::grid {
class FlexGrid;
}

namespace forms {

// What the forms window and the client list ask of the saved-forms window
// they bring back, so that neither reaches into its controls.
class SavedFormsRequests {
public:
    virtual ~SavedFormsRequests() = default;
    // True while its third button offers a new form ("&New Form").
    virtual bool OffersNewForm() const = 0;
    // Hides the file-name strip of a save.
    virtual void HideFileNameStrip() = 0;
};

// The saved filled forms of the client selected in the client list: listed
// from the client's List.txt, reopened in the document editor, deleted.
class frmsave : public shell::ChildWindow, public SavedFormsRequests {
    Q_OBJECT
public:
    explicit frmsave(QWidget* parent = nullptr);
    ~frmsave() override;

    // Appends one row per line of the client's List.txt, then one per document
    // of the client's folder that no line names (category empty, its file's date).
    void FillGrid();

    // The client's folder, DataPath\SaveForm\<code>; empty when the client list
    // has no selected client or the code cannot be a folder name.
    static QString ClientFolder();

    bool OffersNewForm() const override;
    void HideFileNameStrip() override;

    // Event handlers.
    void Form_Load();
    void Form_Resize() override;
    void Form_Unload() override;
    void Form_KeyDown(int KeyCode, int Shift);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Grid_DblClick();

    QFrame* Frame1() const { return Frame1_; }
    QLabel* Label1() const { return Label1_; }
    platform::grid::FlexGrid* Grid() const { return Grid_; }
    controls::cmd* Command1() const { return Command1_; }
    controls::cmd* Command2() const { return Command2_; }
    controls::cmd* Command3() const { return Command3_; }
    controls::cmd* Command4() const { return Command4_; }
    QFrame* Frame3() const { return Frame3_; }
    QLineEdit* Text1() const { return Text1_; }
    QLineEdit* Text2() const { return Text2_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeWindow();
    void layoutGrid();
    void SetStripColour();
    void resetGrid();
    void openSelected();
    // Under the folder's lock: removes the line of data row `index` from
    // List.txt as it is now, then its document unless another line names it.
    // False when both were gone already (deleted on another computer).
    bool deleteUnderLock(const QString& folder, int index, const QString& document);
    // The form name of the current data row; empty when none is selected.
    QString selectedForm() const;
    // The file of the client's folder the current data row names; empty when none.
    QString selectedDocument() const;
    QList<QByteArray> lines_;  // List.txt lines as read, one per data row from row 1
    QStringList documents_;    // each data row's document file, as Open finds it

    QFrame* Frame1_ = nullptr;
    QLabel* Label1_ = nullptr;
    platform::grid::FlexGrid* Grid_ = nullptr;
    controls::cmd* Command1_ = nullptr;
    controls::cmd* Command2_ = nullptr;
    controls::cmd* Command3_ = nullptr;
    controls::cmd* Command4_ = nullptr;
    QFrame* Frame3_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    QLineEdit* Text2_ = nullptr;
};

QWidget* OpenSavedForms();

}  // namespace forms
