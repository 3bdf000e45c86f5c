#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "JobResults.h"
#include "Link.h"
#include "PortReopener.h"
#include "RegulatorImage.h"
#include "SerialChannel.h"
#include "TrafficTap.h"
#include "WriteOrder.h"

// The link for the windows, on a thread of its own, so that the UI thread never waits on the
// line. It owns the serial channel and the Link and runs jobs one at a time, in the order
// asked. A job is asked with the object that waits for it (the asker) and what to do with its
// result; the result goes to that one only, on the asker's thread, and is dropped when the
// asker is gone. A sequence also calls its step at each transaction's end. Jobs and results
// pass between the threads only through the queues below, under their lock; the bus thread
// runs no event loop, the port's blocking calls serve it.
//
// When a read or write fails as it does for a removed device, the bus thread closes the port,
// reports portChanged() once, and tries to open the same device again every 2 s until it
// opens (portChanged() again), or until a port job asks for something else. It is a std::thread,
// so that a thread sanitizer sees its start and end, which happen inside Qt's libraries for a
// QThread.
class BusThread : public QObject {
    Q_OBJECT
public:
    explicit BusThread(QObject* parent = nullptr);
    // Drops the jobs not started and waits for the transaction under way.
    ~BusThread() override;
    // At the program's end, on the owner's thread: drops the jobs not started and stops a read
    // under way between two transactions; a write under way finishes the table under way, and
    // its result goes to its asker here and now, so that what it changed is recorded. The other
    // results on their way are delivered as cancelled. Every job asked after it does nothing.
    void Finish();

    // The channel to set up (device names, an in-process line) before Start(), never after.
    SerialChannel& Channel() { return channel_; }
    // Starts the thread; the first job starts it too.
    void Start();

    using Step = std::function<void()>;

    // Each returns the job's number, for Cancel(), progressed() and ended(). A job asked without
    // an asker runs all the same; its result goes nowhere.
    int ReadTables(const QList<int>& tables, QObject* asker, Reply<TablesRead> done,
                   Step step = {});  // every one of them, whatever fails
    // The groups of image for the tables, in order, each read back after it; the first failure
    // (no acknowledgement, a refusal, no read-back, a field held otherwise) ends the sequence.
    int WriteTables(const QList<int>& tables, const RegulatorImage& image, QObject* asker,
                    Reply<TablesWritten> done, Step step = {});
    // The order's tables so, its journal records made with the port written to; a cancel stops it
    // before a table.
    int WriteTables(const WriteOrder& order, QObject* asker, Reply<TablesWritten> done, Step step = {});
    // Table 16 of the station at address; the device address and the image stay as they were,
    // and no tablesRead() tells of it: it is no reading of the device.
    int ReadStation(int address, QObject* asker, Reply<StationRead> done);
    // The FDL status of address; the device address stays as it was.
    int Probe(int address, QObject* asker, Reply<ProbeAnswer> done);
    int ProbeDevice(QObject* asker, Reply<ProbeAnswer> done);  // of the device address
    // Probes of the quick search: waiting at most waitMs for the answer; the result's spentMs
    // says how long the probe took.
    int ProbeQuickly(int address, int waitMs, QObject* asker, Reply<ProbeAnswer> done);
    int ProbeDeviceQuickly(int waitMs, QObject* asker, Reply<ProbeAnswer> done);
    // The type text, then the version text, both always. Each takes 100 ms of silence, so the
    // texts read whole are kept for the device address: while its station answers a probe, they
    // are given again without being read, until the port changes or the station leaves a
    // transaction unanswered.
    int ReadIdent(QObject* asker, Reply<IdentRead> done, Step step = {});
    int StoreEeprom(QObject* asker, Reply<EepromStored> done);
    // Closes what is open, opens index at the baud rate set.
    int OpenPort(int index, QObject* asker = nullptr, Reply<PortSet> done = {});
    // Closes what is open and opens the device at path (a system port's stable name or a path
    // typed) at the baud rate set; the COM number stays beside it for the settings, 1 for none.
    int OpenPath(const QString& path, QObject* asker = nullptr, Reply<PortSet> done = {});
    int ChangeBaudRate(int rate, QObject* asker = nullptr, Reply<PortSet> done = {});
    int ClosePort(QObject* asker = nullptr, Reply<PortSet> done = {});
    int SetPortIndex(int index, QObject* asker = nullptr, Reply<PortSet> done = {});  // without opening
    int SetPortBaudRate(int rate, QObject* asker = nullptr,
                        Reply<PortSet> done = {});  // for the next opening
    int SetDestAddress(int address, QObject* asker = nullptr, Reply<JobEnd> done = {});
    int SetSourceAddress(int address, QObject* asker = nullptr, Reply<JobEnd> done = {});

