#include "BusThread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>

#include "Link.h"
#include "PortError.h"
#include "PortReopener.h"
#include "QuickProbe.h"
#include "SerialChannel.h"
#include "TrafficTap.h"
#include "WriteOrder.h"
#include "WriteVerify.h"

static_assert(std::tuple_size_v<IdentText> == Link::kTextSize);
static_assert(BusThread::kReopenIntervalMs == PortReopener::kIntervalMs);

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

// How far a job under way goes once someone would stop it.
enum class Kind {
    Stoppable,  // stops between two transactions: Cancel(), Finish(), the destructor
    // A write: once started it runs to its end, whoever asks it to stop, so that the regulator
    // is not left with part of what was sent together; only the program's end (Finish()) cuts
    // it short, after the table under way.
    RunsToEnd,
};
}  // namespace

struct BusThread::Impl {
    // What a job asks of the link's settings, laid over what the owner heard until it has ended.
    using Intent = std::function<void(LinkState&)>;
    // Hands a job's result to its asker, with the link as the job left it.
    using Delivery = std::function<void(bool cancelled, const LinkState& state)>;

    // A job's work on the bus thread: cancelled() tells it to stop between transactions,
    // progress() reports a transaction's end; the tables it read with success go to fresh, for
    // the views that follow the regulator.
    struct Context {
        std::function<bool()> cancelled;
        std::function<void()> progress;
        bool dropped = false;  // stopped before it started: no work at all
        QList<int> fresh;
    };
    using Task = std::function<Delivery(Context&)>;
    struct Job {
        int id = 0;
        Kind kind = Kind::Stoppable;
        Task task;
    };

    enum class EventKind { Progress, Finished, Port };
    // What goes back to the owner's thread: the link as the bus thread held it, and a job's end.
    struct Event {
        EventKind kind = EventKind::Progress;
        int job = 0;
        LinkState state;
        QList<int> tablesRead;  // what a job read, with the image it left
        RegulatorImage image{};
        Delivery deliver;
    };
    // Who waits for a job, on the owner's thread.
    struct Asker {
        QPointer<QObject> object;  // null when none was given, or once it is gone
        Step step;
        Kind kind = Kind::Stoppable;
        Intent intent;
    };

    explicit Impl(BusThread& owner)
        : q(owner),
          tap_([this](const TrafficEntry& entry) {
              NoteOutcome(entry);
              QueueTraffic(entry);
          }),
          link_(channel_, image_) {
        // The window words the lines it shows; the bus thread words none.
        tap_.SetWording(false);
        tap_.Watch(link_);
    }

    // Every job, whatever its result: the work fills the result in, the rest is the same.
    template <class Result>
    int Submit(Kind kind, QObject* asker, Reply<Result> done, Step step, Intent intent,
               std::function<void(Context&, Result&)> work) {
        static_assert(std::is_base_of_v<JobEnd, Result>);
        q.Start();
        const int job = ++lastJob_;
        if (intent) intent(state_);
        askers_[job] = Asker{asker, std::move(step), kind, std::move(intent)};
        Task task = [done = std::move(done), work = std::move(work)](Context& c) -> Delivery {
            Result result;
            if (!c.dropped) work(c, result);
            if (!done) return {};
            return [done, result = std::move(result)](bool cancelled, const LinkState& state) mutable {
                result.cancelled = cancelled;
                result.port = state;
                done(result);
            };
        };
        {
            const std::lock_guard lock(mutex_);
            jobs_.push_back(Job{job, kind, std::move(task)});
        }
        wake_.notify_one();
        return job;
    }
    int PortJob(QObject* asker, Reply<PortSet> done, Intent intent, std::function<void()> work);

    void Run(QThread* owner);  // the bus thread
    void RunJob(const Job& job, bool dropped);
    [[nodiscard]] bool Stopped(int job, Kind kind);
    // A lost device closes the port, once; while it is gone it is tried again when due. Reported
    // when either happens.
    void CheckDevice();
    void PostPortState();
    void Post(Event event);
    [[nodiscard]] LinkState CurrentState() const;  // the bus thread
    // The one rule of the owner's state: what the bus thread held, with the settings of the jobs
    // not yet ended over it.
    void Hear(const LinkState& heard);

