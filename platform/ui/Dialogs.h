#pragma once
#include <QString>

#include <exception>

namespace platform {

// Button and icon flags of a message box, and its answers, with the values
// the system's boxes are written with.
enum MsgBoxStyle : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual int MsgBox(const QString& prompt, int style, const QString& title) = 0;
    // The text typed, or an empty text when cancelled.
    virtual QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    // A chosen file, or an empty text when cancelled; `selected` is the filter shown first.
    virtual QString OpenFile(const QString& title, const QString& folder, const QString& filter,
                             const QString& selected = QString()) = 0;
    virtual QString SaveFile(const QString& title, const QString& folder, const QString& filter) = 0;

    static Dialogs& Current();
    static void Install(Dialogs* dialogs);
};

class QtDialogs : public Dialogs {
public:
    int MsgBox(const QString& prompt, int style, const QString& title) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString OpenFile(const QString& title, const QString& folder, const QString& filter,
                     const QString& selected = QString()) override;
    QString SaveFile(const QString& title, const QString& folder, const QString& filter) override;
};

// The application title (App.Title): the default title of every box.
QString AppTitle();
void SetAppTitle(const QString& title);

// A message box; an empty title means the application title.
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());

// A failure shown in a box: the description of the system's own errors,
// otherwise the exception's text.
void ShowFailure(const std::exception& e, int style = vbOKOnly, const QString& title = QString());

}  // namespace platform