    // Stops the job between two transactions, or before it starts: its steps stop, and its
    // result, whenever it comes, says cancelled.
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
    [[nodiscard]] bool OtherDevice() const { return otherDevice_; }
    [[nodiscard]] QString OtherDeviceName() const { return otherDeviceName_; }
    // The last port job's failure to open or set up the port, in Czech; empty after a success.
    [[nodiscard]] QString OpenError() const { return openError_; }
    // The station at the device address answered since the port was (re)opened, to anyone's
    // transaction; those it left unanswered since its last answer; its answers since the start.
    [[nodiscard]] bool Answered() const { return answered_; }
    [[nodiscard]] int Unanswered() const { return unanswered_; }
    [[nodiscard]] int Answers() const { return answers_; }

    static constexpr int kReopenIntervalMs = PortReopener::kIntervalMs;
    static constexpr int kMaxQueuedTraffic = 100000;

signals:
    // For whoever watches the bus as a whole (the link's state, tests): a transaction of job
    // ended, after its asker's step; job ended, after its asker took the result. The port's state
    // and the answers are taken before either.
    void progressed(int job);
    void ended(int job);
    // The device went away, or came back.
    void portChanged(const PortState& state);
    // Tables a read of anyone's read with success, and the image as it left them: for views
    // that follow what the regulator holds. Just before the asker takes the result.
    void tablesRead(const QList<int>& tables, const RegulatorImage& image);
    // The telegrams decoded since the last batch, in order, as the bus thread's tap saw them.
    void traffic(const QList<TrafficEntry>& lines);

private:
    // A step of work on the bus thread; cancelled() tells it to stop between transactions,
    // progress() reports a transaction's end.
    struct Context {
        std::function<bool()> cancelled;
        std::function<void()> progress;
    };
    enum class EventKind { Progress, Finished, Port };
    // What goes back to the owner's thread: the port's state and the link's settings a job left,
    // and the call of its asker's reply.
    struct Event {
        EventKind kind = EventKind::Progress;
        int job = 0;
        PortState port;
        int destAddress = -1;   // where a write sequence left the link
        QList<int> tablesRead;  // what a read read, with the image it left
        RegulatorImage image{};
        std::function<void(bool cancelled)> deliver;
    };
    using Task = std::function<Event(Context&)>;
    // Who waits for a job, on the owner's thread.
    struct Asker {
        QPointer<QObject> object;  // null when none was given, or once it is gone
        Step step;
    };

    template <class Result>
    int Submit(QObject* asker, Reply<Result> done, Step step, std::function<void(Context&, Result&)> work,
               bool portJob = false);
    int PortJob(QObject* asker, Reply<PortSet> done, std::function<void()> work);
    void Run(QThread* owner);  // the bus thread
    void RunJob(int job, const Task& task);
    // A lost device closes the port, once; while it is gone it is tried again when due. Reported
    // when either happens.
    void CheckDevice();
    void PostPortState();
    void Post(Event event);
    [[nodiscard]] PortState CurrentPortState() const;  // the bus thread
    void TakePortState(const PortState& port);

    Q_INVOKABLE void Deliver();                    // on the owner's thread, one event per call
    void QueueTraffic(const TrafficEntry& entry);  // the bus thread
    // A transaction settled: the device's answers counted (the bus thread).
    void NoteOutcome(const TrafficEntry& entry);
    void ForgetAnswers();               // the port (re)opened or closed (the bus thread)
    Q_INVOKABLE void DeliverTraffic();  // on the owner's thread, all that waits

    // Used on the bus thread only, once started.
    SerialChannel channel_;
    RegulatorImage image_{};
    TrafficTap tap_;  // the link's observer
    Link link_;
    std::thread thread_;

    std::mutex mutex_;
    std::condition_variable wake_;  // a job asked, the end asked, the port handed over
    std::deque<std::pair<int, Task>> jobs_;
    std::deque<Event> events_;
    QList<TrafficEntry> traffic_;  // bounded: a stalled owner loses the oldest lines
    bool trafficPosted_ = false;
    std::set<int> cancelled_;
    bool stopping_ = false;
    bool finishing_ = false;
    bool running_ = false;           // a job is under way
    std::condition_variable idle_;   // the job under way ended
    QThread* busQThread_ = nullptr;  // Qt's name for the bus thread, for the port
    bool portMoved_ = false;

    // The bus thread's own.
    PortReopener reopener_{&channel_};
    bool awayFromDevice_ = false;  // a job asks another station than the device
    bool busAnswered_ = false;
    int busUnanswered_ = 0;
    int busAnswers_ = 0;
    QString busOpenError_;
    // The device's texts as last read whole, and the address they came from.
    struct KnownTexts {
        int address = 0;
        std::array<std::uint8_t, Link::kTextSize> type{};
        std::array<std::uint8_t, Link::kTextSize> version{};
    };
    std::optional<KnownTexts> knownTexts_;

    // Owner's thread only.
    std::map<int, Asker> askers_;  // jobs asked and not ended
    std::set<int> writes_;         // the write sequences among them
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
    bool otherDevice_ = false;
    QString otherDeviceName_;
    QString openError_;
    bool answered_ = false;
    int unanswered_ = 0;
    int answers_ = 0;
    QString portPath_;
};
