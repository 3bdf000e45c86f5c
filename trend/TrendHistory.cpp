/*
 * Keeps timed rows of five values in a fixed ring, with a second ring of ten-second summaries
 * beside it, and reduces a time span to pixel columns. Add and AddGap both end in Push, which
 * stores the row, records a new stretch or jump, updates the summary and drops rows that are too
 * old. Stretches, jumps and summaries refer to rows by a number counted since the start, which
 * stays valid as the ring turns; subtracting OldestRow() gives the index the public methods take.
 */
#include "TrendHistory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {
const char* const kSeriesNames[TrendHistory::SeriesCount] = {
    QT_TRANSLATE_NOOP("TrendHistory", "teplota vody"), QT_TRANSLATE_NOOP("TrendHistory", "venkovní teplota"),
    QT_TRANSLATE_NOOP("TrendHistory", "žádaná"), QT_TRANSLATE_NOOP("TrendHistory", "útlum"),
    QT_TRANSLATE_NOOP("TrendHistory", "odchylka")};
}  // namespace

QString TrendHistory::SeriesName(int series) {
    return series >= 0 && series < SeriesCount ? QString::fromUtf8(kSeriesNames[series]) : QString();
}

QString TrendHistory::ShownName(int series) {
    return series >= 0 && series < SeriesCount ? tr(kSeriesNames[series]) : QString();
}

// At least one slot, since Slot() divides by capacity_. With the defaults the summary ring gets
// 86,400,000 / 10,000 + 2 = 8,642 entries.
TrendHistory::TrendHistory(int capacity, qint64 maxAgeMs)
    : capacity_(std::max(1, capacity)), maxAgeMs_(maxAgeMs) {
    times_.resize(capacity_);
    for (auto& series : values_) series.resize(capacity_);
    // Enough for the whole age and the summaries at either end it cuts through.
    summaries_.resize(std::size_t(std::clamp<qint64>(maxAgeMs_ / kSummaryMs + 2, 2, capacity_ + 1)));
}

void TrendHistory::Add(qint64 ms, const Values& values) {
    Values kept = values;
    for (float& v : kept)
        if (!std::isfinite(v)) v = std::numeric_limits<float>::quiet_NaN();
    Push(ms, kept, true);
}

void TrendHistory::AddGap(qint64 ms) {
    if (size_ > 0 && IsGap(size_ - 1)) return;
    Values none;
    none.fill(std::numeric_limits<float>::quiet_NaN());
    // Not a reading, so a jump noted before stays pending for the next one.
    Push(ms, none, false);
}

void TrendHistory::NoteJump(qint64 ms) { pendingJump_ = ms; }

// stretchStarts_ leaves out the first stretch, so stretch k begins at entry k - 1. With 50 rows
// held from number 100 on and a start at 120, stretch 0 is rows 0 to 19 and stretch 1 rows 20 to
// 49.
TrendHistory::Stretch TrendHistory::StretchAt(int k) const {
    const qint64 oldest = OldestRow();
    const int begin = k == 0 ? 0 : int(stretchStarts_[std::size_t(k - 1)] - oldest);
    const int end = k + 1 < StretchCount() ? int(stretchStarts_[std::size_t(k)] - oldest) : size_;
    return {begin, end};
}

qint64 TrendHistory::JumpBefore(int i) const {
    const qint64 row = OldestRow() + i;
    // INT64_MIN sorts before the jump sizes, so the search lands on the row's own entry if it has
    // one.
    const auto at = std::lower_bound(jumps_.begin(), jumps_.end(), std::pair<qint64, qint64>(row, INT64_MIN));
    return at != jumps_.end() && at->first == row ? at->second : 0;
}

bool TrendHistory::IsGap(int i) const {
    const int slot = Slot(i);
    for (const auto& series : values_)
        if (!std::isnan(series[slot])) return false;
    return true;
}

void TrendHistory::Push(qint64 ms, const Values& values, bool reading) {
    // Taken before the oldest row is evicted: with a capacity of 1 there would be no last time
    // left to compare with.
    const bool back = size_ > 0 && ms < LastTime();
    qint64 jump = 0;
    if (reading) {
        jump = pendingJump_ != 0 ? pendingJump_ : back ? ms - LastTime() : 0;
        pendingJump_ = 0;
    }
    // In a full ring the slot freed here is the one written next: capacity 4 and head_ 3 give
    // head_ 0, size_ 3 and Slot(3) = 3.
    if (size_ == capacity_) {
        head_ = (head_ + 1) % capacity_;
        --size_;
    }
    const int slot = Slot(size_);
    times_[slot] = ms;
    for (int s = 0; s < SeriesCount; ++s) values_[s][slot] = values[s];
    ++size_;
    // Until the increment below, added_ is this row's number, which stretchStarts_, jumps_ and
    // Summarise store. DropOld must come after it, as OldestRow() is right again once size_ and
    // added_ have both grown.
    if (back) stretchStarts_.push_back(added_);
    if (jump != 0) jumps_.emplace_back(added_, jump);
    Summarise(ms, values, back);
    ++added_;
    DropOld(ms);
}

