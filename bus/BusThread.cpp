#include "BusThread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <type_traits>
#include <utility>

#include "PortError.h"
#include "QuickProbe.h"

namespace {
// Takes a result to an asker on another thread: it lives there, and what it carries is handed
// over under a lock of its own. Qt's event queue orders the hand-over too, but a thread
// sanitizer cannot see inside Qt's libraries.
class Courier : public QObject {
public:
    Courier(QObject* asker, std::function<void()> deliver) {
        const std::lock_guard lock(mutex_);
        asker_ = asker;
        deliver_ = std::move(deliver);
    }

protected:
    void customEvent(QEvent*) override {
        QPointer<QObject> asker;
        std::function<void()> deliver;
        {
            const std::lock_guard lock(mutex_);
            asker = asker_;
            deliver = std::move(deliver_);
        }
        if (asker && deliver) deliver();
        deleteLater();
    }

private:
    std::mutex mutex_;
    QPointer<QObject> asker_;
    std::function<void()> deliver_;
};
}  // namespace

BusThread::BusThread(QObject* parent)
    : QObject(parent),
      tap_([this](const TrafficEntry& entry) {
          NoteOutcome(entry);
          QueueTraffic(entry);
      }),
      link_(channel_, image_) {
    tap_.Watch(link_);
    qRegisterMetaType<PortState>("PortState");
    qRegisterMetaType<RegulatorImage>("RegulatorImage");
    qRegisterMetaType<QList<TrafficEntry>>("QList<TrafficEntry>");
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

void BusThread::Finish() {
    if (!started_) return;
    {
        std::unique_lock lock(mutex_);
        for (const auto& job : jobs_) cancelled_.insert(job.first);
        jobs_.clear();
        // A read stopped part-way has no result to give; a write's is what it did.
        for (const auto& asked : askers_)
            if (writes_.count(asked.first) == 0) cancelled_.insert(asked.first);
        finishing_ = true;
        idle_.wait(lock, [this] { return !running_; });
    }
    // No event loop runs any more: what is on its way is delivered here.
    for (;;) {
        {
            const std::lock_guard lock(mutex_);
            if (events_.empty()) break;
        }
        Deliver();
    }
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

template <class Result>
int BusThread::Submit(QObject* asker, Reply<Result> done, Step step,
                      std::function<void(Context&, Result&)> work, bool portJob) {
    Start();
    const int job = ++lastJob_;
    if (portJob) lastPortJob_ = job;
    askers_[job] = Asker{asker, std::move(step)};
    Task task = [this, job, done = std::move(done), work = std::move(work)](Context& c) {
        Result result;
        if (!c.cancelled()) work(c, result);
        result.port = CurrentPortState();
        Event event;
        event.kind = EventKind::Finished;
        event.job = job;
        event.port = result.port;
        if constexpr (std::is_same_v<Result, TablesWritten>) event.destAddress = result.destAddress;
        if constexpr (std::is_same_v<Result, TablesRead>) {
            event.tablesRead = result.tables;
            if (!result.tables.isEmpty()) event.image = result.image;
        }
        if (done)
            event.deliver = [done, result = std::move(result)](bool cancelled) mutable {
                result.cancelled = cancelled;
                done(result);
            };
        return event;
    };
    {
        const std::lock_guard lock(mutex_);
        jobs_.emplace_back(job, std::move(task));
    }
    wake_.notify_one();
    return job;
}

void BusThread::Cancel(int job) {
    if (askers_.count(job) == 0) return;  // ended and delivered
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
        CheckDevice();
        std::pair<int, Task> next;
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
            running_ = true;
        }
        RunJob(next.first, next.second);
        {
            const std::lock_guard lock(mutex_);
            running_ = false;
        }
        idle_.notify_all();
    }
    // The port's notifiers belong to this thread; the port itself goes back to its owner.
    channel_.ClosePort();
    channel_.MoveToThread(owner);
}

void BusThread::RunJob(int job, const Task& task) {
    Context context{[this, job] {
                        const std::lock_guard lock(mutex_);
                        return stopping_ || finishing_ || cancelled_.count(job) > 0;
                    },
                    [this, job] {
                        Event event;
                        event.job = job;
                        event.port = CurrentPortState();
                        Post(std::move(event));
                    }};
    Post(task(context));
}

