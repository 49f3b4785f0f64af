#include "platform/ui/Fonts.h"

#include <QApplication>
#include <gtest/gtest.h>

// One QApplication for every test program; widgets draw off-screen.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The faces the program draws with, as it runs.
    platform::InstallScreenFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
