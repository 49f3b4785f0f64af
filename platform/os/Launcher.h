#pragma once
#include <QString>
#include <QStringList>
#include <memory>

namespace platform {

// Window styles of a started program (the shell's vbNormalFocus and friends).
enum class WindowStyle { Hidden = 0, NormalFocus = 1, MinimizedFocus = 2, MaximizedFocus = 3, NormalNoFocus = 4,
                         MinimizedNoFocus = 6 };

// Starts programs and opens documents. Arguments always travel as a list:
// nothing is ever run through a shell string.
class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts a program without waiting; false (with the reason in *error) when it cannot start.
    virtual bool Start(const QString& program, const QStringList& arguments, WindowStyle style,
                       QString* error = nullptr) = 0;
    // Opens a file, folder or web address with the desktop's application for it;
    // false when the desktop has none or its opener fails.
    virtual bool Open(const QString& target, QString* error = nullptr) = 0;

    static Launcher& Current();
    // Installs a replacement (tests); nullptr goes back to the real one.
    static void Install(Launcher* launcher);
};

class DesktopLauncher : public Launcher {
public:
    bool Start(const QString& program, const QStringList& arguments, WindowStyle style, QString* error) override;
    bool Open(const QString& target, QString* error) override;
};

// The one way the system hands a file, folder or web address to the desktop:
// opens the target through the current launcher and, when nothing opened it
// (no opener, or one that failed), says so in a message box that names the
// target. True when opened.
bool OpenOrSay(const QString& target);

// The text of that box: the target, then the reason on a line of its own.
QString NotOpenedText(const QString& target, const QString& reason);

// Starts a program; when it cannot start, says so in a message box that names
// the program. True when started.
bool StartOrSay(const QString& program, const QStringList& arguments, WindowStyle style);

}  // namespace platform