void BusThread::CheckDevice() {
    const PortReopener::Change change = reopener_.Check();
    if (change == PortReopener::Change::None) return;
    // Lost or open again: nothing has answered on this port yet.
    ForgetAnswers();
    PostPortState();
}

// Only what the device's station did counts: a search or another station's read asks others.
// A refusal is an answer too; a read sent to every station waits for none.
void BusThread::NoteOutcome(const TrafficEntry& entry) {
    if (entry.outcome == Outcome::Open || awayFromDevice_) return;
    if (entry.outcome == Outcome::Refused || (entry.outcome == Outcome::Success && entry.answerMs >= 0)) {
        busAnswered_ = true;
        busUnanswered_ = 0;
        ++busAnswers_;
    } else if (entry.outcome != Outcome::Success) {
        ++busUnanswered_;
        // Whoever answers there next may be another regulator.
        knownTexts_.reset();
    }
}

void BusThread::ForgetAnswers() {
    busAnswered_ = false;
    busUnanswered_ = 0;
    knownTexts_.reset();
}

void BusThread::PostPortState() {
    Event event;
    event.kind = EventKind::Port;
    event.port = CurrentPortState();
    Post(std::move(event));
}

PortState BusThread::CurrentPortState() const {
    PortState port;
    port.index = channel_.PortIndex();
    port.baudRate = channel_.PortBaudRate();
    port.devicePath = channel_.DevicePath();
    port.open = channel_.IsOpen();
    port.lost = reopener_.Gone();
    port.reconnects = reopener_.Reconnects();
    port.otherDevice = reopener_.Gone() && channel_.OtherDevice();
    if (port.otherDevice) port.otherDeviceName = channel_.OtherDeviceName();
    port.openError = busOpenError_;
    port.answered = busAnswered_;
    port.unanswered = busUnanswered_;
    port.answers = busAnswers_;
    return port;
}

void BusThread::TakePortState(const PortState& port) {
    devicePath_ = port.devicePath;
    portOpen_ = port.open;
    portLost_ = port.lost;
    reconnects_ = port.reconnects;
    otherDevice_ = port.otherDevice;
    otherDeviceName_ = port.otherDeviceName;
    openError_ = port.openError;
    answered_ = port.answered;
    unanswered_ = port.unanswered;
    answers_ = port.answers;
}

void BusThread::Post(Event event) {
    {
        const std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    QMetaObject::invokeMethod(this, "Deliver", Qt::QueuedConnection);
}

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
    if (event.kind == EventKind::Port) {
        TakePortState(event.port);
        emit portChanged(event.port);
        return;
    }
    const auto found = askers_.find(event.job);
    if (found == askers_.end()) return;  // cannot happen: every job is asked here
    bool cancelled = false;
    {
        // Also a job cancelled after its end, with its result on the way.
        const std::lock_guard lock(mutex_);
        cancelled = event.kind == EventKind::Progress ? cancelled_.count(event.job) > 0
                                                      : cancelled_.erase(event.job) > 0;
    }
    if (event.kind == EventKind::Progress) {
        TakePortState(event.port);
        if (!cancelled && found->second.object && found->second.step) found->second.step();
        emit progressed(event.job);
        return;
    }
    const QPointer<QObject> asker = found->second.object;
    askers_.erase(found);
    writes_.erase(event.job);
    TakePortState(event.port);
    // A write of the bus address leaves the link where the regulator answered.
    if (event.destAddress >= 0) destAddress_ = event.destAddress;
    // Only the last port job asked tells what the channel holds once all have run.
    if (event.job == lastPortJob_) {
        portIndex_ = event.port.index;
        baudRate_ = event.port.baudRate;
    }
    if (!event.tablesRead.isEmpty()) emit tablesRead(event.tablesRead, event.image);
    if (asker && event.deliver) {
        if (asker->thread() == QThread::currentThread())
            event.deliver(cancelled);
        else {
            auto* courier =
                new Courier(asker, [deliver = std::move(event.deliver), cancelled] { deliver(cancelled); });
            courier->moveToThread(asker->thread());
            QCoreApplication::postEvent(courier, new QEvent(QEvent::User));
        }
    }
    emit ended(event.job);
}

