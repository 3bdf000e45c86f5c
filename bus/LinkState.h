#pragma once

#include <QString>

// The serial link as the bus thread holds it: the port chosen and its device, the addresses the
// link asks with, and what the device's station has answered. It comes with every result and
// with every report of the device going away or coming back; the owner's copy
// (BusThread::State()) also holds the settings of the jobs asked and not yet ended.
struct LinkState {
    int index = 1;  // the COM number chosen; 0 for none
    // The device path chosen instead of a COM number: empty while a COM port or none is chosen.
    QString path;
    int baudRate = 9600;
    int destAddress = 0;    // the station the link asks
    int sourceAddress = 0;  // the link's own address
    QString devicePath;     // the device opened, or the one last tried
    bool open = false;
    bool lost = false;   // the device went away; the bus thread is trying to open it again
    int reconnects = 0;  // times it came back
    // While lost: the name now leads to another device than the one opened, which is not
    // opened; how the system tells that one ("S/N A1B2C3", a stable name; empty when unknown).
    bool otherDevice = false;
    QString otherDeviceName;
    // The Czech text of the last port job's failure to open or set up the port; empty after one
    // that succeeded.
    QString openError;
    // Answers of the station at the device address, whoever asked: whether one came since the
    // port was (re)opened, the transactions without one since the last answer (or the opening),
    // and the answers since the start, so that each new one can be seen.
    bool answered = false;
    int unanswered = 0;
    int answers = 0;
};
