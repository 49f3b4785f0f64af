#pragma once
#include "shell/ChildWindow.h"
#include <QByteArray>
#include <QList>
#include <QString>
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

// The saved filled forms of the client selected in the client list: listed
// from the client's List.txt, reopened in the document editor, deleted.
class frmsave : public shell::ChildWindow {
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

    QFrame* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    platform::grid::FlexGrid* Grid = nullptr;
    controls::cmd* Command1 = nullptr;
    controls::cmd* Command2 = nullptr;
    controls::cmd* Command3 = nullptr;
    controls::cmd* Command4 = nullptr;
    QFrame* Frame3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeWindow();
    void layoutGrid();
    void SetStripColour();
    void resetGrid();
    void openSelected();
    // The form name of the current data row; empty when none is selected.
    QString selectedForm() const;
    QList<QByteArray> lines_;  // List.txt lines as read, one per data row from row 1
};

QWidget* OpenSavedForms();

}  // namespace forms
