/*
 * Finds and replaces text in a document, and offers this in a dialog that stays open beside the
 * text. The free functions need only a document and cursors; the dialog feeds them its fields and
 * reports the outcome in its status line. The text box's selection links the steps: a search
 * selects its hit, and Replace changes that selection only if it still matches, then searches on.
 */
#include "platform/editor/FindReplace.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace platform {

namespace {

// With neither option set, the search ignores case and also finds parts of words.
QTextDocument::FindFlags FlagsOf(FindOptions o)
{
    QTextDocument::FindFlags f;
    if (o.matchCase) f |= QTextDocument::FindCaseSensitively;
    if (o.wholeWords) f |= QTextDocument::FindWholeWords;
    return f;
}

// Replaces the selection; the new text takes the format of the first replaced character.
void ReplaceSelection(QTextCursor& c, const QString& with)
{
    QTextCursor first(c.document());
    first.setPosition(c.selectionStart());
    // A cursor's format is that of the character before it, so it steps one past the start: for a
    // selection from 5 to 9 it stands at 6 and reads the character at 5. The selection must not be
    // empty.
    first.movePosition(QTextCursor::NextCharacter);
    const QTextCharFormat format = first.charFormat();
    c.insertText(with, format);
}

}  // namespace

QTextCursor FindNext(const QTextDocument& doc, const QTextCursor& from, const QString& text, FindOptions options,
                     bool* wrapped)
{
    if (wrapped) *wrapped = false;
    if (text.isEmpty()) return {};
    // Starting at the selection's end keeps the current hit from being found again: after a hit
    // from 5 to 9 the search goes on at 9. A null cursor starts at the beginning.
    const int start = from.isNull() ? 0 : from.selectionEnd();
    QTextCursor found = doc.find(text, start, FlagsOf(options));
    if (found.isNull() && start > 0) {
        // The second search covers the whole document, so a single occurrence that is already
        // selected is found again, with wrapped set.
        found = doc.find(text, 0, FlagsOf(options));
        if (!found.isNull() && wrapped) *wrapped = true;
    }
    return found;
}

bool IsMatch(const QTextCursor& c, const QString& text, FindOptions options)
{
    if (!c.hasSelection() || text.isEmpty()) return false;
    // Repeating the search from the selection's start applies the same options as FindNext. "cat"
    // selected within "catalog" is no match for whole words, because the hit found, if there is
    // one, lies elsewhere.
    const QTextCursor found = c.document()->find(text, c.selectionStart(), FlagsOf(options));
    return !found.isNull() && found.selectionStart() == c.selectionStart() && found.selectionEnd() == c.selectionEnd();
}

int ReplaceAll(QTextDocument& doc, const QString& text, const QString& with, FindOptions options)
{
    if (text.isEmpty()) return 0;
    QTextCursor block(&doc);
    // One edit block around the loop makes all the replacements a single undo step.
    block.beginEditBlock();
    int count = 0;
    int position = 0;
    for (;;) {
        // Replacing "a" with "aa" in "aba" hits at 0, goes on from 2, hits at 3 and ends at 5,
        // with a count of 2.
        QTextCursor found = doc.find(text, position, FlagsOf(options));
        if (found.isNull()) break;
        ReplaceSelection(found, with);
        position = found.position();  // past the new text, so it is never searched again
        ++count;
    }
    block.endEditBlock();
    return count;
}

