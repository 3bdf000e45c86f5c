#include "TrendCsv.h"

#include <QDateTime>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "IsoTime.h"
#include "WrittenFile.h"

namespace {
// The shortest text that reads back as the same float, with a dot whatever the locale.
QByteArray Number(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? QByteArray(buffer, end - buffer) : QByteArray();
}

// The last column's header: how far the computer's clock moved just before the reading.
const QByteArray kJumpTitle = QByteArrayLiteral("skok času počítače [s]");

// Milliseconds as seconds, in the fewest digits: -3600, 2.5.
QByteArray Seconds(qint64 ms) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, double(ms) / 1000);
    return ec == std::errc() ? QByteArray(buffer, end - buffer) : QByteArray();
}

QByteArray IsoTime(qint64 ms) { return IsoTimeWithOffset(QDateTime::fromMSecsSinceEpoch(ms)).toLatin1(); }
}  // namespace

QByteArray TrendCsv::Text(const TrendHistory& history, qint64 from, qint64 to, const Shown& shown) {
    QByteArray text = QByteArrayLiteral("čas");
    for (int s = 0; s < TrendHistory::SeriesCount; ++s)
        if (shown[s]) text += ',' + TrendHistory::SeriesTitle(s).toUtf8();
    text += ',' + kJumpTitle + '\n';
    // In the order read: after the clock was set back, the hour read again follows the one
    // before, each reading at its own time.
    for (int k = 0; k < history.StretchCount(); ++k) {
        const TrendHistory::Stretch stretch = history.StretchAt(k);
        const int end = history.LowerBound(to + 1, stretch);
        for (int i = history.LowerBound(from, stretch); i < end; ++i) {
            if (history.IsGap(i)) continue;
            text += IsoTime(history.TimeAt(i));
            for (int s = 0; s < TrendHistory::SeriesCount; ++s) {
                if (!shown[s]) continue;
                text += ',';
                const float v = history.ValueAt(s, i);
                if (std::isnan(v)) continue;
                // The deviation is the difference of two values shown with one decimal: one
                // decimal says it whole, where the float's own digits would add noise (-0.29999924).
                text += s == TrendHistory::Deviation ? QByteArray::number(v, 'f', 1) : Number(v);
            }
            text += ',';
            if (const qint64 jump = history.JumpBefore(i)) text += Seconds(jump);
            text += '\n';
        }
    }
    return text;
}

bool TrendCsv::Write(const QString& path, const TrendHistory& history, qint64 from, qint64 to,
                     const Shown& shown, QString& error) {
    const QByteArray text = Text(history, from, to, shown);
    WrittenFile file(path);
    // commit() alone does not report a failing final flush.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush() &&
                         file.error() == QFileDevice::NoError && file.commit();
    if (!written) error = file.errorString();
    return written;
}