void TrendHistory::Summarise(qint64 ms, const Values& values, bool newStretch) {
    // Rounds down for times before 1970 too: -1 gives key -1, where plain division would give 0
    // and join it with the times after the epoch.
    const qint64 key = ms >= 0 ? ms / kSummaryMs : (ms - kSummaryMs + 1) / kSummaryMs;
    const int ring = int(summaries_.size());
    if (summaryCount_ == 0 || newStretch || SummaryAt(summaryCount_ - 1).key != key) {
        if (summaryCount_ == ring) {
            summaryHead_ = (summaryHead_ + 1) % ring;
            --summaryCount_;
        }
        Summary& fresh = summaries_[(summaryHead_ + summaryCount_) % ring];
        fresh = Summary();
        fresh.key = key;
        fresh.firstRow = added_;
        fresh.firstTime = ms;
        ++summaryCount_;
    }
    Summary& summary = summaries_[(summaryHead_ + summaryCount_ - 1) % ring];
    for (int s = 0; s < SeriesCount; ++s) {
        Extremes& e = summary.series[s];
        const float v = values[s];
        if (std::isnan(v)) {
            if (!e.any) e.brokenBefore = true;
            e.endsBroken = true;
            continue;
        }
        if (!e.any) {
            e.any = true;
            e.min = e.max = e.first = v;
        } else {
            e.min = std::min(e.min, v);
            e.max = std::max(e.max, v);
        }
        e.last = v;
        e.endsBroken = false;
    }
}

void TrendHistory::DropOld(qint64 newest) {
    // Age is measured from the row just added; a row with a later time, left by a clock set back,
    // has a negative age and stops the loop. Summaries are not trimmed here: Columns passes over
    // those whose first row is gone.
    while (size_ > 0 && newest - TimeAt(0) > maxAgeMs_) {
        head_ = (head_ + 1) % capacity_;
        --size_;
    }
    // A stretch that starts at the oldest row held is the first.
    while (!stretchStarts_.empty() && stretchStarts_.front() <= OldestRow()) stretchStarts_.pop_front();
    while (!jumps_.empty() && jumps_.front().first < OldestRow()) jumps_.pop_front();
}

int TrendHistory::LowerBound(qint64 ms) const {
    return size_ == 0 ? 0 : LowerBound(ms, StretchAt(StretchCount() - 1));
}

