#pragma once

#include <QString>

// What the port dialog sets on the link: the port (by number, or by path beside its number),
// the baud rate and both bus addresses. Storno puts back the choice the dialog was opened with.
struct PortChoice {
    int portIndex = 0;  // 0: "žádný port"
    QString portPath;   // empty while a COM port or no port is chosen
    int baudRate = 0;
    int deviceAddress = 0;
    int computerAddress = 0;

    friend bool operator==(const PortChoice&, const PortChoice&) = default;
    [[nodiscard]] bool SamePort(const PortChoice& other) const {
        return portIndex == other.portIndex && portPath == other.portPath;
    }
};
