#pragma once

#include <cstdint>

class QLineEdit;
class Dialogs;

// The configuration window's number-entry validators. Each parses an edit box into an image
// field; text that is no number is reported ("CHYBA"), stores 0, resets the box to "0" and
// takes the focus when the box can have it. They return 0 on success and -1 on failure.
class NumberEntry {
public:
    explicit NumberEntry(Dialogs& dialogs) : dialogs_(dialogs) {}

    // A decimal number with the locale's decimal separator (a comma under Czech settings),
    // an exponent allowed, no digit groups; beyond the range of a float it is no number, too
    // small for one it is 0.
    int ReadFloatEdit(float& target, QLineEdit* edit);
    // A whole number in the signed 32-bit range, cut to its low 8 or 16 bits without a range check.
    int ReadByteEdit(std::uint8_t& target, QLineEdit* edit);
    int ReadShortEdit(std::int16_t& target, QLineEdit* edit);

private:
    int Reject(QLineEdit* edit, const char* text);

    Dialogs& dialogs_;
};