// Needs times that do not go down within the stretch, and returns the first of equal ones: for 10,
// 20, 20, 30 and ms 20 it gives the second row. Asked for to + 1 it gives an exclusive end that
// still includes to.
int TrendHistory::LowerBound(qint64 ms, const Stretch& stretch) const {
    int low = stretch.begin;
    int high = stretch.end;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (TimeAt(mid) < ms)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

std::size_t TrendHistory::Bytes() const {
    std::size_t bytes = sizeof(*this) + times_.capacity() * sizeof(qint64);
    for (const auto& series : values_) bytes += series.capacity() * sizeof(float);
    bytes += summaries_.capacity() * sizeof(Summary);
    return bytes;
}

// The column of each time, for times in order: each compared with the end of the column it is
// in, rather than divided, which on a whole day would cost more than the rest.
class TrendHistory::ColumnCursor {
public:
    ColumnCursor(qint64 from, qint64 to, int count) : from_(from), to_(to), count_(count), end_(End(0)) {}
    // Moves forward only, so the times passed must not go down, across all the walks that share
    // the cursor.
    int At(qint64 t) {
        while (t >= end_ && column_ + 1 < count_) end_ = End(++column_);
        return column_;
    }

private:
    // The first time beyond the column, rounded up: from 0 to 10 in 3 columns the ends are 4, 7
    // and 11, so the columns take 0-3, 4-6 and 7-10.
    [[nodiscard]] qint64 End(int column) const {
        return column + 1 >= count_ ? to_ + 1 : from_ + ((to_ - from_) * (column + 1) + count_ - 1) / count_;
    }
    qint64 from_;
    qint64 to_;
    int count_;
    int column_ = 0;
    qint64 end_;
};

// broken is carried in and out, so a gap at the end of one walk still breaks the line at the first
// reading of the next.
void TrendHistory::WalkRows(int series, int begin, int end, ColumnCursor& cursor, bool& broken,
                            std::vector<Column>& columns) const {
    const std::vector<float>& values = values_[series];
    int slot = begin < size_ ? Slot(begin) : 0;
    for (int i = begin; i < end; ++i, slot = slot + 1 == capacity_ ? 0 : slot + 1) {
        const float v = values[slot];
        if (std::isnan(v)) {
            broken = true;
            continue;
        }
        Column& column = columns[cursor.At(times_[slot])];
        if (!column.any) {
            column.any = true;
            column.brokenBefore = broken;
            column.min = column.max = column.first = v;
        } else {
            column.min = std::min(column.min, v);
            column.max = std::max(column.max, v);
        }
        column.last = v;
        broken = false;
    }
}

std::vector<TrendHistory::Column> TrendHistory::Columns(int series, const Stretch& stretch, qint64 from,
                                                        qint64 to, int count, bool rowsOnly) const {
    std::vector<Column> columns(std::max(0, count));
    if (count <= 0 || stretch.begin >= stretch.end || to < from) return columns;
    const int begin = LowerBound(from, stretch);
    const int end = LowerBound(to + 1, stretch);
    ColumnCursor cursor(from, to, count);
    bool broken = true;  // the span's start
    // A day in 800 columns gives 108,000 ms each and uses summaries; an hour gives 4,500 ms and
    // walks the rows.
    if (rowsOnly || (to - from) / count < kSummaryColumnMs) {
        WalkRows(series, begin, end, cursor, broken, columns);
        return columns;
    }
    // Whole summaries of rows still held, of this stretch and within the span; the rows before
    // and after them one by one. A stretch starts a summary, so none holds rows of two.
    const qint64 oldestRow = OldestRow();
    const qint64 stretchFrom = oldestRow + stretch.begin;
    const qint64 stretchTo = oldestRow + stretch.end;
    const auto firstSummaryFrom = [&](qint64 row) {
        int low = 0, high = summaryCount_;
        while (low < high) {
            const int mid = (low + high) / 2;
            if (SummaryAt(mid).firstRow < row)
                low = mid + 1;
            else
                high = mid;
        }
        return low;
    };
    // A summary whose first rows were dropped has a firstRow below stretchFrom and is passed over,
    // as its extremes still count them; its remaining rows are walked one by one.
    const int stretchFirst = firstSummaryFrom(stretchFrom);
    const int stretchLast = firstSummaryFrom(stretchTo);
    int first = 0;
    int last = stretchLast;
    {
        // With from 25,000 the first summary is key 3, starting at 30,000; with to 59,999 key 5
        // still counts, as its last millisecond is 59,999.
        int low = stretchFirst, high = stretchLast;
        while (low < high) {
            const int mid = (low + high) / 2;
            if (SummaryAt(mid).key * kSummaryMs < from)
                low = mid + 1;
            else
                high = mid;
        }
        first = low;
        low = first;
        high = stretchLast;
        while (low < high) {
            const int mid = (low + high) / 2;
            if ((SummaryAt(mid).key + 1) * kSummaryMs - 1 <= to)
                low = mid + 1;
            else
                high = mid;
        }
        last = low;  // the summaries first to last - 1 lie wholly in the span
    }
    if (first >= last) {
        WalkRows(series, begin, end, cursor, broken, columns);
        return columns;
    }
    const qint64 wholeFrom = SummaryAt(first).firstRow - oldestRow;
    const qint64 wholeTo = last < stretchLast ? SummaryAt(last).firstRow - oldestRow : stretch.end;
    WalkRows(series, begin, int(wholeFrom), cursor, broken, columns);
    for (int i = first; i < last; ++i) {
        const Summary& summary = SummaryAt(i);
        const Extremes& e = summary.series[series];
        if (e.any) {
            Column& column = columns[cursor.At(summary.firstTime)];
            if (!column.any) {
                column.any = true;
                column.brokenBefore = broken || e.brokenBefore;
                column.min = e.min;
                column.max = e.max;
                column.first = e.first;
            } else {
                column.min = std::min(column.min, e.min);
                column.max = std::max(column.max, e.max);
            }
            column.last = e.last;
            broken = e.endsBroken;
        } else if (e.endsBroken) {
            // No number in this summary: there is no point to draw, but the next reading starts a
            // new line.
            broken = true;
        }
    }
    WalkRows(series, int(wholeTo), end, cursor, broken, columns);
    return columns;
}
