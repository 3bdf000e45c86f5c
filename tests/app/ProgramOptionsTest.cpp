/*
 * Runs the built program as a separate process and checks its exit code and both output streams.
 * Program() takes the display out of the environment, waits for the end and hands everything back
 * in one ProgramRun. Help and version must end with 0, a wrong option or argument with 2 and a
 * message on standard error alone.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace {

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The program as started from a shell with no display at all: no X, no Wayland, no platform
// named.
ProgramRun Program(const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KALVETRA_PROGRAM), args);
    // EXPECT and not ASSERT: a function that returns a value cannot hold gtest's fatal checks.
    EXPECT_TRUE(process.waitForFinished(30000)) << args.join(' ').toStdString();
    // A crash is told apart here, because the exit code of a crashed process is not valid.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << args.join(' ').toStdString();
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(ProgramOptions, helpAndVersionNeedNoDisplay) {
    for (const char* option : {"--help", "-h"}) {
        const ProgramRun help = Program({option});
        EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
        EXPECT_TRUE(help.out.startsWith("Usage: kalvetra [options]\n")) << help.out.toStdString();
        EXPECT_TRUE(help.out.contains("--simulator"));
        EXPECT_TRUE(help.out.contains("--lang <cs|en>"));
        EXPECT_TRUE(help.out.contains("--version"));
        EXPECT_FALSE(help.out.contains("-platform")) << "Qt's own options are not the program's";
    }
    for (const char* option : {"--version", "-v"}) {
        const ProgramRun version = Program({option});
        EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
        // Compared whole, so an extra line on standard output fails the test too.
        EXPECT_EQ(version.out, QStringLiteral("kalvetra %1\n").arg(KALVETRA_VERSION));
    }
    // Qt's own options before them are taken as such.
    EXPECT_EQ(Program({"-platform", "offscreen", "--version"}).exitCode, 0);
}

TEST(ProgramOptions, aWrongOptionOrArgumentIsAUsageError) {
    // The second case puts a valid option first, which must not hide the wrong one after it.
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"--bogus"}, "unknown option 'bogus'"},
        {{"--simulator", "--bogus"}, "unknown option 'bogus'"},
        {{"file.txt"}, "unexpected argument 'file.txt'"},
        {{"--lang", "de"}, "--lang takes cs or en, not 'de'"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Program(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args.join(' ').toStdString();
        // The whole text is compared: for --bogus it is "kalvetra: unknown option 'bogus'", a line
        // end, and the hint to --help.
        EXPECT_EQ(run.err, QStringLiteral("kalvetra: %1\nTry 'kalvetra --help'.\n").arg(c.says));
        EXPECT_TRUE(run.out.isEmpty());
    }
}

}  // namespace
