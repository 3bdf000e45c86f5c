#include "SerialChannel.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <utility>

#include "DeviceFacts.h"
#include "PortDrain.h"
#include "PortError.h"
#include "PortLock.h"

namespace {
// A pseudo-terminal has no wire and so no parity bit: Linux drops PARENB and the port object
// reports that as a failure. Everything else about the line applies as usual.
bool IsPseudoTerminal(const QString& path) {
    const QString device = QFileInfo(path).canonicalFilePath();
    return device.startsWith(QLatin1String("/dev/pts/"));
}
}  // namespace

SerialChannel::SerialChannel() = default;

SerialChannel::~SerialChannel() = default;

bool SerialChannel::IsOpen() const { return inProcess_ ? inProcessOpen_ : port_.isOpen(); }

QString SerialChannel::ShownName() const {
    return portPath_.isEmpty() ? DeviceNames::PortName(portIndex_) : portPath_;
}

void SerialChannel::FailOpen(const QString& text) {
    port_.close();
    portIndex_ = 0;
    portPath_.clear();
    throw PortError(text);
}

void SerialChannel::OpenPort(int index) {
    portPath_.clear();
    const QString name = DeviceNames::PortName(index);
    OpenDevice(inProcess_ ? name : devices_.Resolve(name), name);
}

void SerialChannel::OpenPath(const QString& path) {
    portPath_ = path;
    if (portIndex_ == 0) portIndex_ = 1;
    OpenDevice(path, path);
}

void SerialChannel::OpenDevice(const QString& device, const QString& name) {
    devicePath_ = device;
    if (inProcess_) {
        lineSettings_.BaudRate = portBaudRate_;
        inProcessOpen_ = true;
        return;
    }
    port_.close();
    // The device itself, whatever link leads to it: the lock that keeps a second program off a
    // device goes by the name opened, and /dev/serial/by-id/… and /dev/ttyUSB0 are one device.
    const QString real = QFileInfo(devicePath_).canonicalFilePath();
    port_.setPortName(real.isEmpty() ? devicePath_ : real);
    // The port object applies the settings it holds when it opens. Even parity, taken by the
    // last device, would make a pseudo-terminal (which has no parity) refuse to open: the line
    // settings are applied below, where a pseudo-terminal may do without parity.
    port_.setParity(QSerialPort::NoParity);
    // A lock left by a process that is gone is taken away; one a running process holds is that
    // process's, however old (the port object would take it after 30 s).
    // Our own lock (another channel of this program's) is the port object's to refuse, as ever.
    LockHolder holder = PortLock::TakeStale(port_.portName(), lockNote_);
    if (holder.pid == QCoreApplication::applicationPid()) holder = {};
    const bool heldByAnother = holder.running;
    if (heldByAnother || !port_.open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError error =
            heldByAnother ? QSerialPort::PermissionError : port_.error();
        DeviceFacts facts = DeviceFacts::Of(devicePath_);
        if (holder.running) facts.holder = holder.Described();
        const QString systemText =
            heldByAnother ? QStringLiteral("locked by %1").arg(holder.Described()) : port_.errorString();
        failureReason_ = systemText;
        // Qt words another program's lock as a permission error though the user may use the device.
        if (error == QSerialPort::PermissionError && facts.exists && facts.accessible && !facts.folder)
            failureReason_ = holder.running
                                 ? QStringLiteral("in use by %1").arg(holder.Described())
                                 : QStringLiteral("in use by another program (%1)").arg(systemText);
        port_.clearError();
        portIndex_ = 0;
        portPath_.clear();
        const QString reason =
            OpenFailureReason(error, systemText, device == name ? QString() : device, facts);
        throw PortError(tr("Sériový port %1 nelze otevřít: %2").arg(name, reason));
    }
    lost_ = false;
    otherDevice_ = false;
    identity_ = DeviceIdentity::Of(devicePath_);
    // The driver queue: the port object buffers no more than this before the driver holds back.
    port_.setReadBufferSize(kQueueSize);
    lineSettings_.BaudRate = portBaudRate_;
    lineSettings_.ByteSize = QSerialPort::Data8;
    lineSettings_.Parity = QSerialPort::EvenParity;
    lineSettings_.StopBits = QSerialPort::OneStop;
    ReinitPort();
    PurgeTransmit();
    PurgeReceive();
}

bool SerialChannel::ApplyLineSettings() {
    return port_.isOpen() && port_.setBaudRate(lineSettings_.BaudRate) &&
           port_.setDataBits(lineSettings_.ByteSize) &&
           (port_.setParity(lineSettings_.Parity) || IsPseudoTerminal(devicePath_)) &&
           port_.setStopBits(lineSettings_.StopBits);
}

void SerialChannel::ReinitPort() {
    const QString name = ShownName();
    if (inProcess_ && inProcessOpen_) return;
    const bool applied = ApplyLineSettings();
    if (!applied) {
        QString reason = tr("port není otevřen");
        if (port_.isOpen()) {
            failureReason_ = port_.errorString();
            reason = OpenFailureReason(port_.error(), failureReason_,
                                       devicePath_ == name ? QString() : devicePath_,
                                       DeviceFacts::Of(devicePath_));
        } else {
            failureReason_ = QStringLiteral("no port is open");
        }
        port_.clearError();
        FailOpen(tr("Nepodařila se reinicializace portu %1: %2").arg(name, reason));
    }
}

void SerialChannel::ChangeBaudRate(int rate) {
    portBaudRate_ = rate;
    lineSettings_.BaudRate = rate;
    ReinitPort();
}

