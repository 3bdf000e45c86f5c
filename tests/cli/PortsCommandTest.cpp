/*
 * Runs the command-line program as a child process with `ports` and compares its JSON and its
 * plain lines with SystemPorts::List called in the test itself. Both sides look at the machine's
 * own ports plus a temporary folder holding two links, so the expected list is computed and not
 * written down. The fixture's constructor makes the links before a test body runs, and Ports hands
 * the folder to the child through its environment. The two links have fixed names, so their
 * entries are also checked literally.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "CliFixture.h"
#include "PtyPeer.h"
#include "QtPrinters.h"
#include "SystemPorts.h"

namespace {

// `ports` lists the ports the system reports and the stable names of a by-id folder of the
// test's making: a device the port list does not report (a pseudo-terminal standing in for an
// adapter) and one that is gone. The list is the one the program offers.
class PortsCommandTest : public CliTest {
protected:
    // EXPECT is used because a constructor cannot be left by ASSERT, which returns from the
    // function it stands in.
    PortsCommandTest() {
        EXPECT_TRUE(QFile::link(adapter.path(), AdapterPath()));
        // The target does not exist, so the link dangles: this is the entry that must come out as
        // not present.
        EXPECT_TRUE(QFile::link("/nonexistent/ttyUSB9", GonePath()));
    }

    QString AdapterPath() const { return byId.filePath("usb-Test_Adapter_123-if00-port0"); }
    QString GonePath() const { return byId.filePath("usb-Prolific_Gone_Cable_77-if00-port0"); }

    CliRun Ports(const QStringList& args) {
        // The variable is set for the child only, on a copy of its environment that counts once it
        // is put back. The test process does not have it, so List is given the folder explicitly.
        return Cli(QStringList{"ports"} + args, false, [this](QProcess& process) {
            QProcessEnvironment env = process.processEnvironment();
            env.insert("KALVETRA_BY_ID_DIR", byId.path());
            process.setProcessEnvironment(env);
        });
    }

    // Both members are built before the constructor body links them, and the folder with the links
    // is destroyed before the pseudo-terminal.
    PtyPeer adapter;
    QTemporaryDir byId;
};

TEST_F(PortsCommandTest, jsonIsAnArrayOfEveryPortWithWhatIsKnownOfIt) {
    const CliRun run = Ports({"--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    ASSERT_TRUE(document.isArray());
    const QJsonArray array = document.array();

    // Entries are compared by index, so the program must keep List's order, and the machine's
    // ports must not change between the run and this call.
    const QList<SystemPort> expected = SystemPorts::List(SystemPorts::Reported(), byId.path());
    ASSERT_EQ(array.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QJsonObject o = array[i].toObject();
        const SystemPort& p = expected[i];
        EXPECT_EQ(o["name"].toString(), p.name) << i;
        EXPECT_EQ(o["path"].toString(), p.path) << i;
        EXPECT_EQ(o["device"].toString(), p.device) << i;
        EXPECT_EQ(o["description"].toString(), p.description) << i;
        EXPECT_EQ(o["manufacturer"].toString(), p.manufacturer) << i;
        EXPECT_EQ(o["serialNumber"].toString(), p.serialNumber) << i;
        EXPECT_EQ(o["usb"].toBool(), p.usb) << i;
        EXPECT_EQ(o["present"].toBool(), p.present) << i;
        // An unknown id is left out of the JSON but is -1 in SystemPort. Reading the missing key
        // directly would give 0, hence the question first.
        EXPECT_EQ(o.contains("vendorId") ? o["vendorId"].toInt() : -1, p.vendorId) << i;
        EXPECT_EQ(o.contains("productId") ? o["productId"].toInt() : -1, p.productId) << i;
    }

    // The two stable names made here, as a technician would see them.
    QJsonObject made, gone;
    // The links are found by path because their place among the machine's ports is not fixed. An
    // entry not found stays an empty object and fails the name check.
    for (const QJsonValue& v : array) {
        if (v["path"].toString() == AdapterPath()) made = v.toObject();
        if (v["path"].toString() == GonePath()) gone = v.toObject();
    }
    EXPECT_EQ(made["name"].toString(), adapter.path().mid(QStringLiteral("/dev/").size()));
    EXPECT_EQ(made["manufacturer"].toString(), "Test");
    EXPECT_EQ(made["description"].toString(), "Adapter");
    EXPECT_EQ(made["serialNumber"].toString(), "123");
    EXPECT_TRUE(made["usb"].toBool());
    EXPECT_TRUE(made["present"].toBool());
    EXPECT_FALSE(made.contains("vendorId")) << "not known from a name";
    EXPECT_EQ(gone["name"].toString(), "ttyUSB9");
    EXPECT_EQ(gone["manufacturer"].toString(), "Prolific");
    EXPECT_FALSE(gone["present"].toBool());
}

TEST_F(PortsCommandTest, linesGiveEachPortByThePathToPassToPort) {
    const CliRun run = Ports({});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    const QList<SystemPort> expected = SystemPorts::List(SystemPorts::Reported(), byId.path());
    ASSERT_EQ(lines.size(), expected.size()) << run.out.toStdString();
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith(expected[i].path + "  " + expected[i].name))
            << lines[i].toStdString();
    // The first five characters, "/dev/", are dropped from the device path to give the port's
    // name.
    EXPECT_TRUE(
        lines.contains(AdapterPath() + "  " + adapter.path().mid(5) + ": Adapter, Test, serial 123, USB"))
        << run.out.toStdString();
    EXPECT_TRUE(lines.contains(GonePath() + "  ttyUSB9: Gone Cable, Prolific, serial 77, USB, device gone"))
        << run.out.toStdString();

    // The path listed is what --port takes.
    const CliRun probe = Cli({"--port", AdapterPath(), "probe"}, false);
    // Exit status 1 alone would not tell a silent line from a port that failed to open, so the
    // message is checked as well.
    EXPECT_EQ(probe.exitCode, 1) << "the port opened; nobody answers on it: " << probe.err.toStdString();
    EXPECT_FALSE(probe.err.contains("cannot open")) << probe.err.toStdString();
}

TEST_F(PortsCommandTest, takesNoArgumentsAndIsInTheUsage) {
    EXPECT_EQ(Ports({"extra"}).exitCode, 2);
    const CliRun usage = Cli({}, false);
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_TRUE(usage.err.contains("  ports ")) << usage.err.toStdString();
}

}  // namespace