int BusThread::ReadTables(const QList<int>& tables, QObject* asker, Reply<TablesRead> done, Step step) {
    return Submit<TablesRead>(asker, std::move(done), std::move(step),
                              [this, tables](Context& c, TablesRead& r) {
                                  r.ok = true;
                                  for (int table : tables) {
                                      if (c.cancelled()) return;
                                      if (link_.ReadTable(table))
                                          r.tables.append(table);
                                      else
                                          r.ok = false;
                                      c.progress();
                                  }
                                  r.image = link_.Image();
                              });
}

int BusThread::WriteTables(const QList<int>& tables, const RegulatorImage& image, QObject* asker,
                           Reply<TablesWritten> done, Step step) {
    return WriteTables(WriteOrder::Whole(tables, image), asker, std::move(done), std::move(step));
}

int BusThread::WriteTables(const WriteOrder& order, QObject* asker, Reply<TablesWritten> done, Step step) {
    const auto work = [this, order](Context& c, TablesWritten& r) {
        WriteOrder run = order;
        run.common.port = channel_.DevicePath();
        run.stop = c.cancelled;
        run.acknowledged = c.progress;
        const WriteOutcome outcome = WriteVerified(link_, run);
        r.writes = outcome.writes;
        r.records = outcome.records;
        if (!r.writes.isEmpty()) r.ackStatus = r.writes.last().ackStatus;
        r.failedTable = outcome.failedTable;
        r.ok = outcome.verified;
        r.image = link_.Image();
        r.destAddress = link_.GetDestAddress();
    };
    const int job = Submit<TablesWritten>(asker, std::move(done), std::move(step), work);
    writes_.insert(job);
    return job;
}

int BusThread::ReadStation(int address, QObject* asker, Reply<StationRead> done) {
    return Submit<StationRead>(asker, std::move(done), {}, [this, address](Context&, StationRead& r) {
        const std::uint8_t saved = link_.GetDestAddress();
        const MeasurementsData device = link_.Image().Measurements;
        r.address = address;
        link_.SetDestAddress(address);
        awayFromDevice_ = address != saved;
        r.ok = link_.ReadTable(16) != 0;
        awayFromDevice_ = false;
        r.measurements = link_.Image().Measurements;
        link_.Image().Measurements = device;
        link_.SetDestAddress(saved);
    });
}

int BusThread::Probe(int address, QObject* asker, Reply<ProbeAnswer> done) {
    return Submit<ProbeAnswer>(asker, std::move(done), {}, [this, address](Context&, ProbeAnswer& r) {
        const std::uint8_t saved = link_.GetDestAddress();
        link_.SetDestAddress(address);
        awayFromDevice_ = address != saved;
        r.ok = link_.ProbeStation() != 0;
        awayFromDevice_ = false;
        link_.SetDestAddress(saved);
    });
}

int BusThread::ProbeDevice(QObject* asker, Reply<ProbeAnswer> done) {
    return Submit<ProbeAnswer>(asker, std::move(done), {},
                               [this](Context&, ProbeAnswer& r) { r.ok = link_.ProbeStation() != 0; });
}

int BusThread::ProbeQuickly(int address, int waitMs, QObject* asker, Reply<ProbeAnswer> done) {
    return Submit<ProbeAnswer>(asker, std::move(done), {}, [this, address, waitMs](Context&, ProbeAnswer& r) {
        // A wait cut short proves no silence; a search's probes are not the device's answers.
        awayFromDevice_ = true;
        r.ok = ProbeWithin(link_, channel_, address, waitMs, &r.spentMs);
        awayFromDevice_ = false;
    });
}

int BusThread::ProbeDeviceQuickly(int waitMs, QObject* asker, Reply<ProbeAnswer> done) {
    return Submit<ProbeAnswer>(asker, std::move(done), {}, [this, waitMs](Context&, ProbeAnswer& r) {
        awayFromDevice_ = true;  // as above
        r.ok = ProbeWithin(link_, channel_, link_.GetDestAddress(), waitMs, &r.spentMs);
        awayFromDevice_ = false;
    });
}