bool SerialChannel::Reopen() {
    if (inProcess_) return inProcessOpen_ = true;
    port_.close();
    lost_ = false;
    // A name such as /dev/ttyUSB0 may lead to another adapter plugged in meanwhile: that one is
    // not this regulator's line, and is not opened unasked.
    const DeviceIdentity now = DeviceIdentity::Of(devicePath_);
    if (QFileInfo::exists(devicePath_) && !identity_.Admits(now)) {
        otherDevice_ = true;
        otherDeviceName_ = now.Describe();
        failureReason_ = QStringLiteral("the name leads to another device now");
        return false;
    }
    otherDevice_ = false;
    port_.setPortName(devicePath_);
    port_.setParity(QSerialPort::NoParity);  // as at opening: a pseudo-terminal takes no parity
    if (devicePath_.isEmpty() || !port_.open(QIODevice::ReadWrite)) {
        failureReason_ = devicePath_.isEmpty() ? QStringLiteral("no device") : port_.errorString();
        port_.clearError();
        return false;
    }
    port_.setReadBufferSize(kQueueSize);
    if (!ApplyLineSettings()) {
        failureReason_ = port_.errorString();
        port_.clearError();
        port_.close();
        return false;
    }
    PurgeTransmit();
    PurgeReceive();
    return true;
}

// A removed USB adapter, or a pseudo-terminal whose far end has gone, fails with a resource
// error; a device node that has gone fails whatever the error says.
void SerialChannel::NoteFailure(QSerialPort::SerialPortError error) {
    if (inProcess_) return;
    if (error == QSerialPort::ResourceError || !QFileInfo::exists(devicePath_)) lost_ = true;
}

bool SerialChannel::ClosePort() {
    lost_ = false;
    otherDevice_ = false;
    if (inProcess_) return std::exchange(inProcessOpen_, false);
    const bool wasOpen = port_.isOpen();
    port_.close();
    return wasOpen;
}

bool SerialChannel::PurgeReceive() {
    if (inProcess_) return inProcessOpen_;  // the line drops unread bytes with every write
    if (!port_.isOpen()) return false;
    const bool ok = port_.clear(QSerialPort::Input);
    port_.clearError();
    return ok;
}

bool SerialChannel::PurgeTransmit() {
    if (inProcess_) return inProcessOpen_;
    if (!port_.isOpen()) return false;
    const bool ok = port_.clear(QSerialPort::Output);
    port_.clearError();
    return ok;
}

int SerialChannel::ReadPort(std::uint8_t* buffer, int count, std::uint32_t& bytesRead) {
    bytesRead = 0;
    if (inProcess_) return inProcessOpen_ ? inProcess_->ReadPort(buffer, count, bytesRead) : 0;
    if (!port_.isOpen() || count < 0) return 0;
    QElapsedTimer clock;
    clock.start();
    const qint64 totalLimit = readTotalLimitMs_ > 0
                                  ? readTotalLimitMs_
                                  : kReadTotalConstantMs + qint64(kReadTotalMultiplierMs) * count;
    qint64 lastByteAt = -1;
    int got = 0;
    while (got < count) {
        const qint64 n = port_.read(reinterpret_cast<char*>(buffer) + got, count - got);
        if (n < 0) {
            // A line or driver error fails this read only; the next transaction starts clean.
            NoteFailure(port_.error());
            port_.clearError();
            bytesRead = static_cast<std::uint32_t>(got);
            return 0;
        }
        if (n > 0) {
            got += static_cast<int>(n);
            lastByteAt = clock.elapsed();
            continue;
        }
        const qint64 now = clock.elapsed();
        qint64 wait = totalLimit - now;
        if (lastByteAt >= 0) wait = std::min(wait, lastByteAt + kReadIntervalMs - now);
        if (wait <= 0) break;
        if (!port_.waitForReadyRead(static_cast<int>(wait))) {
            const auto error = port_.error();
            port_.clearError();
            if (error != QSerialPort::TimeoutError && error != QSerialPort::NoError) {
                NoteFailure(error);
                bytesRead = static_cast<std::uint32_t>(got);
                return 0;
            }
        }
    }
    bytesRead = static_cast<std::uint32_t>(got);
    return 1;
}

int SerialChannel::WritePort(const std::uint8_t* buffer, int count, std::uint32_t& bytesWritten) {
    bytesWritten = 0;
    if (inProcess_) return inProcessOpen_ ? inProcess_->WritePort(buffer, count, bytesWritten) : 0;
    PurgeReceive();
    if (!port_.isOpen() || count < 0) return 0;
    // The transmit side is not purged here: every write before this one has either left the
    // port or been dropped when it failed, so a purge could only catch a frame still on its way
    // to the peer (a pseudo-terminal hands it over a little later).
    if (port_.write(reinterpret_cast<const char*>(buffer), count) != count || !AwaitWritten(count) ||
        !DrainPort(port_.handle())) {
        NoteFailure(port_.error());
        // Nothing of a failed frame may stay queued: the event loop would retry it endlessly,
        // or send it late, in the middle of another exchange.
        PurgeTransmit();
        return 0;
    }
    bytesWritten = static_cast<std::uint32_t>(count);
    return 1;
}

bool SerialChannel::AwaitWritten(int count) {
    // Writes have no time-out of their own; the bound here is only a guard against a dead
    // driver: many times the wire time of the frame.
    const int wireMs = static_cast<int>(qint64(count) * 11 * 1000 / std::max(lineSettings_.BaudRate, 1));
    QElapsedTimer clock;
    clock.start();
    while (port_.bytesToWrite() > 0) {
        const qint64 left = 2000 + 4LL * wireMs - clock.elapsed();
        if (left <= 0 || !port_.waitForBytesWritten(static_cast<int>(left))) {
            if (port_.bytesToWrite() > 0) return false;
            port_.clearError();
        }
    }
    return true;
}
