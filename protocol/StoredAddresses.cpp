/*
 * Reads both bus addresses through one range check that replaces rather than clamps: 128 stored
 * under DA gives 0, not 127, and 127 under SA gives 0 too.
 */
#include "StoredAddresses.h"

#include "Link.h"
#include "SettingsStore.h"

namespace {
int StoredAddress(const SettingsStore& settings, const QString& key, int highest) {
    const int value = settings.ReadInteger(QStringLiteral("ADRESA"), key, 0);
    return value >= 0 && value <= highest ? value : 0;
}
}  // namespace

int StoredDeviceAddress(const SettingsStore& settings) {
    return StoredAddress(settings, QStringLiteral("DA"), 127);
}

int StoredComputerAddress(const SettingsStore& settings) {
    return StoredAddress(settings, QStringLiteral("SA"), Link::kHighestStation);
}
