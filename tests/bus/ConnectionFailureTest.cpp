// The message of a failed first contact: the port, why (no such device, in use, no answer at the
// address) and where to change it, over the bus thread and real devices.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "BusThread.h"
#include "BusWait.h"
#include "ConnectionFailure.h"
#include "PtyPeer.h"
#include "QtPrinters.h"
#include "SerialChannel.h"
#include "SimulatedBus.h"

namespace {

const QString kFirst = QStringLiteral("Nebylo navázáno spojení s regulátorem.\n");
const QString kNext = QStringLiteral(
    "\nPort, rychlost a adresu regulátoru nastavíte v nabídce Konfigurace › Komunikační port.");

// The probe of the device failed after the port jobs asked; the message then.
QString AfterFailedProbe(BusThread& bus) {
    Awaited<ProbeAnswer> probe;
    bus.ProbeDevice(&probe, probe.Take());
    EXPECT_FALSE(probe.Get().ok);
    return DescribeNoConnection(bus);
}

TEST(ConnectionFailure, namesThePortTheReasonAndTheNextStep) {
    QTemporaryDir dir;
    PtyPeer peer;
    SerialChannel holder;  // another program's
    holder.OpenPath(peer.path());
    sim::Options options;
    options.faults.silent = true;
    options.linkPath = dir.filePath("ttySilent").toStdString();
    sim::SimulatedBus silent(options);
    std::string problem;
    ASSERT_TRUE(silent.start(&problem)) << problem;

    struct Case {
        const char* name;
        QString path;
        int address;
        QString reason;
    };
    const QString missing = dir.filePath("ttyUSB7");
    const QString sim = dir.filePath("ttySilent");
    const QList<Case> cases{
        {"noSuchDevice", missing, 0,
         QStringLiteral("Sériový port %1 nelze otevřít: zařízení neexistuje.").arg(missing)},
        {"inUse", peer.path(), 0,
         QStringLiteral("Sériový port %1 nelze otevřít: zařízení používá jiný program.").arg(peer.path())},
        {"noAnswer", sim, 5,
         QStringLiteral("Na portu %1 (9600 Bd) neodpovídá žádný regulátor na adrese 5.").arg(sim)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BusThread bus;
        bus.SetDestAddress(c.address);
        bus.OpenPath(c.path);
        EXPECT_EQ(AfterFailedProbe(bus), kFirst + c.reason + kNext);
    }
}

// A port chosen well after one that failed: the failure is no longer the reason.
TEST(ConnectionFailure, aPortOpenedAfterAFailureIsNoLongerBlamed) {
    QTemporaryDir dir;
    sim::Options options;
    options.faults.silent = true;
    options.linkPath = dir.filePath("tty").toStdString();
    sim::SimulatedBus silent(options);
    std::string problem;
    ASSERT_TRUE(silent.start(&problem)) << problem;
    BusThread bus;
    bus.OpenPath(dir.filePath("missing"));
    bus.OpenPath(dir.filePath("tty"));
    EXPECT_EQ(AfterFailedProbe(bus),
              kFirst +
                  QStringLiteral("Na portu %1 (9600 Bd) neodpovídá žádný regulátor na adrese 0.")
                      .arg(dir.filePath("tty")) +
                  kNext);

    bus.ClosePort();
    bus.SetPortIndex(0);
    EXPECT_EQ(AfterFailedProbe(bus).toStdString(),
              (kFirst + QStringLiteral("Není zvolen žádný port.") + kNext).toStdString());
}

}  // namespace
