#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "SettingsStore.h"
#include "StoredAddresses.h"

namespace {

struct AddressCase {
    const char* name;
    const char* da;  // nullptr: not stored
    const char* sa;
    int expectedDa;
    int expectedSa;
    friend void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }
};

class StoredAddresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(StoredAddresses, readWithinTheirRangeOrAsTheDefault) {
    const AddressCase& c = GetParam();
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath("Velkast.ini"));
    if (c.da) settings.WriteInteger("ADRESA", "DA", QString::fromLatin1(c.da).toInt());
    if (c.sa) settings.WriteInteger("ADRESA", "SA", QString::fromLatin1(c.sa).toInt());
    EXPECT_EQ(StoredDeviceAddress(settings), c.expectedDa);
    EXPECT_EQ(StoredComputerAddress(settings), c.expectedSa);
}

INSTANTIATE_TEST_SUITE_P(Link, StoredAddresses,
                         ::testing::Values(AddressCase{"missing", nullptr, nullptr, 0, 0},
                                           AddressCase{"inRange", "5", "3", 5, 3},
                                           AddressCase{"highest", "127", "126", 127, 126},
                                           AddressCase{"broadcastIsNoPcAddress", "127", "127", 127, 0},
                                           AddressCase{"negative", "-1", "-5", 0, 0},
                                           AddressCase{"wouldWrapToAnotherStation", "261", "259", 0, 0},
                                           AddressCase{"farOut", "999", "100000", 0, 0}),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
