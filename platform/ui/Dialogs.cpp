#include "platform/ui/Dialogs.h"

#include "platform/Error.h"
#include "platform/Product.h"
#include "platform/ui/WindowGuards.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform {
namespace {
Dialogs* g_installed = nullptr;
QString& title()
{
    static QString t = ProductName();
    return t;
}
}  // namespace

Dialogs& Dialogs::Current()
{
    static QtDialogs real;
    return g_installed ? *g_installed : real;
}
void Dialogs::Install(Dialogs* dialogs) { g_installed = dialogs; }

QString AppTitle() { return title(); }
void SetAppTitle(const QString& t) { title() = t; }

int MsgBox(const QString& prompt, int style, const QString& t)
{
    return Dialogs::Current().MsgBox(prompt, style, t.isEmpty() ? AppTitle() : t);
}

void ShowFailure(const std::exception& e, int style, const QString& t)
{
    const auto* own = dynamic_cast<const Error*>(&e);
    MsgBox(own ? own->description() : QString::fromLocal8Bit(e.what()), style, t);
}

QString InputBox(const QString& prompt, const QString& t, const QString& defaultText)
{
    return Dialogs::Current().InputBox(prompt, t.isEmpty() ? AppTitle() : t, defaultText);
}

int QtDialogs::MsgBox(const QString& prompt, int style, const QString& t)
{
    QMessageBox box(QApplication::activeWindow());
    // No minimise or maximise; one that a window manager offers all the same
    // is undone, so a modal box is never left out of sight.
    KeepUnminimised(box);
    box.setWindowTitle(t);
    box.setText(prompt);
    switch (style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct B { QMessageBox::StandardButton qt; int result; };
    std::vector<B> buttons;
    switch (style & 0x7) {
    case vbOKCancel: buttons = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbAbortRetryIgnore:
        buttons = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
        break;
    case vbYesNoCancel: buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbYesNo: buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
    case vbRetryCancel: buttons = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
    default: buttons = {{QMessageBox::Ok, vbOK}}; break;
    }
    for (const B& b : buttons) box.addButton(b.qt);
    size_t def = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
    if (def < buttons.size()) box.setDefaultButton(buttons[def].qt);
    box.exec();
    auto clicked = box.standardButton(box.clickedButton());
    for (const B& b : buttons)
        if (b.qt == clicked) return b.result;
    // Escape on a box without Cancel answers its last button, as Windows does.
    return buttons.back().result;
}

QString QtDialogs::InputBox(const QString& prompt, const QString& t, const QString& defaultText)
{
    bool ok = false;
    QString s = QInputDialog::getText(QApplication::activeWindow(), t, prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? s : QString();
}

QString QtDialogs::OpenFile(const QString& t, const QString& folder, const QString& filter, const QString& selected)
{
    QString chosenFilter = selected;
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), t, folder, filter,
                                        selected.isEmpty() ? nullptr : &chosenFilter);
}

QString QtDialogs::SaveFile(const QString& t, const QString& folder, const QString& filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), t, folder, filter);
}

}  // namespace platform
