/*
 * Runs link and port work one job at a time on a thread of its own and hands the outcome back to
 * the owner's thread. A public call wraps its work in a lambda and Submit() queues it; Run() takes
 * it, RunJob() fills a BusResult, and Post() queues that for Deliver(), which updates the owner's
 * fields and emits the signal. Telegrams take a queue of their own. What both threads share is
 * used under mutex_; the owner's fields have no lock, so jobs are to be asked from the owner's
 * thread.
 */
#include "BusThread.h"

#include <QEventLoop>
#include <utility>

#include "PortError.h"
#include "QuickProbe.h"

BusThread::BusThread(QObject* parent)
    : QObject(parent),
      tap_(channel_, [this](const TrafficEntry& entry) { QueueTraffic(entry); }),
      link_(tap_, image_, silent_) {
    qRegisterMetaType<BusResult>("BusResult");
    qRegisterMetaType<QList<TrafficEntry>>("QList<TrafficEntry>");
}

BusThread::~BusThread() {
    if (!started_) return;
    {
        const std::lock_guard lock(mutex_);
        for (const auto& job : jobs_) cancelled_.insert(job.first);
        jobs_.clear();
        cancelled_.insert(lastJob_);
        // Makes cancelled() true for the job under way, so a sequence ends at its next check
        // instead of running through.
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

// The settings are copied before the thread exists, because afterwards channel_ and link_ are the
// bus thread's alone. Then two waits interlock: this one until Run() has published busQThread_,
// Run()'s until portMoved_ is set, so no job touches the port before it has moved.
void BusThread::Start() {
    if (started_) return;
    started_ = true;
    portIndex_ = channel_.PortIndex();
    baudRate_ = channel_.PortBaudRate();
    destAddress_ = link_.GetDestAddress();
    sourceAddress_ = link_.GetSourceAddress();
    thread_ = std::thread([this, owner = QThread::currentThread()] { Run(owner); });
    // Qt moves an object only from the thread it is in: the port goes over from here, once the
    // bus thread is known to Qt.
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return busQThread_ != nullptr; });
    channel_.MoveToThread(busQThread_);
    portMoved_ = true;
    wake_.notify_all();
}

int BusThread::Submit(Work work, bool portJob) {
    Start();
    const int job = ++lastJob_;
    if (portJob) lastPortJob_ = job;
    {
        const std::lock_guard lock(mutex_);
        jobs_.emplace_back(job, std::move(work));
    }
    wake_.notify_one();
    return job;
}

// Only marks the number. A waiting job keeps its place in the queue; RunJob() then skips its work
// and still sends finished().
void BusThread::Cancel(int job) {
    const std::lock_guard lock(mutex_);
    cancelled_.insert(job);
}

void BusThread::Run(QThread* owner) {
    // The port's notifiers need an event dispatcher on the thread, though no loop runs here.
    const QEventLoop dispatcher;
    {
        std::unique_lock lock(mutex_);
        busQThread_ = QThread::currentThread();
        busQThread_->setObjectName(QStringLiteral("bus"));
        wake_.notify_all();
        wake_.wait(lock, [this] { return portMoved_; });
    }
    for (;;) {
        // Checked before each wait, so a device lost during a job is noticed right after it, and a
        // timed wake-up leads to the next try.
        CheckDevice();
        std::pair<int, Work> next;
        {
            std::unique_lock lock(mutex_);
            const auto ready = [this] { return stopping_ || !jobs_.empty(); };
            if (reopener_.Gone())
                wake_.wait_until(lock, reopener_.NextTry(), ready);
            else
                wake_.wait(lock, ready);
            if (stopping_) break;
            if (jobs_.empty()) continue;  // time to try the lost device again
            next = std::move(jobs_.front());
            jobs_.pop_front();
        }
        RunJob(next.first, next.second);
    }
    // The port's notifiers belong to this thread; the port itself goes back to its owner.
    channel_.ClosePort();
    channel_.MoveToThread(owner);
}

void BusThread::RunJob(int job, const Work& work) {
    const auto isCancelled = [this, job] {
        const std::lock_guard lock(mutex_);
        return stopping_ || cancelled_.count(job) > 0;
    };
    BusResult result;
    result.job = job;
    Context context{isCancelled, [this, job] {
                        Event event;
                        event.result.job = job;
                        Post(std::move(event));
                    }};
    if (!isCancelled()) work(context, result);
    FillPortState(result);
    {
        const std::lock_guard lock(mutex_);
        // A cancel that came after the last check counts too: the result then says cancelled
        // although the work ran to its end.
        result.cancelled = cancelled_.erase(job) > 0;
    }
    Event event;
    event.result = std::move(result);
    event.kind = EventKind::Finished;
    Post(std::move(event));
}

void BusThread::CheckDevice() {
    if (reopener_.Check() != PortReopener::Change::None) PostPortState();
}

