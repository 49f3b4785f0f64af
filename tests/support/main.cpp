#include "platform/ui/Fonts.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A home of this test program's own, for it and every program it starts:
// settings, caches, runtime sockets and temporary files all land in one folder
// under the temporary folder, removed at the end. So a run leaves nothing in
// the user's home or the temporary folder, and meets nothing another user's
// run left there. Readable by all (tests check permissions as "nobody"), but
// for the runtime folder, which must be the user's alone.
class OwnHome {
public:
    OwnHome()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/yavtest-XXXXXX";
        if (!::mkdtemp(templ.data())) return;
        root_ = templ;
        ::chmod(root_.c_str(), 0755);
        const struct {
            const char* variable;
            const char* folder;
            mode_t mode;
        } folders[] = {
            {"HOME", "/home", 0755},           {"XDG_CONFIG_HOME", "/home/.config", 0755},
            {"XDG_DATA_HOME", "/home/.local/share", 0755}, {"XDG_CACHE_HOME", "/home/.cache", 0755},
            {"XDG_STATE_HOME", "/home/.local/state", 0755}, {"XDG_RUNTIME_DIR", "/runtime", 0700},
            {"TMPDIR", "/tmp", 0755},
        };
        for (const auto& f : folders) {
            const std::string path = root_ + f.folder;
            std::error_code ec;
            std::filesystem::create_directories(path, ec);
            ::chmod(path.c_str(), f.mode);
            ::setenv(f.variable, path.c_str(), 1);
        }
    }
    ~OwnHome()
    {
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    OwnHome(const OwnHome&) = delete;
    OwnHome& operator=(const OwnHome&) = delete;

private:
    std::string root_;
};

}  // namespace

// One QApplication for every test program; widgets draw off-screen.
int main(int argc, char** argv)
{
    OwnHome home;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int status = 0;
    {
        QApplication app(argc, argv);
        // The faces the program draws with, as it runs.
        platform::InstallScreenFonts();
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    return status;
}
