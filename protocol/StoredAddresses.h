#pragma once

class SettingsStore;

// The bus addresses kept in the settings' "ADRESA" section. A stored value out of range reads as
// the default 0, like a value that is no number, so it never reaches the line as a wrapped byte.
int StoredDeviceAddress(const SettingsStore& settings);    // "DA", 0 to 127 (127 broadcasts)
int StoredComputerAddress(const SettingsStore& settings);  // "SA", 0 to 126