FindReplaceDialog::FindReplaceDialog(QTextEdit* edit, QWidget* parent) : QDialog(parent), edit_(edit)
{
    setObjectName(QStringLiteral("dlgFindReplace"));
    setWindowTitle(QStringLiteral("Find and Replace"));
    // Not modal, so the user can work in the text between searches.
    setModal(false);

    find_ = new QLineEdit(this);
    find_->setObjectName(QStringLiteral("txtFind"));
    replace_ = new QLineEdit(this);
    replace_->setObjectName(QStringLiteral("txtReplace"));
    matchCase_ = new QCheckBox(QStringLiteral("Match &case"), this);
    matchCase_->setObjectName(QStringLiteral("chkMatchCase"));
    wholeWords_ = new QCheckBox(QStringLiteral("&Whole words only"), this);
    wholeWords_->setObjectName(QStringLiteral("chkWholeWords"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblStatus"));
    status_->setWordWrap(true);

    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // Qt makes dialog buttons auto-default, and a focused one would take over the Enter key.
        // With this off, Enter in a field means Find Next, the one default button.
        b->setAutoDefault(false);
        return b;
    };
    findNext_ = button("cmdFindNext", QStringLiteral("&Find Next"));
    findNext_->setDefault(true);
    replaceOne_ = button("cmdReplace", QStringLiteral("&Replace"));
    replaceAll_ = button("cmdReplaceAll", QStringLiteral("Replace &All"));
    QPushButton* close = button("cmdClose", QStringLiteral("Close"));

    auto* what = new QLabel(QStringLiteral("Fi&nd what:"), this);
    what->setBuddy(find_);
    auto* with = new QLabel(QStringLiteral("Re&place with:"), this);
    with->setBuddy(replace_);
    auto* fields = new QGridLayout;
    fields->addWidget(what, 0, 0);
    fields->addWidget(find_, 0, 1);
    fields->addWidget(with, 1, 0);
    fields->addWidget(replace_, 1, 1);
    fields->addWidget(matchCase_, 2, 1);
    fields->addWidget(wholeWords_, 3, 1);
    fields->setRowStretch(4, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {findNext_, replaceOne_, replaceAll_, close}) buttons->addWidget(b);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(status_);
    find_->setMinimumWidth(find_->fontMetrics().averageCharWidth() * 32);

    connect(findNext_, &QPushButton::clicked, this, [this] { FindNextMatch(); });
    connect(replaceOne_, &QPushButton::clicked, this, &FindReplaceDialog::ReplaceCurrent);
    connect(replaceAll_, &QPushButton::clicked, this, &FindReplaceDialog::ReplaceEverywhere);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // An old message would not fit the new text. The window's Find Next also relies on the status
    // being empty when there is no search text.
    connect(find_, &QLineEdit::textChanged, this, [this] {
        status_->clear();
        updateButtons();
    });
    updateButtons();
}

FindOptions FindReplaceDialog::options() const { return {matchCase_->isChecked(), wholeWords_->isChecked()}; }

void FindReplaceDialog::updateButtons()
{
    const bool any = !find_->text().isEmpty();
    // Read from the box on each call, since no signal reports a change of this state; hence the
    // calls in Open and before each replacement.
    const bool editable = !edit_->isReadOnly();
    findNext_->setEnabled(any);
    replaceOne_->setEnabled(any && editable);
    replaceAll_->setEnabled(any && editable);
    replace_->setEnabled(editable);
}

void FindReplaceDialog::Open(bool withReplace)
{
    const QString selected = edit_->textCursor().selectedText();
    // A selection within one line becomes the search text; one that spans lines does not fit the
    // single-line field, and the earlier text stays.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator) && !selected.contains(QChar::LineSeparator))
        find_->setText(selected);
    status_->clear();
    updateButtons();
    show();
    raise();
    activateWindow();
    // With a search text at hand the user goes straight to the replacement. This relies on
    // updateButtons having set the field's enabled state above.
    QLineEdit* focus = withReplace && !find_->text().isEmpty() && replace_->isEnabled() ? replace_ : find_;
    focus->setFocus();
    focus->selectAll();
}

bool FindReplaceDialog::FindNextMatch()
{
    const QString text = find_->text();
    if (text.isEmpty()) return false;
    bool wrapped = false;
    const QTextCursor found = FindNext(*edit_->document(), edit_->textCursor(), text, options(), &wrapped);
    if (found.isNull()) {
        // The text box's selection stays where it was.
        status_->setText(QStringLiteral("\"%1\" was not found.").arg(text));
        return false;
    }
    edit_->setTextCursor(found);
    edit_->ensureCursorVisible();
    status_->setText(wrapped ? QStringLiteral("Passed the end of the document: went on from the start.") : QString());
    return true;
}

void FindReplaceDialog::ReplaceCurrent()
{
    // The box may have become read-only since the button was enabled, so the state is checked
    // again before any change.
    updateButtons();
    if (edit_->isReadOnly() || find_->text().isEmpty()) return;
    QTextCursor c = edit_->textCursor();
    // If the selection is not a match, nothing is replaced and the click only finds the next hit,
    // so the user sees a hit before it changes.
    if (IsMatch(c, find_->text(), options())) {
        ReplaceSelection(c, replace_->text());
        // After the insertion the cursor stands behind the new text with nothing selected, so the
        // next search starts after it.
        edit_->setTextCursor(c);
    }
    FindNextMatch();
}

void FindReplaceDialog::ReplaceEverywhere()
{
    updateButtons();
    if (edit_->isReadOnly() || find_->text().isEmpty()) return;
    // Works on the whole document, whatever the caret or selection.
    const int n = ReplaceAll(*edit_->document(), find_->text(), replace_->text(), options());
    if (n == 0) status_->setText(QStringLiteral("\"%1\" was not found.").arg(find_->text()));
    else status_->setText(n == 1 ? QStringLiteral("1 replacement made.") : QStringLiteral("%1 replacements made.").arg(n));
}

QString FindReplaceDialog::Status() const { return status_->text(); }

}  // namespace platform