    void QueueTraffic(const TrafficEntry& entry);  // the bus thread
    // A transaction settled: the device's answers counted (the bus thread).
    void NoteOutcome(const TrafficEntry& entry);
    void ForgetAnswers();  // the port (re)opened or closed (the bus thread)

    BusThread& q;

    // Used on the bus thread only, once started.
    SerialChannel channel_;
    RegulatorImage image_{};
    TrafficTap tap_;  // the link's observer
    Link link_;
    std::thread thread_;

    std::mutex mutex_;
    std::condition_variable wake_;  // a job asked, the end asked, the port handed over
    std::deque<Job> jobs_;
    std::deque<Event> events_;
    QList<TrafficEntry> traffic_;  // bounded: a stalled owner loses the oldest lines
    bool trafficPosted_ = false;
    std::set<int> cancelled_;
    int lastBegun_ = 0;  // jobs run in the order asked: every one up to it has started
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
        IdentText type{};
        IdentText version{};
    };
    std::optional<KnownTexts> knownTexts_;

    // Owner's thread only.
    std::map<int, Asker> askers_;  // jobs asked and not ended, in the order asked
    int lastJob_ = 0;
    bool started_ = false;
    LinkState state_;
};

BusThread::BusThread(QObject* parent) : QObject(parent), d_(std::make_unique<Impl>(*this)) {
    qRegisterMetaType<LinkState>("LinkState");
    qRegisterMetaType<RegulatorImage>("RegulatorImage");
    qRegisterMetaType<QList<TrafficEntry>>("QList<TrafficEntry>");
}

BusThread::~BusThread() {
    if (!d_->started_) return;
    {
        const std::lock_guard lock(d_->mutex_);
        d_->jobs_.clear();
        d_->stopping_ = true;
    }
    d_->wake_.notify_all();
    d_->thread_.join();
}

void BusThread::Finish() {
    Impl& d = *d_;
    if (!d.started_) return;
    {
        std::unique_lock lock(d.mutex_);
        d.jobs_.clear();
        // A read stopped part-way has no result to give; a write's is what it did.
        for (const auto& asked : d.askers_)
            if (asked.second.kind != Kind::RunsToEnd) d.cancelled_.insert(asked.first);
        d.finishing_ = true;
        d.idle_.wait(lock, [&d] { return !d.running_; });
    }
    // No event loop runs any more: what is on its way is delivered here.
    for (;;) {
        {
            const std::lock_guard lock(d.mutex_);
            if (d.events_.empty()) break;
        }
        Deliver();
    }
}

SerialChannel& BusThread::Channel() { return d_->channel_; }

const DeviceNames& BusThread::Devices() const { return d_->channel_.Devices(); }

const LinkState& BusThread::State() const { return d_->state_; }

void BusThread::Start() {
    Impl& d = *d_;
    if (d.started_) return;
    d.started_ = true;
    d.state_ = d.CurrentState();  // the thread is not running yet
    d.thread_ = std::thread([&d, owner = QThread::currentThread()] { d.Run(owner); });
    // Qt moves an object only from the thread it is in: the port goes over from here, once the
    // bus thread is known to Qt.
    std::unique_lock lock(d.mutex_);
    d.wake_.wait(lock, [&d] { return d.busQThread_ != nullptr; });
    d.channel_.MoveToThread(d.busQThread_);
    d.portMoved_ = true;
    d.wake_.notify_all();
}

bool BusThread::Cancel(int job) {
    Impl& d = *d_;
    const auto found = d.askers_.find(job);
    if (found == d.askers_.end()) return true;  // ended and delivered
    const std::lock_guard lock(d.mutex_);
    if (found->second.kind == Kind::RunsToEnd && job <= d.lastBegun_) return false;
    d.cancelled_.insert(job);
    return true;
}

