#pragma once

#include <QMap>
#include <QString>

// Turns the port names the program shows ("COM1" …) into device paths. On Windows a name is its
// own device; elsewhere a name listed in the settings' "ZARIZENI" section maps to the path given
// there, and any other COMn to /dev/ttyS(n-1). A fixed path (the simulator, or a path given on
// the command line) stands for every name.
class DeviceNames {
public:
    // The numbers a name COMn may carry: 1 to 256, Windows' classic limit, on every system, so
    // that a name means the same to the program, the tool and their settings everywhere.
    static constexpr int kFirstPort = 1;
    static constexpr int kLastPort = 256;

    static QString PortName(int index);  // "COM%i"
    // n of a name "COMn" with n from 1 to 256; 0 for any other name.
    static int PortNumber(const QString& name);

    [[nodiscard]] QString Resolve(const QString& portName) const;

    void SetOverrides(const QMap<QString, QString>& overrides) { overrides_ = overrides; }
    void SetFixedPath(const QString& path) { fixedPath_ = path; }

private:
    QMap<QString, QString> overrides_;
    QString fixedPath_;
};
