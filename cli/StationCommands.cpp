#include "StationCommands.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include "BackupFile.h"
#include "Link.h"
#include "PrintJson.h"
#include "QuickProbe.h"
#include "SerialChannel.h"
#include "ToolOptions.h"
#include "UsageError.h"
#include "VisibleText.h"

namespace {
constexpr int kProgressWidth = 50;

QString Text(const std::array<std::uint8_t, Link::kTextSize>& bytes) { return BackupFile::IdentText(bytes); }
}  // namespace

StationCommands::StationCommands(Link& link, SerialChannel& channel, QTextStream& out, QTextStream& err)
    : link_(link), channel_(&channel), out_(out), err_(err) {}

int StationCommands::PrepareScan(const QStringList& range) {
    if (!range.isEmpty() &&
        (range.size() != 2 || !ToolOptions::ParseInt(range[0], 0, Link::kHighestStation, first_) ||
         !ToolOptions::ParseInt(range[1], first_, Link::kHighestStation, last_)))
        return UsageProblem(
            err_, QStringLiteral("scan takes no range or FIRST LAST with 0 <= FIRST <= LAST <= 126"));
    return Done;
}

int StationCommands::Probe(bool json) {
    const int da = link_.GetDestAddress();
    const bool answers = link_.ProbeStation() != 0;
    if (json)
        PrintJson(out_, QJsonDocument(QJsonObject{{"address", da}, {"answers", answers}}));
    else if (answers)
        out_ << "station " << da << " answers" << Qt::endl;
    if (answers) return Done;
    err_ << "no answer from station " << da << Qt::endl;
    return NoAnswer;
}

int StationCommands::Scan(bool progress, bool quick, bool json) {
    const auto clearProgress = [&] {
        if (progress) err_ << '\r' << QString(kProgressWidth, QLatin1Char(' ')) << '\r' << Qt::flush;
    };
    const std::uint8_t chosen = link_.GetDestAddress();
    int waitMs = 0;
    if (quick && channel_) {
        int spentMs = 0;
        const bool measured = ProbeWithin(link_, *channel_, chosen, 0, &spentMs);
        waitMs = QuickProbeWaitMs(channel_->PortBaudRate(), measured ? spentMs : -1);
        err_ << "quick scan: " << waitMs << " ms for each answer ("
             << (measured ? QStringLiteral("station %1 answered in %2 ms").arg(chosen).arg(spentMs)
                          : QStringLiteral("no station at %1 to measure").arg(chosen))
             << ")" << Qt::endl;
    }
    QJsonArray found;
    for (int address = first_; address <= last_; ++address) {
        if (progress) {
            err_ << '\r'
                 << QStringLiteral("probing %1 (%2 to %3), %4 found")
                        .arg(address)
                        .arg(first_)
                        .arg(last_)
                        .arg(found.size())
                        .leftJustified(kProgressWidth)
                 << Qt::flush;
        }
        link_.SetDestAddress(address);
        const bool answered =
            waitMs > 0 ? ProbeWithin(link_, *channel_, address, waitMs) : link_.ProbeStation() != 0;
        if (answered) {
            clearProgress();
            if (!json) out_ << address << Qt::endl;
            found.append(address);
        }
    }
    clearProgress();
    link_.SetDestAddress(chosen);
    if (json) PrintJson(out_, QJsonDocument(found));
    if (found.isEmpty()) err_ << "no station answered" << Qt::endl;
    return found.isEmpty() ? NoAnswer : Done;
}

int StationCommands::Ident(bool json) {
    const int type = link_.ReadIdentText(0);
    const int version = link_.ReadIdentText(4);
    if (json) {
        // JSON escapes every control character itself.
        PrintJson(out_, QJsonDocument(QJsonObject{
                            {"address", link_.GetDestAddress()},
                            {"type", type ? QJsonValue(Text(link_.TypeText())) : QJsonValue()},
                            {"version", version ? QJsonValue(Text(link_.VersionText())) : QJsonValue()}}));
    } else {
        // The regulator's bytes never reach the terminal raw.
        if (type) out_ << "type: " << VisibleText(Text(link_.TypeText())) << Qt::endl;
        if (version) out_ << "version: " << VisibleText(Text(link_.VersionText())) << Qt::endl;
    }
    if (!(type & version)) {
        err_ << "no valid answer to the " << (type ? "version" : "type") << " text request" << Qt::endl;
        return NoAnswer;
    }
    return Done;
}
