#pragma once

#include <QCoreApplication>
#include <QSerialPort>
#include <QString>

#include "DeviceIdentity.h"
#include "DeviceNames.h"
#include "Line.h"

// The one serial port of the program: 8 data bits, even parity, one stop bit, 256-byte queues.
// A read of n bytes returns when the n-th byte arrives, when more than 100 ms pass between two
// bytes, or after 500 + 2·n ms at the latest. A write returns when the frame has left the port;
// a failed one leaves nothing queued. Open and re-initialise failures throw PortError with the
// text in the program's language and the system's reason, and leave no port chosen (PortIndex 0,
// no path).
class SerialChannel : public Line {
    Q_DECLARE_TR_FUNCTIONS(SerialChannel)

public:
    static constexpr int kQueueSize = 256;
    static constexpr int kReadIntervalMs = 100;
    static constexpr int kReadTotalMultiplierMs = 2;
    static constexpr int kReadTotalConstantMs = 500;

    // The line settings kept between opens, so that a baud change can apply them again.
    struct LineSettings {
        qint32 BaudRate = 9600;
        QSerialPort::DataBits ByteSize = QSerialPort::Data8;
        QSerialPort::Parity Parity = QSerialPort::EvenParity;
        QSerialPort::StopBits StopBits = QSerialPort::OneStop;
    };

    SerialChannel();
    ~SerialChannel() override;

    DeviceNames& Devices() { return devices_; }
    // Hands the port to the thread that will use it; only while it is closed.
    void MoveToThread(QThread* thread) { port_.moveToThread(thread); }
    // Every port leads to this line instead of a device: the simulated regulator where the system
    // has no pseudo-terminals. Opening and closing then only mark the port open or closed.
    void SetInProcessLine(Line* line) { inProcess_ = line; }

    [[nodiscard]] int PortIndex() const { return portIndex_; }
    // Choosing no port (0) drops a path chosen too.
    void SetPortIndex(int index) {
        portIndex_ = index;
        if (index == 0) portPath_.clear();
    }
    // The device path chosen instead of a COM number; empty when a COM port or none is chosen.
    [[nodiscard]] QString PortPath() const { return portPath_; }
    [[nodiscard]] int PortBaudRate() const { return portBaudRate_; }
    void SetPortBaudRate(int rate) { portBaudRate_ = rate; }
    [[nodiscard]] bool IsOpen() const;
    [[nodiscard]] QString DevicePath() const { return devicePath_; }
    // The system's reason for the last failure to open or re-initialise.
    [[nodiscard]] QString FailureReason() const { return failureReason_; }
    // What the last opening did about a lock left by a process that no longer runs (in English),
    // empty when nothing.
    [[nodiscard]] QString LockNote() const { return lockNote_; }

    void OpenPort(int index);  // chooses COMn: a path chosen before is dropped
    // Opens a device by its path and shows it under that path. PortIndex keeps the COM number
    // stored beside it, 1 when none was chosen.
    void OpenPath(const QString& path);
    void ReinitPort();
    bool ClosePort();
    // A read or write failed as it does when the device has been removed (or its path is gone).
    // Cleared when a port is opened or closed.
    [[nodiscard]] bool DeviceLost() const { return lost_; }
    // Opens the device last opened again, with the same line settings; false, with the reason
    // kept, when it cannot be opened yet, or when its name now leads to another device than the
    // one opened (OtherDevice() then says which).
    bool Reopen();
    // The last Reopen() found another device than the one opened where the name leads; how it
    // is told (DeviceIdentity::Describe(), empty when nothing is known of it).
    [[nodiscard]] bool OtherDevice() const { return otherDevice_; }
    [[nodiscard]] QString OtherDeviceName() const { return otherDeviceName_; }
    // Applies a new baud rate to the open port without reopening it.
    void ChangeBaudRate(int rate);

    // Bounds every read at ms in all instead of 500 + 2·n ms; 0 gives the usual bound back.
    void SetReadTotalLimit(int ms) { readTotalLimitMs_ = ms; }

    bool PurgeReceive();
    bool PurgeTransmit();
    int ReadPort(std::uint8_t* buffer, int count, std::uint32_t& bytesRead) override;
    int WritePort(const std::uint8_t* buffer, int count, std::uint32_t& bytesWritten) override;

private:
    // Opens device and configures it; name is what failure texts call it.
    void OpenDevice(const QString& device, const QString& name);
    [[nodiscard]] QString ShownName() const;
    [[noreturn]] void FailOpen(const QString& text);
    bool ApplyLineSettings();
    void NoteFailure(QSerialPort::SerialPortError error);
    // Until the port object has handed all count bytes to the system, within a guard time.
    bool AwaitWritten(int count);

    QSerialPort port_;
    Line* inProcess_ = nullptr;
    bool inProcessOpen_ = false;
    DeviceNames devices_;
    LineSettings lineSettings_;
    QString devicePath_;
    QString failureReason_;
    QString lockNote_;
    QString portPath_;
    int portIndex_ = 1;
    int portBaudRate_ = 9600;
    bool lost_ = false;
    int readTotalLimitMs_ = 0;
    DeviceIdentity identity_;  // of the device opened
    bool otherDevice_ = false;
    QString otherDeviceName_;
};
