#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "JobResults.h"
#include "LinkState.h"
#include "RegulatorImage.h"
#include "TrafficEntry.h"

class DeviceNames;
class SerialChannel;
struct WriteOrder;

// The link for the windows, on a thread of its own, so that the UI thread never waits on the
// line. It owns the serial channel and the Link and runs jobs one at a time, in the order
// asked. A job is asked with the object that waits for it (the asker) and what to do with its
// result; the result goes to that one only, on the asker's thread, and is dropped when the
// asker is gone. A sequence also calls its step at each transaction's end. Jobs and results
// pass between the threads only through queues under their lock; the bus thread runs no event
// loop, the port's blocking calls serve it. What it holds is its own (BusThread.cpp).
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
    // Drops the jobs not started and waits for the one under way: a read stops between two
    // transactions, a write runs to its end. No result is delivered any more.
    ~BusThread() override;
    // At the program's end, on the owner's thread: drops the jobs not started and stops a read
    // under way between two transactions; a write under way finishes the table under way, and
    // its result goes to its asker here and now, so that what it changed is recorded. The other
    // results on their way are delivered as cancelled. Every job asked after it does nothing.
    void Finish();

    // The channel to set up (device names, an in-process line) before Start(), never after.
    SerialChannel& Channel();
    // The names the channel resolves a COM number by, as set up through Channel().
    [[nodiscard]] const DeviceNames& Devices() const;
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
    // result, whenever it comes, says cancelled. False for a write once started: it runs to its
    // end all the same, and its steps and its result come as they would have.
    bool Cancel(int job);

    // The link as last heard from the bus thread, with the settings asked by the jobs not yet
    // ended laid over it in the order asked: what the channel and the link will hold when they
    // have run. Heard with every job's progress and end and every report of the port.
    [[nodiscard]] const LinkState& State() const;

    static constexpr int kReopenIntervalMs = 2000;
    static constexpr int kMaxQueuedTraffic = 100000;

signals:
    // For whoever watches the bus as a whole (the link's state, tests): a transaction of job
    // ended, after its asker's step; job ended, after its asker took the result. State() has
    // heard the link before either.
    void progressed(int job);
    void ended(int job);
    // The device went away, or came back; state is State() as it now stands.
    void portChanged(const LinkState& state);
    // Tables a read of anyone's read with success, and the image as it left them: for views
    // that follow what the regulator holds. Just before the asker takes the result.
    void tablesRead(const QList<int>& tables, const RegulatorImage& image);
    // The telegrams decoded since the last batch, in order, as the bus thread's tap saw them.
    void traffic(const QList<TrafficEntry>& lines);

private:
    struct Impl;

    Q_INVOKABLE void Deliver();         // on the owner's thread, one event per call
    Q_INVOKABLE void DeliverTraffic();  // on the owner's thread, all that waits

    std::unique_ptr<Impl> d_;
};
