/*
 * Reads measurements from one or more stations again and again and prints a line for each attempt.
 * Prepare sets the interval and count and must succeed before Run. In Run the schedule says which
 * station is due, the reopener tells whether the port's device is there, and the outcome of each
 * read goes back to the schedule, which decides the next turn from it.
 */
#include "MonitorCommand.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <thread>

#include "IsoTime.h"
#include "Link.h"
#include "ShownReading.h"
#include "StationSchedule.h"
#include "ToolOptions.h"
#include "UsageError.h"

MonitorCommand::MonitorCommand(Link& link, SerialChannel& channel, QTextStream& out, QTextStream& err)
    : link_(link), reopener_(&channel), out_(out), err_(err) {}

int MonitorCommand::Prepare(const QCommandLineParser& options) {
    QString problem;
    if (!ToolOptions::ReadInterval(options, intervalSeconds_, problem)) return UsageProblem(err_, problem);
    if (options.isSet("count") && !ToolOptions::ParseInt(options.value("count"), 0, 1000000000, count_))
        return UsageProblem(err_, QStringLiteral("--count takes a whole number, 0 for endless"));
    return Done;
}

int MonitorCommand::Run(bool json, const std::vector<int>& stations) {
    // Lines that scripts read: the same numbers and time of day in every locale.
    const QLocale c = QLocale::c();
    const bool several = stations.size() > 1;
    StationSchedule schedule(std::chrono::milliseconds(static_cast<qint64>(intervalSeconds_ * 1000)));
    for (int address : stations) schedule.Add(address, StationSchedule::Clock::now());
    // The count is a total over the stations: --count 3 with two stations ends after 6 reads,
    // whichever stations they went to. It is held in 64 bits because a billion times several
    // stations exceeds an int.
    const qint64 reads = static_cast<qint64>(count_) * static_cast<qint64>(stations.size());
    int failed = 0;
    for (qint64 i = 0; count_ <= 0 || i < reads; ++i) {
        const auto next = schedule.NextDue();
        // One sleep lasts 24 hours at most; a longer wait is made of several rounds.
        if (next > StationSchedule::Clock::now())
            std::this_thread::sleep_until(
                std::min(next, StationSchedule::Clock::now() + std::chrono::hours(24)));
        const int address = schedule.Due(StationSchedule::Clock::now());
        // Woken with no station due yet, as after a capped sleep: the step back cancels the loop's
        // increment, so this round does not use up a read.
        if (address < 0) {
            --i;
            continue;
        }
        // Taken before the wait for a missing device, so the schedule is told of the whole turn
        // and not just of the read.
        const auto started = StationSchedule::Clock::now();
        link_.SetDestAddress(address);
        // While the device is gone, at least until the next try: no line faster than that.
        if (reopener_.Gone()) QThread::msleep(static_cast<unsigned long>(reopener_.MsUntilNextTry()));
        const bool gone = PortGone();
        // The port is checked before the read, to skip it when the device is gone, and again after
        // a failed one, to tell a device lost meanwhile from a station that gave no valid answer.
        const bool read = !gone && link_.ReadTable(16);
        const bool lost = gone || (!read && PortGone());
        // Without the device no station can answer: none is asked less often for it.
        schedule.Read(address, read || lost, started, StationSchedule::Clock::now());
        const QDateTime now = QDateTime::currentDateTime();
        const QString time = json ? IsoTimeWithOffset(now) : now.time().toString(Qt::ISODate);
        const QString at = several ? QStringLiteral("%1;  ").arg(address) : QString();
        if (!read) {
            ++failed;
            const char* error = lost ? "port unavailable" : "no valid answer";
            err_ << at << time << "  " << error << Qt::endl;
            // The error goes to err in either mode; with JSON it also goes to out as an object, so
            // the stream shows the gap with its time. A failed attempt counts towards --count like
            // a good one.
            if (json) {
                QJsonObject line{{"time", time}, {"error", error}};
                if (several) line.insert("address", address);
                out_ << QJsonDocument(line).toJson(QJsonDocument::Compact) << Qt::endl;
            }
            continue;
        }
        const ShownReading shown(link_.Image().Measurements);
        if (json) {
            QJsonObject line = shown.Json();
            line.insert("time", time);
            if (several) line.insert("address", address);
            out_ << QJsonDocument(line).toJson(QJsonDocument::Compact) << Qt::endl;
            continue;
        }
        // With several stations the address leads the row and the time ends it: "5;  ", the
        // values, then 14:02:11.
        out_ << at << (shown.Texts(c) + QStringList{time}).join(QStringLiteral(";  ")) << Qt::endl;
    }
    // A single failed read makes the status NoAnswer, even when the others succeeded. An endless
    // run does not get here, as the loop has no other way out.
    return failed ? NoAnswer : Done;
}

// Check comes before Gone, so the answer follows any change just found. A change is told on err,
// and a state that merely lasts prints nothing, however often this is called.
bool MonitorCommand::PortGone() {
    const PortReopener::Change change = reopener_.Check();
    if (change != PortReopener::Change::None) err_ << reopener_.Describe(change) << Qt::endl;
    return reopener_.Gone();
}