int BusThread::ReadIdent(QObject* asker, Reply<IdentRead> done, Step step) {
    return Submit<IdentRead>(asker, std::move(done), std::move(step), [this](Context& c, IdentRead& r) {
        const int address = link_.GetDestAddress();
        // A probe the station leaves unanswered forgets them (NoteOutcome): then they are read.
        if (knownTexts_ && knownTexts_->address == address && link_.ProbeStation() != 0 && knownTexts_) {
            r.typeRead = r.versionRead = r.ok = true;
            r.typeText = knownTexts_->type;
            r.versionText = knownTexts_->version;
            c.progress();
            return;
        }
        r.typeRead = link_.ReadIdentText(Link::kTypeTextCommand) != 0;
        if (r.typeRead) r.typeText = link_.TypeText();
        c.progress();
        if (c.cancelled()) return;
        r.versionRead = link_.ReadIdentText(Link::kVersionTextCommand) != 0;
        if (r.versionRead) r.versionText = link_.VersionText();
        r.ok = r.typeRead && r.versionRead;
        if (r.ok) knownTexts_ = KnownTexts{address, r.typeText, r.versionText};
    });
}

int BusThread::StoreEeprom(QObject* asker, Reply<EepromStored> done) {
    return Submit<EepromStored>(asker, std::move(done), {}, [this](Context&, EepromStored& r) {
        // A code left by an earlier transaction must not pass for this one's answer.
        link_.ClearAckStatus();
        r.ok = link_.StoreToEeprom() != 0;
        r.ackStatus = link_.AckStatus();
    });
}

int BusThread::PortJob(QObject* asker, Reply<PortSet> done, std::function<void()> work) {
    return Submit<PortSet>(
        asker, std::move(done), {},
        [this, work = std::move(work)](Context&, PortSet& r) {
            // The user's choice of port ends the wait for a lost device; what answered before
            // says nothing of the port now.
            reopener_.Forget();
            ForgetAnswers();
            busOpenError_.clear();
            try {
                work();
                r.ok = true;
            } catch (const PortError& e) {
                r.error = e.text();
                busOpenError_ = r.error;
            }
        },
        true);
}

int BusThread::OpenPort(int index, QObject* asker, Reply<PortSet> done) {
    Start();  // takes the channel's settings as they stand first
    portIndex_ = index;
    portPath_.clear();
    return PortJob(asker, std::move(done), [this, index] {
        channel_.SetPortIndex(index);
        channel_.ClosePort();
        channel_.OpenPort(index);
        if (!channel_.LockNote().isEmpty()) qInfo("%s", qUtf8Printable(channel_.LockNote()));
    });
}

int BusThread::ChangeBaudRate(int rate, QObject* asker, Reply<PortSet> done) {
    Start();
    baudRate_ = rate;
    return PortJob(asker, std::move(done), [this, rate] { channel_.ChangeBaudRate(rate); });
}

int BusThread::ClosePort(QObject* asker, Reply<PortSet> done) {
    return PortJob(asker, std::move(done), [this] { channel_.ClosePort(); });
}

int BusThread::SetPortIndex(int index, QObject* asker, Reply<PortSet> done) {
    Start();                                               // takes the channel's settings as they stand first
    if (portIndex_ == 0 || index == 0) portPath_.clear();  // no port chosen: no path either
    portIndex_ = index;
    return PortJob(asker, std::move(done), [this, index] { channel_.SetPortIndex(index); });
}

int BusThread::SetPortBaudRate(int rate, QObject* asker, Reply<PortSet> done) {
    Start();
    baudRate_ = rate;
    return PortJob(asker, std::move(done), [this, rate] { channel_.SetPortBaudRate(rate); });
}

int BusThread::SetDestAddress(int address, QObject* asker, Reply<JobEnd> done) {
    Start();
    destAddress_ = address;
    return Submit<JobEnd>(asker, std::move(done), {}, [this, address](Context&, JobEnd& r) {
        link_.SetDestAddress(address);
        r.ok = true;
    });
}

int BusThread::SetSourceAddress(int address, QObject* asker, Reply<JobEnd> done) {
    Start();
    sourceAddress_ = address;
    return Submit<JobEnd>(asker, std::move(done), {}, [this, address](Context&, JobEnd& r) {
        link_.SetSourceAddress(address);
        r.ok = true;
    });
}

int BusThread::OpenPath(const QString& path, QObject* asker, Reply<PortSet> done) {
    Start();
    if (portIndex_ == 0) portIndex_ = 1;
    portPath_ = path;
    return PortJob(asker, std::move(done), [this, path] {
        channel_.ClosePort();
        channel_.OpenPath(path);
        if (!channel_.LockNote().isEmpty()) qInfo("%s", qUtf8Printable(channel_.LockNote()));
    });
}
