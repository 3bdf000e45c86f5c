// Test main for the windows: the program's own application object, offscreen.
#include <gtest/gtest.h>

#include <QDir>

#include "KalvetraApplication.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The change journal of a test, and of the tools it starts, never lands in the user's own.
    if (qEnvironmentVariableIsEmpty("XDG_DATA_HOME"))
        qputenv("XDG_DATA_HOME", QDir::temp().filePath(QStringLiteral("kalvetra-test-data")).toLocal8Bit());
    KalvetraApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
