#include "WindowJob.h"

#include <QCoreApplication>
#include <QWidget>
#include <utility>

#include "BusThread.h"
#include "Progress.h"
#include "WriteOrder.h"
#include "WriteSummary.h"

namespace {
// Translated where they are said: the translators are installed after static initialisation.
constexpr const char* kReading = QT_TRANSLATE_NOOP("WindowJob", "Čtu…");
constexpr const char* kRead = QT_TRANSLATE_NOOP("WindowJob", "Přečteno");
constexpr const char* kReadFailed = QT_TRANSLATE_NOOP("WindowJob", "Čtení se nezdařilo");
}  // namespace

WindowJob::WindowJob(BusThread& bus, QProgressBar& bar, const Catalog& catalog, QObject* parent)
    : QObject(parent), bus_(bus), bar_(bar), catalog_(catalog) {}

QString WindowJob::WritingText(int table) const {
    return tr("Zapisuji %1…").arg(WrittenPartName(table, catalog_));
}

void WindowJob::AddButton(QWidget* button) { buttons_.append(button); }

void WindowJob::Read(const QList<int>& tables, int step, Reply<TablesRead> done) {
    Begin(step, false, tr(kReading));
    job_ = bus_.ReadTables(tables, this, Finish(std::move(done), tr(kRead), tr(kReadFailed)), Advance());
}

void WindowJob::Write(const WriteOrder& order, int step, Reply<TablesWritten> done) {
    Begin(step, true, order.tables.isEmpty() ? QString() : WritingText(order.tables.first()));
    writing_ = order.tables;
    job_ = bus_.WriteTables(order, this, Finish(std::move(done), tr("Zapsáno"), tr("Zápis se nezdařil")),
                            Advance());
}

// The regulator's texts only name it in a file or a report: without them the work goes on.
void WindowJob::ReadIdent(int step, Reply<IdentRead> done) {
    Begin(step, false, tr(kReading));
    job_ = bus_.ReadIdent(this, Finish(std::move(done), QString(), QString()), Advance());
}

void WindowJob::ProbeDevice(Reply<ProbeAnswer> done) {
    Begin(0, false, tr("Kontroluji spojení…"));
    job_ =
        bus_.ProbeDevice(this, Finish(std::move(done), tr("Regulátor odpovídá"), tr("Regulátor neodpovídá")));
}

void WindowJob::StoreEeprom(Reply<EepromStored> done) {
    Begin(0, false, tr("Ukládám do EEPROM…"));
    job_ = bus_.StoreEeprom(
        this, Finish(std::move(done), tr("Uloženo do EEPROM"), tr("Zápis do EEPROM se nezdařil")));
}

bool WindowJob::Stop() {
    if (Writing()) return false;
    if (!job_) return true;
    bus_.Cancel(std::exchange(job_, 0));
    EndProgress(bar_);
    EnableButtons(true);
    emit said(QString());
    return true;
}

void WindowJob::Begin(int step, bool write, const QString& doing) {
    step_ = step;
    write_ = write;
    writing_.clear();
    if (!replying_) failure_.clear();
    EnableButtons(false);
    emit said(doing);
}

// The buttons stay disabled while the step runs: its messages come before the next job. How the
// job ended is said first, so that the step may say more and a job it starts says what it does.
template <class Result>
Reply<Result> WindowJob::Finish(Reply<Result> done, const QString& succeeded, const QString& failed) {
    return [this, done = std::move(done), succeeded, failed](const Result& result) {
        if (result.cancelled) return;  // stopped: the buttons were given back then
        job_ = 0;
        if (!result.ok && failure_.isEmpty()) failure_ = failed;
        emit said(failure_.isEmpty() ? succeeded : failure_);
        replying_ = true;
        if (done) done(result);
        replying_ = false;
        if (!job_) {
            EnableButtons(true);
            emit ended();
        }
    };
}

std::function<void()> WindowJob::Advance() {
    return [this] {
        AdvanceProgress(bar_, step_);
        // A write's tables end one by one; the next one is under way.
        if (!writing_.isEmpty()) writing_.removeFirst();
        if (!writing_.isEmpty()) emit said(WritingText(writing_.first()));
    };
}

void WindowJob::EnableButtons(bool enabled) {
    for (QWidget* button : buttons_) button->setEnabled(enabled);
}