void BusThread::Impl::Run(QThread* owner) {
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
        Job next;
        bool dropped = false;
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
            lastBegun_ = next.id;
            dropped = finishing_ || cancelled_.count(next.id) > 0;
            running_ = true;
        }
        RunJob(next, dropped);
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

bool BusThread::Impl::Stopped(int job, Kind kind) {
    const std::lock_guard lock(mutex_);
    if (finishing_) return true;
    return kind != Kind::RunsToEnd && (stopping_ || cancelled_.count(job) > 0);
}

void BusThread::Impl::RunJob(const Job& job, bool dropped) {
    Context context{[this, &job] { return Stopped(job.id, job.kind); },
                    [this, &job] {
                        Event event;
                        event.job = job.id;
                        event.state = CurrentState();
                        Post(std::move(event));
                    },
                    dropped,
                    {}};
    Event event;
    event.kind = EventKind::Finished;
    event.job = job.id;
    event.deliver = job.task(context);
    event.state = CurrentState();
    event.tablesRead = context.fresh;
    if (!event.tablesRead.isEmpty()) event.image = link_.Image();
    Post(std::move(event));
}

void BusThread::Impl::CheckDevice() {
    const PortReopener::Change change = reopener_.Check();
    if (change == PortReopener::Change::None) return;
    // Lost or open again: nothing has answered on this port yet.
    ForgetAnswers();
    PostPortState();
}

