// Test main for the windows: the program's own application object, offscreen.
#include <gtest/gtest.h>

#include "KalvetraApplication.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    KalvetraApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
