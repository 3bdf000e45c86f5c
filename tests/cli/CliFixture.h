#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "SimulatedBus.h"

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// kalvetra-cli run as a process against a simulated regulator, with no stored settings unless a
// test writes them into config, and its change journal in config too, for the user "technik".
class CliTest : public ::testing::Test {
protected:
    void StartSimulator(std::vector<int> addresses = {0}, sim::Faults faults = {},
                        std::string linkPath = {}) {
        sim::Options options;
        options.addresses = std::move(addresses);
        options.faults = faults;
        options.linkPath = std::move(linkPath);
        bus = std::make_unique<sim::SimulatedBus>(options);
        std::string problem;
        ASSERT_TRUE(bus->start(&problem)) << problem;
    }

    QString Port() const { return QString::fromStdString(bus->devicePath()); }

    // setup adjusts the process before it starts (working folder, limits, where stderr goes).
    void Start(QProcess& process, const QStringList& args, const std::function<void(QProcess&)>& setup = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", config.path());
        env.insert("XDG_DATA_HOME", config.path());
        env.insert("USER", "technik");
        process.setProcessEnvironment(env);
        if (setup) setup(process);
        process.start(QStringLiteral(KALVETRA_CLI), args);
    }

    CliRun Cli(QStringList args, bool withPort = true, const std::function<void(QProcess&)>& setup = {}) {
        if (withPort) args = QStringList{"--port", Port()} + args;
        QProcess process;
        Start(process, args, setup);
        EXPECT_TRUE(process.waitForFinished(120000)) << args.join(' ').toStdString();
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Where the journal lands without --journal.
    QString JournalPath() const { return config.filePath("kalvetra/journal.jsonl"); }

    QTemporaryDir config;
    std::unique_ptr<sim::SimulatedBus> bus;
};
