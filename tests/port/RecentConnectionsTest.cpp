// The recent connections as the settings keep them.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "RecentConnections.h"
#include "SettingsStore.h"

namespace {

class RecentConnectionsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    SettingsStore settings{dir.filePath("Velkast.ini")};
};

RecentConnection Com(int port, int baud, int address, const QString& note = {}) {
    RecentConnection c;
    c.portIndex = port;
    c.baudRate = baud;
    c.deviceAddress = address;
    c.note = note;
    return c;
}

// Newest first; a link used again moves up with the note it is used with now; the oldest beyond
// eight go; the next start reads the same list back.
TEST_F(RecentConnectionsTest, newestFirstEachLinkOnceNotesKeptAndEightAtMost) {
    RecentConnections recent(settings);
    recent.Use(Com(1, 9600, 0, QStringLiteral("Kotelna Na Příkopě")));
    recent.Use(Com(2, 19200, 5));
    recent.Use(Com(1, 9600, 0, QStringLiteral("Kotelna Na Příkopě")));  // again
    EXPECT_EQ(recent.Texts(),
              (QStringList{"COM1 · 9600 Bd · adresa 0 · Kotelna Na Příkopě", "COM2 · 19200 Bd · adresa 5"}));
    RecentConnection byPath = Com(3, 9600, 7, QStringLiteral("Škola\nkotelna 2"));
    byPath.portPath = QStringLiteral("/dev/serial/by-id/usb-FTDI_A1B2C3-if00-port0");
    recent.Use(byPath);
    EXPECT_EQ(recent.Texts().first(),
              "/dev/serial/by-id/usb-FTDI_A1B2C3-if00-port0 · 9600 Bd · adresa 7 · Škola kotelna 2");
    EXPECT_EQ(recent.NoteOf(Com(1, 9600, 0)), QStringLiteral("Kotelna Na Příkopě"));
    EXPECT_EQ(recent.NoteOf(Com(1, 9600, 1)), QString());

    for (int a = 10; a < 20; ++a) recent.Use(Com(4, 9600, a));
    ASSERT_EQ(recent.List().size(), RecentConnections::kKept);
    EXPECT_EQ(recent.List().first().deviceAddress, 19);
    EXPECT_EQ(recent.List().last().deviceAddress, 12);

    RecentConnections next(settings);
    next.Load();
    EXPECT_EQ(next.Texts(), recent.Texts());
}

// A hand-edited or damaged section: entries without a usable port, rate or address are
// skipped, a repeated one is read once, and the rest keep their order.
TEST_F(RecentConnectionsTest, damagedEntriesAreSkipped) {
    const auto put = [this](int entry, const QString& com, const QString& baud, const QString& da) {
        settings.WriteText("NEDAVNA", QStringLiteral("%1/COM").arg(entry), com);
        settings.WriteText("NEDAVNA", QStringLiteral("%1/BAUDRATE").arg(entry), baud);
        settings.WriteText("NEDAVNA", QStringLiteral("%1/DA").arg(entry), da);
    };
    put(1, "2", "9600", "3");
    put(2, "x", "9600", "3");
    put(3, "1", "0", "3");
    put(4, "1", "9600", "127");
    put(5, "2", "9600", "3");
    put(6, "257", "9600", "1");
    put(7, "1", "4800", "0");
    settings.WriteText("NEDAVNA", "7/POZNAMKA", "Sklep");
    RecentConnections recent(settings);
    recent.Load();
    EXPECT_EQ(recent.Texts(),
              (QStringList{"COM2 · 9600 Bd · adresa 3", "COM1 · 4800 Bd · adresa 0 · Sklep"}));
}

}  // namespace
