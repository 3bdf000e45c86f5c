#pragma once

#include <QByteArray>
#include <QString>
#include <thread>

// The far end of a pseudo-terminal: the code under test opens path() as its serial device and
// this peer reads and writes the master side, optionally byte by byte with pauses.
class PtyPeer {
public:
    PtyPeer();
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    QString path() const { return path_; }
    int baudRate() const;  // what the device side has set

    void write(const QByteArray& bytes);
    // Until count bytes written here wait unread at the device side; false after timeoutMs.
    bool awaitQueued(int count, int timeoutMs = 5000) const;
    // Writes the bytes one at a time from a thread, waiting gapMs before each (after startMs).
    void feed(const QByteArray& bytes, int gapMs, int startMs = 0);
    void waitFed();
    // Everything that arrives within waitMs.
    QByteArray read(int waitMs);
    // Closes the far end, as when the device is unplugged: the code under test's reads and
    // writes fail from now on.
    void hangUp();

private:
    int master_ = -1;
    int slave_ = -1;
    QString path_;
    std::thread feeder_;
};
