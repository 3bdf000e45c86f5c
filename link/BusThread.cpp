#include "BusThread.h"

#include <utility>

#include "PortError.h"

BusThread::BusThread(QObject* parent) : QObject(parent), link_(channel_, image_, silent_) {
    thread_.setObjectName(QStringLiteral("bus"));
    qRegisterMetaType<BusResult>("BusResult");
}

BusThread::~BusThread() {
    if (!started_) return;
    {
        const std::lock_guard lock(mutex_);
        for (const auto& job : jobs_) cancelled_.insert(job.first);
        jobs_.clear();
        cancelled_.insert(lastJob_);
    }
    // The port's notifiers belong to the bus thread: it closes the port before it ends.
    QMetaObject::invokeMethod(&runner_, [this] { channel_.ClosePort(); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void BusThread::Start() {
    if (started_) return;
    started_ = true;
    portIndex_ = channel_.PortIndex();
    baudRate_ = channel_.PortBaudRate();
    destAddress_ = link_.GetDestAddress();
    sourceAddress_ = link_.GetSourceAddress();
    channel_.MoveToThread(&thread_);
    runner_.moveToThread(&thread_);
    thread_.start();
}

int BusThread::Submit(Work work, bool portJob) {
    if (!started_) Start();
    const int job = ++lastJob_;
    if (portJob) lastPortJob_ = job;
    {
        const std::lock_guard lock(mutex_);
        jobs_.emplace_back(job, std::move(work));
    }
    QMetaObject::invokeMethod(&runner_, [this] { RunPending(); }, Qt::QueuedConnection);
    return job;
}

void BusThread::Cancel(int job) {
    const std::lock_guard lock(mutex_);
    cancelled_.insert(job);
}

// One job per call: each submission queues one call, so the jobs run in order, and the port's
// own events are served between two jobs.
void BusThread::RunPending() {
    std::pair<int, Work> next;
    {
        const std::lock_guard lock(mutex_);
        if (jobs_.empty()) return;
        next = std::move(jobs_.front());
        jobs_.pop_front();
    }
    const int job = next.first;
    const auto isCancelled = [this, job] {
        const std::lock_guard lock(mutex_);
        return cancelled_.count(job) > 0;
    };
    BusResult result;
    result.job = job;
    Context context{isCancelled, [this, job] {
                        Event event;
                        event.result.job = job;
                        Post(std::move(event));
                    }};
    if (!isCancelled()) next.second(context, result);
    FillPortState(result);
    {
        const std::lock_guard lock(mutex_);
        result.cancelled = cancelled_.erase(job) > 0;
    }
    Event event;
    event.result = std::move(result);
    event.finished = true;
    Post(std::move(event));
}

void BusThread::FillPortState(BusResult& r) const {
    r.portIndex = channel_.PortIndex();
    r.baudRate = channel_.PortBaudRate();
}

void BusThread::Post(Event event) {
    {
        const std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    QMetaObject::invokeMethod(this, [this] { Deliver(); }, Qt::QueuedConnection);
}

void BusThread::Deliver() {
    Event event;
    {
        const std::lock_guard lock(mutex_);
        if (events_.empty()) return;
        event = std::move(events_.front());
        events_.pop_front();
    }
    if (!event.finished) {
        emit progressed(event.result.job);
        return;
    }
    {
        // A job cancelled after its end, with its result on the way.
        const std::lock_guard lock(mutex_);
        cancelled_.erase(event.result.job);
    }
    // Only the last port job asked tells what the channel holds once all have run.
    if (event.result.job == lastPortJob_) {
        portIndex_ = event.result.portIndex;
        baudRate_ = event.result.baudRate;
    }
    emit finished(event.result);
}

int BusThread::ReadTables(const QList<int>& tables) {
    return Submit([this, tables](Context& c, BusResult& r) {
        r.ok = true;
        for (int table : tables) {
            if (c.cancelled()) return;
            if (link_.ReadTable(table)) r.tablesRead.append(table);
            else r.ok = false;
            c.progress();
        }
        r.image = link_.Image();
    });
}

int BusThread::WriteTables(const QList<int>& tables, const RegulatorImage& image) {
    return Submit([this, tables, image](Context& c, BusResult& r) {
        for (int table : tables) CopyTableGroup(static_cast<unsigned>(table), image, link_.Image());
        for (int table : tables) {
            if (c.cancelled()) return;
            // A code left by an earlier transaction must not pass for this write's answer.
            link_.ClearAckStatus();
            const bool written = link_.WriteTable(table) != 0;
            r.ackStatus = link_.AckStatus();
            if (!written) {
                r.failedTable = table;
                return;
            }
            c.progress();
        }
        r.ok = true;
    });
}

int BusThread::Probe(int address) {
    return Submit([this, address](Context&, BusResult& r) {
        const std::uint8_t saved = link_.GetDestAddress();
        link_.SetDestAddress(address);
        r.ok = link_.ProbeStation() != 0;
        link_.SetDestAddress(saved);
    });
}

int BusThread::ProbeDevice() {
    return Submit([this](Context&, BusResult& r) { r.ok = link_.ProbeStation() != 0; });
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

int BusThread::PortJob(Work work) {
    return Submit(
        [work = std::move(work)](Context& c, BusResult& r) {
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
    return PortJob([this, index](Context&, BusResult&) {
        channel_.SetPortIndex(index);
        channel_.ClosePort();
        channel_.OpenPort(index);
    });
}

int BusThread::ChangeBaudRate(int rate) {
    Start();
    baudRate_ = rate;
    return PortJob([this, rate](Context&, BusResult&) { channel_.ChangeBaudRate(rate); });
}

int BusThread::ClosePort() {
    return PortJob([this](Context&, BusResult&) { channel_.ClosePort(); });
}

int BusThread::SetPortIndex(int index) {
    Start();  // takes the channel's settings as they stand first
    portIndex_ = index;
    return PortJob([this, index](Context&, BusResult&) { channel_.SetPortIndex(index); });
}

int BusThread::SetPortBaudRate(int rate) {
    Start();
    baudRate_ = rate;
    return PortJob([this, rate](Context&, BusResult&) { channel_.SetPortBaudRate(rate); });
}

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
