#pragma once
#include <QDialog>
#include <QString>
#include <QTextCursor>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextDocument;
class QTextEdit;

namespace platform {

struct FindOptions {
    bool matchCase = false;
    bool wholeWords = false;
};

// The first match after the selection of `from` (or after its caret), going on
// from the start of the document once the end is passed (`wrapped` then becomes
// true). A null cursor when the text occurs nowhere.
QTextCursor FindNext(const QTextDocument& doc, const QTextCursor& from, const QString& text, FindOptions options,
                     bool* wrapped = nullptr);

// True when the selection of `c` is exactly one match of `text`.
bool IsMatch(const QTextCursor& c, const QString& text, FindOptions options);

// Replaces every match, as one step of undo; returns how many were replaced.
int ReplaceAll(QTextDocument& doc, const QString& text, const QString& with, FindOptions options);

// The editor's "Find and Replace" box ("dlgFindReplace"): txtFind, txtReplace,
// chkMatchCase, chkWholeWords, cmdFindNext, cmdReplace, cmdReplaceAll, cmdClose
// and lblStatus, which says what the last command did. It works on the text box
// it is given; replacing is refused while that box is read-only.
class FindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    FindReplaceDialog(QTextEdit* edit, QWidget* parent);
    // Shows the box, the find text taken from a one-line selection.
    void Open(bool withReplace);
    // Finds the next match of the find text; false when there is none.
    bool FindNextMatch();
    void ReplaceCurrent();
    void ReplaceEverywhere();
    QString Status() const;

private:
    QTextEdit* edit_;
    QLineEdit* find_;
    QLineEdit* replace_;
    QCheckBox* matchCase_;
    QCheckBox* wholeWords_;
    QPushButton* findNext_;
    QPushButton* replaceOne_;
    QPushButton* replaceAll_;
    QLabel* status_;
    FindOptions options() const;
    void updateButtons();
};

}  // namespace platform
