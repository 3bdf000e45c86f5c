#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QThread>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "Link.h"
#include "RegulatorImage.h"
#include "SerialChannel.h"
#include "SilentDialogs.h"

// What a job of the bus thread gives back: copies, never references into the bus thread.
struct BusResult {
    int job = 0;
    bool cancelled = false;      // stopped before its end; whoever asked shows nothing more
    bool ok = false;             // every transaction of the job succeeded
    QList<int> tablesRead;       // tables read with success: their groups in image are fresh
    int failedTable = -1;        // the write a write sequence stopped at
    std::uint8_t ackStatus = 0;  // FC of the last acknowledgement; 2 when a write was refused
    RegulatorImage image{};      // the bus side's image at the job's end
    bool typeRead = false;
    bool versionRead = false;
    std::array<std::uint8_t, Link::kTextSize> typeText{};
    std::array<std::uint8_t, Link::kTextSize> versionText{};
    QString portError;  // the Czech text when opening or re-initialising the port failed
    int portIndex = 0;  // the channel as the job left it
    int baudRate = 0;
};

// The link for the windows, on a thread of its own, so that the UI thread never waits on the
// line. It owns the serial channel and the Link and runs jobs one at a time, in the order
// asked; a sequence reports progressed() as each of its transactions ends, every job ends with
// finished(). Both are emitted on the thread that owns this object. Jobs and results pass
// between the threads only through the queues below, under their lock; the bus thread runs no
// event loop, the port's blocking calls serve it. It is a std::thread, so that a thread
// sanitizer sees its start and end, which happen inside Qt's libraries for a QThread.
class BusThread : public QObject {
    Q_OBJECT
public:
    explicit BusThread(QObject* parent = nullptr);
    // Drops the jobs not started and waits for the transaction under way.
    ~BusThread() override;

    // The channel to set up (device names, an in-process line) before Start(), never after.
    SerialChannel& Channel() { return channel_; }
    // Starts the thread; the first job starts it too.
    void Start();

    // Each returns the job's number, as finished() and progressed() carry it.
    int ReadTables(const QList<int>& tables);  // every one of them, whatever fails
    // The groups of image for the tables, in order; the first failure ends the sequence.
    int WriteTables(const QList<int>& tables, const RegulatorImage& image);
    int Probe(int address);  // the FDL status of address; the device address stays as it was
    int ProbeDevice();       // the FDL status of the device address
    int ReadIdent();         // the type text, then the version text, both always
    int StoreEeprom();
    int OpenPort(int index);  // closes what is open, opens index at the baud rate set
    int ChangeBaudRate(int rate);
    int ClosePort();
    int SetPortIndex(int index);  // chooses without opening
    int SetPortBaudRate(int rate);  // for the next opening
    int SetDestAddress(int address);
    int SetSourceAddress(int address);

    // Stops the job between two transactions, or before it starts; its result says cancelled.
    void Cancel(int job);

    // The link's settings as last asked, corrected by the port jobs' results: what the
    // channel will hold when the jobs asked so far have run.
    int PortIndex() const { return portIndex_; }
    int PortBaudRate() const { return baudRate_; }
    int DestAddress() const { return destAddress_; }
    int SourceAddress() const { return sourceAddress_; }

signals:
    void progressed(int job);
    void finished(const BusResult& result);

private:
    // A step of work on the bus thread; cancelled() tells it to stop between transactions,
    // progress() reports a transaction's end.
    struct Context {
        std::function<bool()> cancelled;
        std::function<void()> progress;
    };
    using Work = std::function<void(Context&, BusResult&)>;
    struct Event {
        BusResult result;
        bool finished = false;
    };

    int Submit(Work work, bool portJob = false);
    int PortJob(Work work);
    void Run(QThread* owner);  // the bus thread
    void RunJob(int job, const Work& work);
    void Post(Event event);
    void FillPortState(BusResult& r) const;

    Q_INVOKABLE void Deliver();  // on the owner's thread, one event per call

    // Used on the bus thread only, once started.
    SerialChannel channel_;
    RegulatorImage image_{};
    SilentDialogs silent_;  // the windows never ask for a table the codec cannot name
    Link link_;
    std::thread thread_;

    std::mutex mutex_;
    std::condition_variable wake_;  // a job asked, the end asked, the port handed over
    std::deque<std::pair<int, Work>> jobs_;
    std::deque<Event> events_;
    std::set<int> cancelled_;
    bool stopping_ = false;
    QThread* busQThread_ = nullptr;  // Qt's name for the bus thread, for the port
    bool portMoved_ = false;

    // Owner's thread only.
    int lastJob_ = 0;
    int lastPortJob_ = 0;
    bool started_ = false;
    int portIndex_ = 1;
    int baudRate_ = 9600;
    int destAddress_ = 0;
    int sourceAddress_ = 0;

public:
    // Closes what is open and opens the device at path (a system port's stable name or a path
    // typed) at the baud rate set; the COM number stays beside it for the settings, 1 for none.
    int OpenPath(const QString& path);
    // The device path chosen, as last asked and corrected like PortIndex(): empty while a COM
    // port or no port is chosen (PortIndex() 0 means no port, so no path either).
    QString PortPath() const { return portIndex_ == 0 ? QString() : portPath_; }

private:
    QString portPath_;  // owner's thread only
};
