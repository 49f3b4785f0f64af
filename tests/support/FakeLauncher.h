/*
 * Takes the place of the system launcher for the object's lifetime and keeps what would have been
 * run or opened, so a test can read it afterwards.
 */
#pragma once
#include "platform/os/Launcher.h"
#include <vector>

// Records every start and every opening instead of running anything.
class FakeLauncher : public platform::Launcher {
public:
    struct StartRecord {
        QString program;
        QStringList arguments;
        platform::WindowStyle style;
    };
    FakeLauncher() { platform::Launcher::Install(this); }
    // Installs null, not an earlier launcher, so two of these should not be nested.
    ~FakeLauncher() override { platform::Launcher::Install(nullptr); }

    bool Start(const QString& program, const QStringList& arguments, platform::WindowStyle style,
               QString* error) override
    {
        starts.push_back({program, arguments, style});
        // The attempt is already recorded when a failure is reported, and the caller may pass no
        // error string.
        if (!startSucceeds && error) *error = QStringLiteral("File not found");
        return startSucceeds;
    }
    bool Open(const QString& target, QString* error) override
    {
        opened.push_back(target);
        if (!openSucceeds && error) *error = QStringLiteral("No program on this computer is set up to open it.");
        return openSucceeds;
    }

    std::vector<StartRecord> starts;
    QStringList opened;
    bool startSucceeds = true;
    bool openSucceeds = true;
};
