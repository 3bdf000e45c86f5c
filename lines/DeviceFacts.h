#pragma once

#include <QSerialPort>
#include <QString>

// What the file system says about a device that would not open, for telling the user why.
struct DeviceFacts {
    bool exists = true;
    bool folder = false;
    bool accessible = true;  // the user may read and write it
    QString group;           // the group that owns it, where the system has groups
    QString holder;          // the running process that holds its lock ("process 1234 (minicom)")

    // The facts about path now; on Windows a port name tells nothing, and all stay as above.
    static DeviceFacts Of(const QString& path);
};

// The reason, in the program's language (Czech where no translator is installed), why path did not open or
// could not be configured: error is the port object's error kind, systemText its own words, used when nothing
// more telling is known. An empty path leaves the device unnamed, for a text that names it already.
QString OpenFailureReason(QSerialPort::SerialPortError error, const QString& systemText, const QString& path,
                          const DeviceFacts& facts);
