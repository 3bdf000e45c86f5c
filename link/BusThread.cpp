#include "BusThread.h"

#include <QEventLoop>
#include <utility>

#include "PortError.h"

BusThread::BusThread(QObject* parent) : QObject(parent), link_(channel_, image_, silent_) {
    qRegisterMetaType<BusResult>("BusResult");
}

BusThread::~BusThread() {
    if (!started_) return;
    {
        const std::lock_guard lock(mutex_);
        for (const auto& job : jobs_) cancelled_.insert(job.first);
        jobs_.clear();
        cancelled_.insert(lastJob_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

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
        std::pair<int, Work> next;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) break;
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
    QMetaObject::invokeMethod(this, "Deliver", Qt::QueuedConnection);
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
    portPath_.clear();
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
    if (portIndex_ == 0 || index == 0) portPath_.clear();  // no port chosen: no path either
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

int BusThread::OpenPath(const QString& path) {
    Start();
    if (portIndex_ == 0) portIndex_ = 1;
    portPath_ = path;
    return PortJob([this, path](Context&, BusResult&) {
        channel_.ClosePort();
        channel_.OpenPath(path);
    });
}
