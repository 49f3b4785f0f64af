/*
 * Plays the user at message, input and file boxes: a call is recorded first and then answered from
 * the front of its queue, or with a default once that queue is empty. Open and save boxes share
 * one queue and one record, so scripted files must stand in the order the boxes appear.
 */
#include "FakeDialogs.h"

int FakeDialogs::MsgBox(const QString& prompt, int style, const QString& title)
{
    boxes.push_back({prompt, style, title});
    if (!answers.empty()) {
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    // Masking leaves the button set without the icon bits, so vbQuestion with vbYesNo still
    // answers Yes.
    switch (style & 0x7) {
    case platform::vbOKCancel: return platform::vbOK;
    case platform::vbAbortRetryIgnore: return platform::vbAbort;
    case platform::vbYesNoCancel:
    case platform::vbYesNo: return platform::vbYes;
    case platform::vbRetryCancel: return platform::vbRetry;
    default: return platform::vbOK;
    }
}

QString FakeDialogs::InputBox(const QString& prompt, const QString&, const QString& defaultText)
{
    inputPrompts << prompt;
    if (inputs.empty()) return defaultText;
    QString s = inputs.front();
    inputs.pop_front();
    return s;
}

QString FakeDialogs::OpenFile(const QString&, const QString& folder, const QString& filter, const QString& selected)
{
    fileBoxes.push_back({filter, selected, folder});
    if (files.empty()) return {};
    QString s = files.front();
    files.pop_front();
    return s;
}

QString FakeDialogs::SaveFile(const QString& t, const QString& f, const QString& filter) { return OpenFile(t, f, filter); }

QStringList FakeDialogs::prompts() const
{
    QStringList out;
    for (const Box& b : boxes) out << b.prompt;
    return out;
}
