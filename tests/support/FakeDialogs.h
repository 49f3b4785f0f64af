#pragma once
#include "platform/ui/Dialogs.h"
#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

// Records every box and answers from a script. A box with no scripted answer
// gets its first button (OK, Yes, Abort, Retry).
class FakeDialogs : public platform::Dialogs {
public:
    struct Box {
        QString prompt;
        int style = 0;
        QString title;
        int buttons() const { return style & 0x7; }
        int icon() const { return style & 0x70; }
    };
    FakeDialogs() { platform::Dialogs::Install(this); }
    ~FakeDialogs() override { platform::Dialogs::Install(nullptr); }

    int MsgBox(const QString& prompt, int style, const QString& title) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString OpenFile(const QString& title, const QString& folder, const QString& filter,
                     const QString& selected = QString()) override;
    QString SaveFile(const QString& title, const QString& folder, const QString& filter) override;

    std::vector<Box> boxes;
    std::deque<int> answers;          // for MsgBox
    std::deque<QString> inputs;       // for InputBox
    std::deque<QString> files;        // for OpenFile / SaveFile
    QStringList inputPrompts;
    struct FileBox {
        QString filter, selected, folder;
    };
    std::vector<FileBox> fileBoxes;  // every open box, with its filters
    QStringList prompts() const;
};
