/*
 * Runs the simulator as a child process and checks it from outside: its output, its exit status
 * and its answers on the line. In the tests that talk to it, the first line of standard output is
 * the device path, which Line then opens for the exchange of frames; SIGTERM ends the run, and the
 * exit status must be 0. The other tests start it with options that make it exit by itself and
 * read what it printed.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "LineHelpers.h"

using namespace simtest;

namespace {

// The test owns both read ends and closes them itself, since there is no destructor. A pid of -1
// means that nothing was started.
struct Child {
    pid_t pid = -1;
    int out = -1;
    int err = -1;
};

Child spawnSim(std::vector<std::string> args) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These actions run in the child, in this order: the pipes' write ends become its standard
    // output and error, then the read ends, which only the parent uses, are closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    // The program's own path goes in as argv[0]. It has to be inserted before the pointers are
    // collected, because an insertion can move the strings they point into.
    args.insert(args.begin(), KALVETRA_SIM_PROGRAM);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Child c;
    if (posix_spawn(&c.pid, KALVETRA_SIM_PROGRAM, &actions, nullptr, argv.data(), environ) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds a write end, the pipe never reports end of file and readAll would
    // wait forever, even after the child has exited.
    close(out[1]);
    close(err[1]);
    c.out = out[0];
    c.err = err[0];
    return c;
}

// Reads byte by byte so that nothing after the newline is taken from the pipe. It blocks until the
// line is there; a child that ends without printing gives an empty string.
std::string readLine(int fd) {
    std::string line;
    char ch;
    while (read(fd, &ch, 1) == 1 && ch != '\n') line += ch;
    return line;
}

// Returns only at end of file or on an error, so it suits runs that exit by themselves; on a
// simulator still serving it would block.
std::string readAll(int fd) {
    std::string all;
    char buf[256];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) all.append(buf, static_cast<std::size_t>(n));
    return all;
}

// Also reaps the child. Death by a signal gives -1, so the 0 expected after SIGTERM shows that the
// program caught the signal and exited in order.
int waitExit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SimProgram, printsTheDeviceServesItAndStopsCleanlyOnSigterm) {
    Child c = spawnSim({"--stations", "2,4", "--refuse", "6", "--ignore-write", "5"});
    ASSERT_GT(c.pid, 0);
    const std::string path = readLine(c.out);
    ASSERT_FALSE(path.empty());
    {
        Line line(path);
        ASSERT_TRUE(line.isOpen());
        EXPECT_EQ(line.transact(probe(4, 1), 6), sd1(1, 4, 0x00));
        EXPECT_EQ(line.transact(probe(2, 1), 6), sd1(1, 2, 0x00));
        EXPECT_EQ(line.transact(writeTable(2, 1, 6, {0, 5, 4, 0xD2, 0, 0}), 6), sd1(1, 2, 0x02));
        // Table 5 is acknowledged and kept: the relay mode read back is still the factory one.
        const Bytes relays = line.transact(readTable(4, 1, 5), 14);
        ASSERT_EQ(relays.size(), 14u);
        Bytes changed(relays.begin() + 7, relays.end() - 2);
        // Flips the byte between zero and non-zero, so the table written surely differs from the
        // stored one and an unchanged read-back proves that the write was dropped.
        changed[1] = changed[1] == 0 ? 1 : 0;
        EXPECT_EQ(line.transact(writeTable(4, 1, 5, changed), 6), sd1(1, 4, 0x00));
        EXPECT_EQ(line.transact(readTable(4, 1, 5), 14), relays);
    }
    kill(c.pid, SIGTERM);
    EXPECT_EQ(waitExit(c.pid), 0);
    close(c.out);
    close(c.err);
}

// A station that answers with the request's own addresses, and that stores a new bus address
// without moving to it.
TEST(SimProgram, echoesTheRequestsAddressesAndKeepsItsAddressWhenAskedTo) {
    Child c = spawnSim({"--address", "3", "--echo-addresses", "--keep-address"});
    ASSERT_GT(c.pid, 0);
    const std::string path = readLine(c.out);
    ASSERT_FALSE(path.empty());
    {
        Line line(path);
        ASSERT_TRUE(line.isOpen());
        EXPECT_EQ(line.transact(probe(3, 1), 6), sd1(3, 1, 0x00));
        const Bytes before = line.transact(readTable(3, 1, 7), 12);
        ASSERT_EQ(before.size(), 12u);
        EXPECT_EQ(before[4], 3) << "DA: the station";
        EXPECT_EQ(before[5], 1) << "SA: the master";
        EXPECT_EQ(line.transact(writeTable(3, 1, 7, {9, 0, 60}), 6), sd1(3, 1, 0x00));
        // Silence is an empty result: receive gives up after 200 ms without a byte.
        EXPECT_TRUE(line.transact(probe(9, 1), 6).empty()) << "nobody at the new address";
        const Bytes after = line.transact(readTable(3, 1, 7), 12);
        ASSERT_EQ(after.size(), 12u);
        EXPECT_EQ(after[7], 9) << "the new address is stored";
        // A refusal goes out echoed too.
        EXPECT_EQ(line.transact(writeTable(3, 1, 7, {127, 0, 60}), 6), sd1(3, 1, 0x02));
    }
    kill(c.pid, SIGTERM);
    EXPECT_EQ(waitExit(c.pid), 0);
    close(c.out);
    close(c.err);
}

// Faults of single stations and of acknowledgements alone.
TEST(SimProgram, cutsTheAnswersOfTheStationsNamedAndTheAcknowledgements) {
    Child c = spawnSim({"--stations", "1,5", "--wrong-length-at", "5", "--short-acks"});
    ASSERT_GT(c.pid, 0);
    const std::string path = readLine(c.out);
    ASSERT_FALSE(path.empty());
    {
        Line line(path);
        ASSERT_TRUE(line.isOpen());
        // Station 1 sends all 12 bytes, 9 of frame and 3 of payload, although --short-acks is on:
        // that option leaves table answers alone, and --wrong-length-at touches station 5 only.
        EXPECT_EQ(line.transact(readTable(1, 0, 7), 12).size(), 12u);
        EXPECT_EQ(line.transact(readTable(5, 0, 7), 12).size(), 11u);
        Bytes ack = sd1(0, 1, 0x00);
        // Takes out the last byte but one, the checksum, so the shortened acknowledgement has five
        // bytes and still ends with the closing 0x16.
        ack.erase(ack.end() - 2);
        EXPECT_EQ(line.transact(probe(1, 0), 6), ack);
    }
    kill(c.pid, SIGTERM);
    EXPECT_EQ(waitExit(c.pid), 0);
    close(c.out);
    close(c.err);
}

TEST(SimProgram, badOptionsExitWithStatus2AndAMessage) {
    // Covers values out of range (127, 20, -1), lists with an entry that is no number, options
    // lacking their value and an unknown option.
    const std::vector<std::vector<std::string>> cases{{"--address", "127"},
                                                      {"--stations", "1,x"},
                                                      {"--late"},
                                                      {"--refuse", "20"},
                                                      {"--ignore-write", "-1"},
                                                      {"--ignore-write"},
                                                      {"--wrong-length-at", "5,x"},
                                                      {"--bogus"}};
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0]);
        Child c = spawnSim(args);
        ASSERT_GT(c.pid, 0);
        const std::string err = readAll(c.err);
        EXPECT_EQ(waitExit(c.pid), 2);
        EXPECT_NE(err.find("kalvetra-sim:"), std::string::npos);
        // Standard output must stay empty, since a caller takes its first line for the device
        // path.
        EXPECT_TRUE(readAll(c.out).empty());
        close(c.out);
        close(c.err);
    }
}

TEST(SimProgram, helpNamesEveryOptionAndHowToConnect) {
    Child c = spawnSim({"--help"});
    ASSERT_GT(c.pid, 0);
    const std::string help = readAll(c.out);
    EXPECT_EQ(waitExit(c.pid), 0);
    // Looks for the words anywhere in the text, so the help may be reordered or reworded around
    // them.
    for (const char* word :
         {"--address", "--stations", "--pace", "--silent", "--bad-checksum", "--wrong-length", "--late",
          "--refuse", "--ignore-write", "--echo-addresses", "--keep-address", "--wrong-length-at",
          "--short-acks", "--link", "kalvetra-cli --port", "ZARIZENI", "COM1="})
        EXPECT_NE(help.find(word), std::string::npos) << word;
    close(c.out);
    close(c.err);
}

TEST(SimProgram, versionIsTheProjects) {
    Child c = spawnSim({"--version"});
    ASSERT_GT(c.pid, 0);
    // The whole output is compared, so one extra line or a missing newline fails.
    EXPECT_EQ(readAll(c.out), std::string("kalvetra-sim ") + KALVETRA_VERSION + "\n");
    EXPECT_EQ(waitExit(c.pid), 0);
    close(c.out);
    close(c.err);
}

}  // namespace
