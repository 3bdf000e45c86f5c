#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QThread>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "Link.h"
#include "PortReopener.h"
#include "RegulatorImage.h"
#include "SerialChannel.h"
#include "SilentDialogs.h"
#include "TrafficTap.h"
#include "WriteVerify.h"

// What a job of the bus thread gives back: copies, never references into the bus thread.
struct BusResult {
    int job = 0;
    bool cancelled = false;       // stopped before its end; whoever asked shows nothing more
    bool ok = false;              // every transaction of the job succeeded
    QList<int> tablesRead;        // tables read with success: their groups in image are fresh
    int failedTable = -1;         // the write a write sequence stopped at
    QList<VerifiedWrite> writes;  // each table a write sequence sent, in order, read back
    int destAddress = -1;         // after a write sequence: where the link now asks
    std::uint8_t ackStatus = 0;   // FC of the last acknowledgement; 2 when a write was refused
    RegulatorImage image{};       // the bus side's image at the job's end
    bool typeRead = false;
    bool versionRead = false;
    std::array<std::uint8_t, Link::kTextSize> typeText{};
    std::array<std::uint8_t, Link::kTextSize> versionText{};
    QString portError;  // the Czech text when opening or re-initialising the port failed
    int portIndex = 0;  // the channel as the job left it
    int baudRate = 0;
    QString devicePath;
    bool portOpen = false;
    bool portLost = false;  // the device went away; the bus thread is trying to open it again
    int reconnects = 0;     // times it came back
    int spentMs = 0;        // a quick probe's whole time
};

// The link for the windows, on a thread of its own, so that the UI thread never waits on the
// line. It owns the serial channel and the Link and runs jobs one at a time, in the order
// asked; a sequence reports progressed() as each of its transactions ends, every job ends with
// finished(). Both are emitted on the thread that owns this object. Jobs and results pass
// between the threads only through the queues below, under their lock; the bus thread runs no
// event loop, the port's blocking calls serve it.
//
// When a read or write fails as it does for a removed device, the bus thread closes the port,
// reports portChanged() once, and tries to open the same device again every 2 s until it
// opens (portChanged() again), or until a port job asks for something else. It is a std::thread, so that a
// thread sanitizer sees its start and end, which happen inside Qt's libraries for a QThread.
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
    // The groups of image for the tables, in order, each read back after it; the first failure
    // (no acknowledgement, a refusal, no read-back, a field held otherwise) ends the sequence.
    int WriteTables(const QList<int>& tables, const RegulatorImage& image);
    int Probe(int address);  // the FDL status of address; the device address stays as it was
    int ProbeDevice();       // the FDL status of the device address
    // Probes of the quick search: waiting at most waitMs for the answer; the result's spentMs
    // says how long the probe took.
    int ProbeQuickly(int address, int waitMs);
    int ProbeDeviceQuickly(int waitMs);
    int ReadIdent();  // the type text, then the version text, both always
    int StoreEeprom();
    int OpenPort(int index);  // closes what is open, opens index at the baud rate set
    // Closes what is open and opens the device at path (a system port's stable name or a path
    // typed) at the baud rate set; the COM number stays beside it for the settings, 1 for none.
    int OpenPath(const QString& path);
    int ChangeBaudRate(int rate);
    int ClosePort();
    int SetPortIndex(int index);    // chooses without opening
    int SetPortBaudRate(int rate);  // for the next opening
    int SetDestAddress(int address);
    int SetSourceAddress(int address);

    // Stops the job between two transactions, or before it starts; its result says cancelled.
    void Cancel(int job);

    // The link's settings as last asked, corrected by the port jobs' results: what the
    // channel will hold when the jobs asked so far have run.
    [[nodiscard]] int PortIndex() const { return portIndex_; }
    // The device path chosen, as last asked and corrected like PortIndex(): empty while a COM
    // port or no port is chosen (PortIndex() 0 means no port, so no path either).
    [[nodiscard]] QString PortPath() const { return portIndex_ == 0 ? QString() : portPath_; }
    [[nodiscard]] int PortBaudRate() const { return baudRate_; }
    [[nodiscard]] int DestAddress() const { return destAddress_; }
    [[nodiscard]] int SourceAddress() const { return sourceAddress_; }
    // As the last result or port report left them.
    [[nodiscard]] QString DevicePath() const { return devicePath_; }
    [[nodiscard]] bool PortOpen() const { return portOpen_; }
    [[nodiscard]] bool PortLost() const { return portLost_; }
    [[nodiscard]] int Reconnects() const { return reconnects_; }

    static constexpr int kReopenIntervalMs = PortReopener::kIntervalMs;
    static constexpr int kMaxQueuedTraffic = 100000;

signals:
    void progressed(int job);
    void finished(const BusResult& result);
    // The device went away, or came back: result carries only the port's state (job 0).
    void portChanged(const BusResult& state);
    // The telegrams decoded since the last batch, in order, as the bus thread's tap saw them.
    void traffic(const QList<TrafficEntry>& lines);

private:
    // A step of work on the bus thread; cancelled() tells it to stop between transactions,
    // progress() reports a transaction's end.
    struct Context {
        std::function<bool()> cancelled;
        std::function<void()> progress;
    };
    using Work = std::function<void(Context&, BusResult&)>;
    enum class EventKind { Progress, Finished, Port };
    struct Event {
        BusResult result;
        EventKind kind = EventKind::Progress;
    };

    int Submit(Work work, bool portJob = false);
    int PortJob(Work work);
    void Run(QThread* owner);  // the bus thread
    void RunJob(int job, const Work& work);
    // A lost device closes the port, once; while it is gone it is tried again when due. Reported
    // when either happens.
    void CheckDevice();
    void PostPortState();
    void Post(Event event);
    void FillPortState(BusResult& r) const;
    void TakePortState(const BusResult& r);

    Q_INVOKABLE void Deliver();                    // on the owner's thread, one event per call
    void QueueTraffic(const TrafficEntry& entry);  // the bus thread
    Q_INVOKABLE void DeliverTraffic();             // on the owner's thread, all that waits

    // Used on the bus thread only, once started.
    SerialChannel channel_;
    RegulatorImage image_{};
    SilentDialogs silent_;  // the windows never ask for a table the codec cannot name
    TrafficTap tap_;        // between the link and the channel
    Link link_;
    std::thread thread_;

    std::mutex mutex_;
    std::condition_variable wake_;  // a job asked, the end asked, the port handed over
    std::deque<std::pair<int, Work>> jobs_;
    std::deque<Event> events_;
    QList<TrafficEntry> traffic_;  // bounded: a stalled owner loses the oldest lines
    bool trafficPosted_ = false;
    std::set<int> cancelled_;
    bool stopping_ = false;
    QThread* busQThread_ = nullptr;  // Qt's name for the bus thread, for the port
    bool portMoved_ = false;

    // The bus thread's own.
    PortReopener reopener_{&channel_};

    // Owner's thread only.
    int lastJob_ = 0;
    int lastPortJob_ = 0;
    bool started_ = false;
    int portIndex_ = 1;
    int baudRate_ = 9600;
    int destAddress_ = 0;
    int sourceAddress_ = 0;
    QString devicePath_;
    bool portOpen_ = false;
    bool portLost_ = false;
    int reconnects_ = 0;
    QString portPath_;
};
