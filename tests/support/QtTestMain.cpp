// Test main with a Qt application object, so that ports, timers and widgets behave as they do
// in the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The change journal of a test, and of the tools it starts, never lands in the user's own.
    if (qEnvironmentVariableIsEmpty("XDG_DATA_HOME"))
        qputenv("XDG_DATA_HOME", QDir::temp().filePath(QStringLiteral("kalvetra-test-data")).toLocal8Bit());
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