// Only what the device's station did counts: a search or another station's read asks others.
// A refusal is an answer too; a read sent to every station waits for none.
void BusThread::Impl::NoteOutcome(const TrafficEntry& entry) {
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

void BusThread::Impl::ForgetAnswers() {
    busAnswered_ = false;
    busUnanswered_ = 0;
    knownTexts_.reset();
}

void BusThread::Impl::PostPortState() {
    Event event;
    event.kind = EventKind::Port;
    event.state = CurrentState();
    Post(std::move(event));
}

LinkState BusThread::Impl::CurrentState() const {
    LinkState state;
    state.index = channel_.PortIndex();
    state.path = channel_.PortPath();
    state.baudRate = channel_.PortBaudRate();
    state.destAddress = link_.GetDestAddress();
    state.sourceAddress = link_.GetSourceAddress();
    state.devicePath = channel_.DevicePath();
    state.open = channel_.IsOpen();
    state.lost = reopener_.Gone();
    state.reconnects = reopener_.Reconnects();
    state.otherDevice = reopener_.Gone() && channel_.OtherDevice();
    if (state.otherDevice) state.otherDeviceName = channel_.OtherDeviceName();
    state.openError = busOpenError_;
    state.answered = busAnswered_;
    state.unanswered = busUnanswered_;
    state.answers = busAnswers_;
    return state;
}

void BusThread::Impl::Hear(const LinkState& heard) {
    state_ = heard;
    for (const auto& asked : askers_)
        if (asked.second.intent) asked.second.intent(state_);
}

void BusThread::Impl::Post(Event event) {
    {
        const std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    QMetaObject::invokeMethod(&q, "Deliver", Qt::QueuedConnection);
}

void BusThread::Impl::QueueTraffic(const TrafficEntry& entry) {
    bool post = false;
    {
        const std::lock_guard lock(mutex_);
        if (traffic_.size() >= kMaxQueuedTraffic) traffic_.removeFirst();
        traffic_.append(entry);
        post = !trafficPosted_;
        trafficPosted_ = true;
    }
    if (post) QMetaObject::invokeMethod(&q, "DeliverTraffic", Qt::QueuedConnection);
}

void BusThread::DeliverTraffic() {
    QList<TrafficEntry> batch;
    {
        const std::lock_guard lock(d_->mutex_);
        batch.swap(d_->traffic_);
        d_->trafficPosted_ = false;
    }
    if (!batch.isEmpty()) emit traffic(batch);
}

void BusThread::Deliver() {
    Impl& d = *d_;
    Impl::Event event;
    {
        const std::lock_guard lock(d.mutex_);
        if (d.events_.empty()) return;
        event = std::move(d.events_.front());
        d.events_.pop_front();
    }
    if (event.kind == Impl::EventKind::Port) {
        d.Hear(event.state);
        emit portChanged(d.state_);
        return;
    }
    const auto found = d.askers_.find(event.job);
    if (found == d.askers_.end()) return;  // cannot happen: every job is asked here
    bool cancelled = false;
    {
        // Also a job cancelled after its end, with its result on the way.
        const std::lock_guard lock(d.mutex_);
        cancelled = event.kind == Impl::EventKind::Progress ? d.cancelled_.count(event.job) > 0
                                                            : d.cancelled_.erase(event.job) > 0;
    }
    if (event.kind == Impl::EventKind::Progress) {
        d.Hear(event.state);
        if (!cancelled && found->second.object && found->second.step) found->second.step();
        emit progressed(event.job);
        return;
    }
    const QPointer<QObject> asker = found->second.object;
    d.askers_.erase(found);
    d.Hear(event.state);
    if (!event.tablesRead.isEmpty()) emit tablesRead(event.tablesRead, event.image);
    if (asker && event.deliver) {
        auto deliver = [deliver = std::move(event.deliver), cancelled, state = event.state] {
            deliver(cancelled, state);
        };
        if (asker->thread() == QThread::currentThread()) {
            deliver();
        } else {
            auto* courier = new Courier(asker, std::move(deliver));
            courier->moveToThread(asker->thread());
            QCoreApplication::postEvent(courier, new QEvent(QEvent::User));
        }
    }
    emit ended(event.job);
}

int BusThread::ReadTables(const QList<int>& tables, QObject* asker, Reply<TablesRead> done, Step step) {
    Impl& d = *d_;
    return d.Submit<TablesRead>(Kind::Stoppable, asker, std::move(done), std::move(step), {},
                                [&d, tables](Impl::Context& c, TablesRead& r) {
                                    r.ok = true;
                                    for (int table : tables) {
                                        if (c.cancelled()) break;
                                        if (d.link_.ReadTable(table))
                                            r.tables.append(table);
                                        else
                                            r.ok = false;
                                        c.progress();
                                    }
                                    c.fresh = r.tables;
                                    r.image = d.link_.Image();
                                });
}

int BusThread::WriteTables(const QList<int>& tables, const RegulatorImage& image, QObject* asker,
                           Reply<TablesWritten> done, Step step) {
    return WriteTables(WriteOrder::Whole(tables, image), asker, std::move(done), std::move(step));
}

int BusThread::WriteTables(const WriteOrder& order, QObject* asker, Reply<TablesWritten> done, Step step) {
    Impl& d = *d_;
    return d.Submit<TablesWritten>(Kind::RunsToEnd, asker, std::move(done), std::move(step), {},
                                   [&d, order](Impl::Context& c, TablesWritten& r) {
                                       WriteOrder run = order;
                                       run.common.port = d.channel_.DevicePath();
                                       run.stop = c.cancelled;
                                       run.acknowledged = c.progress;
                                       const WriteOutcome outcome = WriteVerified(d.link_, run);
                                       r.writes = outcome.writes;
                                       r.records = outcome.records;
                                       if (!r.writes.isEmpty()) r.ackStatus = r.writes.last().ackStatus;
                                       r.failedTable = outcome.failedTable;
                                       r.ok = outcome.verified;
                                       r.image = d.link_.Image();
                                       r.destAddress = d.link_.GetDestAddress();
                                   });
}

int BusThread::ReadStation(int address, QObject* asker, Reply<StationRead> done) {
    Impl& d = *d_;
    return d.Submit<StationRead>(Kind::Stoppable, asker, std::move(done), {}, {},
                                 [&d, address](Impl::Context&, StationRead& r) {
                                     const std::uint8_t saved = d.link_.GetDestAddress();
                                     const MeasurementsData device = d.link_.Image().Measurements;
                                     r.address = address;
                                     d.link_.SetDestAddress(address);
                                     d.awayFromDevice_ = address != saved;
                                     r.ok = d.link_.ReadTable(16) != 0;
                                     d.awayFromDevice_ = false;
                                     r.measurements = d.link_.Image().Measurements;
                                     d.link_.Image().Measurements = device;
                                     d.link_.SetDestAddress(saved);
                                 });
}

int BusThread::Probe(int address, QObject* asker, Reply<ProbeAnswer> done) {
    Impl& d = *d_;
    return d.Submit<ProbeAnswer>(Kind::Stoppable, asker, std::move(done), {}, {},
                                 [&d, address](Impl::Context&, ProbeAnswer& r) {
                                     const std::uint8_t saved = d.link_.GetDestAddress();
                                     d.link_.SetDestAddress(address);
                                     d.awayFromDevice_ = address != saved;
                                     r.ok = d.link_.ProbeStation() != 0;
                                     d.awayFromDevice_ = false;
                                     d.link_.SetDestAddress(saved);
                                 });
}

int BusThread::ProbeDevice(QObject* asker, Reply<ProbeAnswer> done) {
    Impl& d = *d_;
    return d.Submit<ProbeAnswer>(
        Kind::Stoppable, asker, std::move(done), {}, {},
        [&d](Impl::Context&, ProbeAnswer& r) { r.ok = d.link_.ProbeStation() != 0; });
}

int BusThread::ProbeQuickly(int address, int waitMs, QObject* asker, Reply<ProbeAnswer> done) {
    Impl& d = *d_;
    return d.Submit<ProbeAnswer>(Kind::Stoppable, asker, std::move(done), {}, {},
                                 [&d, address, waitMs](Impl::Context&, ProbeAnswer& r) {
                                     // A wait cut short proves no silence; a search's probes are
                                     // not the device's answers.
                                     d.awayFromDevice_ = true;
                                     r.ok = ProbeWithin(d.link_, d.channel_, address, waitMs, &r.spentMs);
                                     d.awayFromDevice_ = false;
                                 });
}

int BusThread::ProbeDeviceQuickly(int waitMs, QObject* asker, Reply<ProbeAnswer> done) {
    Impl& d = *d_;
    return d.Submit<ProbeAnswer>(
        Kind::Stoppable, asker, std::move(done), {}, {}, [&d, waitMs](Impl::Context&, ProbeAnswer& r) {
            d.awayFromDevice_ = true;  // as above
            r.ok = ProbeWithin(d.link_, d.channel_, d.link_.GetDestAddress(), waitMs, &r.spentMs);
            d.awayFromDevice_ = false;
        });
}

int BusThread::ReadIdent(QObject* asker, Reply<IdentRead> done, Step step) {
    Impl& d = *d_;
    return d.Submit<IdentRead>(Kind::Stoppable, asker, std::move(done), std::move(step), {},
                               [&d](Impl::Context& c, IdentRead& r) {
                                   const int address = d.link_.GetDestAddress();
                                   // A probe the station leaves unanswered forgets them (NoteOutcome):
                                   // then they are read.
                                   if (d.knownTexts_ && d.knownTexts_->address == address &&
                                       d.link_.ProbeStation() != 0 && d.knownTexts_) {
                                       r.typeRead = r.versionRead = r.ok = true;
                                       r.typeText = d.knownTexts_->type;
                                       r.versionText = d.knownTexts_->version;
                                       c.progress();
                                       return;
                                   }
                                   r.typeRead = d.link_.ReadIdentText(Link::kTypeTextCommand) != 0;
                                   if (r.typeRead) r.typeText = d.link_.TypeText();
                                   c.progress();
                                   if (c.cancelled()) return;
                                   r.versionRead = d.link_.ReadIdentText(Link::kVersionTextCommand) != 0;
                                   if (r.versionRead) r.versionText = d.link_.VersionText();
                                   r.ok = r.typeRead && r.versionRead;
                                   if (r.ok)
                                       d.knownTexts_ = Impl::KnownTexts{address, r.typeText, r.versionText};
                               });
}

int BusThread::StoreEeprom(QObject* asker, Reply<EepromStored> done) {
    Impl& d = *d_;
    return d.Submit<EepromStored>(Kind::Stoppable, asker, std::move(done), {}, {},
                                  [&d](Impl::Context&, EepromStored& r) {
                                      // A code left by an earlier transaction must not pass for
                                      // this one's answer.
                                      d.link_.ClearAckStatus();
                                      r.ok = d.link_.StoreToEeprom() != 0;
                                      r.ackStatus = d.link_.AckStatus();
                                  });
}

int BusThread::Impl::PortJob(QObject* asker, Reply<PortSet> done, Intent intent, std::function<void()> work) {
    return Submit<PortSet>(Kind::Stoppable, asker, std::move(done), {}, std::move(intent),
                           [this, work = std::move(work)](Context&, PortSet& r) {
                               // The user's choice of port ends the wait for a lost device; what
                               // answered before says nothing of the port now.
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
                           });
}

int BusThread::OpenPort(int index, QObject* asker, Reply<PortSet> done) {
    Impl& d = *d_;
    return d.PortJob(
        asker, std::move(done),
        [index](LinkState& s) {
            s.index = index;
            s.path.clear();
        },
        [&d, index] {
            d.channel_.SetPortIndex(index);
            d.channel_.ClosePort();
            d.channel_.OpenPort(index);
            if (!d.channel_.LockNote().isEmpty()) qInfo("%s", qUtf8Printable(d.channel_.LockNote()));
        });
}

int BusThread::OpenPath(const QString& path, QObject* asker, Reply<PortSet> done) {
    Impl& d = *d_;
    return d.PortJob(
        asker, std::move(done),
        [path](LinkState& s) {
            if (s.index == 0) s.index = 1;
            s.path = path;
        },
        [&d, path] {
            d.channel_.ClosePort();
            d.channel_.OpenPath(path);
            if (!d.channel_.LockNote().isEmpty()) qInfo("%s", qUtf8Printable(d.channel_.LockNote()));
        });
}

int BusThread::ChangeBaudRate(int rate, QObject* asker, Reply<PortSet> done) {
    Impl& d = *d_;
    return d.PortJob(
        asker, std::move(done), [rate](LinkState& s) { s.baudRate = rate; },
        [&d, rate] { d.channel_.ChangeBaudRate(rate); });
}

int BusThread::ClosePort(QObject* asker, Reply<PortSet> done) {
    Impl& d = *d_;
    return d.PortJob(asker, std::move(done), {}, [&d] { d.channel_.ClosePort(); });
}

int BusThread::SetPortIndex(int index, QObject* asker, Reply<PortSet> done) {
    Impl& d = *d_;
    return d.PortJob(
        asker, std::move(done),
        [index](LinkState& s) {
            if (s.index == 0 || index == 0) s.path.clear();  // no port chosen: no path either
            s.index = index;
        },
        [&d, index] { d.channel_.SetPortIndex(index); });
}

int BusThread::SetPortBaudRate(int rate, QObject* asker, Reply<PortSet> done) {
    Impl& d = *d_;
    return d.PortJob(
        asker, std::move(done), [rate](LinkState& s) { s.baudRate = rate; },
        [&d, rate] { d.channel_.SetPortBaudRate(rate); });
}

int BusThread::SetDestAddress(int address, QObject* asker, Reply<JobEnd> done) {
    Impl& d = *d_;
    return d.Submit<JobEnd>(
        Kind::Stoppable, asker, std::move(done), {}, [address](LinkState& s) { s.destAddress = address; },
        [&d, address](Impl::Context&, JobEnd& r) {
            d.link_.SetDestAddress(address);
            r.ok = true;
        });
}

int BusThread::SetSourceAddress(int address, QObject* asker, Reply<JobEnd> done) {
    Impl& d = *d_;
    return d.Submit<JobEnd>(
        Kind::Stoppable, asker, std::move(done), {}, [address](LinkState& s) { s.sourceAddress = address; },
        [&d, address](Impl::Context&, JobEnd& r) {
            d.link_.SetSourceAddress(address);
            r.ok = true;
        });
}