void BusThread::PostPortState() {
    Event event;
    FillPortState(event.result);
    event.kind = EventKind::Port;
    Post(std::move(event));
}

void BusThread::FillPortState(BusResult& r) const {
    r.portIndex = channel_.PortIndex();
    r.baudRate = channel_.PortBaudRate();
    r.devicePath = channel_.DevicePath();
    r.portOpen = channel_.IsOpen();
    r.portLost = reopener_.Gone();
    r.reconnects = reopener_.Reconnects();
}

// Port index and baud rate are not taken here: port jobs still waiting may change them, and
// Deliver() takes them from the last one alone.
void BusThread::TakePortState(const BusResult& r) {
    devicePath_ = r.devicePath;
    portOpen_ = r.portOpen;
    portLost_ = r.portLost;
    reconnects_ = r.reconnects;
}

// The event is queued before its one Deliver() call is posted, so the call finds an event waiting,
// and the owner sees a job's progress before its finish.
void BusThread::Post(Event event) {
    {
        const std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    QMetaObject::invokeMethod(this, "Deliver", Qt::QueuedConnection);
}

// One DeliverTraffic() call serves all entries gathered until it runs: of 500 queued while the
// owner is busy, only the first posts a call. At kMaxQueuedTraffic the oldest entry makes room.
void BusThread::QueueTraffic(const TrafficEntry& entry) {
    bool post = false;
    {
        const std::lock_guard lock(mutex_);
        if (traffic_.size() >= kMaxQueuedTraffic) traffic_.removeFirst();
        traffic_.append(entry);
        post = !trafficPosted_;
        trafficPosted_ = true;
    }
    if (post) QMetaObject::invokeMethod(this, "DeliverTraffic", Qt::QueuedConnection);
}

void BusThread::DeliverTraffic() {
    QList<TrafficEntry> batch;
    {
        const std::lock_guard lock(mutex_);
        // Emptied and unflagged under one lock, so an entry added later posts a new call. The
        // signal goes out unlocked, since a slot may submit or cancel a job, which takes mutex_.
        batch.swap(traffic_);
        trafficPosted_ = false;
    }
    if (!batch.isEmpty()) emit traffic(batch);
}

void BusThread::Deliver() {
    Event event;
    {
        const std::lock_guard lock(mutex_);
        if (events_.empty()) return;
        event = std::move(events_.front());
        events_.pop_front();
    }
    // A progress event has only its job number set; past this point its default port state would
    // show the port as closed.
    if (event.kind == EventKind::Progress) {
        emit progressed(event.result.job);
        return;
    }
    TakePortState(event.result);
    if (event.kind == EventKind::Port) {
        emit portChanged(event.result);
        return;
    }
    {
        // A job cancelled after its end, with its result on the way.
        const std::lock_guard lock(mutex_);
        cancelled_.erase(event.result.job);
    }
    // A write of the bus address leaves the link where the regulator answered.
    if (event.result.destAddress >= 0) destAddress_ = event.result.destAddress;
    // Only the last port job asked tells what the channel holds once all have run.
    if (event.result.job == lastPortJob_) {
        // With port jobs 4 and 5 asked, the result of 4 would bring back an outdated choice, so
        // only that of 5 is taken. It also corrects a choice whose job was cancelled before it
        // ran.
        portIndex_ = event.result.portIndex;
        baudRate_ = event.result.baudRate;
    }
    emit finished(event.result);
}

// A failed table clears ok but the loop goes on: with 1, 2 and 3 asked and 2 failing, tablesRead
// holds 1 and 3. A cancel returns before the image is copied and may leave ok true, so cancelled
// has to be looked at first.
int BusThread::ReadTables(const QList<int>& tables) {
    return Submit([this, tables](Context& c, BusResult& r) {
        r.ok = true;
        for (int table : tables) {
            if (c.cancelled()) return;
            if (link_.ReadTable(table))
                r.tablesRead.append(table);
            else
                r.ok = false;
            c.progress();
        }
        r.image = link_.Image();
    });
}

int BusThread::WriteTables(const QList<int>& tables, const RegulatorImage& image) {
    return Submit([this, tables, image](Context& c, BusResult& r) {
        // WriteAndVerify() is given no image, so the new values go into the link's own image
        // first.
        for (int table : tables) CopyTableGroup(static_cast<unsigned>(table), image, link_.Image());
        for (int table : tables) {
            if (c.cancelled()) break;
            const VerifiedWrite write = WriteAndVerify(link_, table);
            r.ackStatus = write.ackStatus;
            r.writes.append(write);
            if (write.acknowledged) c.progress();
            if (!write.Verified()) {
                r.failedTable = table;
                break;
            }
        }
        // The count catches a cancelled sequence: two of three tables written leaves failedTable
        // at -1, but 2 is not 3, so ok stays false.
        r.ok = r.failedTable < 0 && r.writes.size() == tables.size();
        r.image = link_.Image();
        r.destAddress = link_.GetDestAddress();
    });
}

int BusThread::Probe(int address) {
    return Submit([this, address](Context&, BusResult& r) {
        // The address is swapped and put back within one job, so no other job runs with the probed
        // one.
        const std::uint8_t saved = link_.GetDestAddress();
        link_.SetDestAddress(address);
        r.ok = link_.ProbeStation() != 0;
        link_.SetDestAddress(saved);
    });
}

int BusThread::ProbeDevice() {
    return Submit([this](Context&, BusResult& r) { r.ok = link_.ProbeStation() != 0; });
}

int BusThread::ProbeQuickly(int address, int waitMs) {
    return Submit([this, address, waitMs](Context&, BusResult& r) {
        r.ok = ProbeWithin(link_, channel_, address, waitMs, &r.spentMs);
    });
}

int BusThread::ProbeDeviceQuickly(int waitMs) {
    return Submit([this, waitMs](Context&, BusResult& r) {
        r.ok = ProbeWithin(link_, channel_, link_.GetDestAddress(), waitMs, &r.spentMs);
    });
}

int BusThread::ReadIdent() {
    return Submit([this](Context& c, BusResult& r) {
        r.typeRead = link_.ReadIdentText(Link::kTypeTextCommand) != 0;
        if (r.typeRead) r.typeText = link_.TypeText();
        c.progress();
        if (c.cancelled()) return;
        r.versionRead = link_.ReadIdentText(Link::kVersionTextCommand) != 0;
        if (r.versionRead) r.versionText = link_.VersionText();
        r.ok = r.typeRead && r.versionRead;
    });
}

int BusThread::StoreEeprom() {
    return Submit([this](Context&, BusResult& r) { r.ok = link_.StoreToEeprom() != 0; });
}

// Passes true to Submit(), so that Deliver() takes index and rate from the newest of these jobs.
// ok is set only if work returns; a PortError leaves it false and puts its text in portError.
int BusThread::PortJob(Work work) {
    return Submit(
        [this, work = std::move(work)](Context& c, BusResult& r) {
            // The user's choice of port ends the wait for a lost device.
            reopener_.Forget();
            try {
                work(c, r);
                r.ok = true;
            } catch (const PortError& e) {
                r.portError = e.text();
            }
        },
        true);
}

int BusThread::OpenPort(int index) {
    Start();  // takes the channel's settings as they stand first
    portIndex_ = index;
    portPath_.clear();
    return PortJob([this, index](Context&, BusResult&) {
        channel_.SetPortIndex(index);
        channel_.ClosePort();
        channel_.OpenPort(index);
    });
}

int BusThread::ChangeBaudRate(int rate) {
    // Has to precede the assignment: its first run copies the channel's rate into baudRate_ and
    // would overwrite the new one.
    Start();
    baudRate_ = rate;
    return PortJob([this, rate](Context&, BusResult&) { channel_.ChangeBaudRate(rate); });
}

int BusThread::ClosePort() {
    return PortJob([this](Context&, BusResult&) { channel_.ClosePort(); });
}

int BusThread::SetPortIndex(int index) {
    Start();                                               // takes the channel's settings as they stand first
    // Tested before portIndex_ changes, as the old value counts: going from 1 to 2 keeps the path,
    // going to or from 0 drops it.
    if (portIndex_ == 0 || index == 0) portPath_.clear();  // no port chosen: no path either
    portIndex_ = index;
    return PortJob([this, index](Context&, BusResult&) { channel_.SetPortIndex(index); });
}

int BusThread::SetPortBaudRate(int rate) {
    Start();
    baudRate_ = rate;
    return PortJob([this, rate](Context&, BusResult&) { channel_.SetPortBaudRate(rate); });
}

// DestAddress() answers with the new value at once; the link gets it when the job's turn comes.
// Being no port job, it leaves a wait for a lost device running.
int BusThread::SetDestAddress(int address) {
    Start();
    destAddress_ = address;
    return Submit([this, address](Context&, BusResult& r) {
        link_.SetDestAddress(address);
        r.ok = true;
    });
}

int BusThread::SetSourceAddress(int address) {
    Start();
    sourceAddress_ = address;
    return Submit([this, address](Context&, BusResult& r) {
        link_.SetSourceAddress(address);
        r.ok = true;
    });
}

int BusThread::OpenPath(const QString& path) {
    Start();
    // PortPath() is empty while the index is 0, so 1 stands in; an index such as 4 stays.
    if (portIndex_ == 0) portIndex_ = 1;
    portPath_ = path;
    return PortJob([this, path](Context&, BusResult&) {
        channel_.ClosePort();
        channel_.OpenPath(path);
    });
}
