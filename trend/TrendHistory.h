#pragma once

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>
#include <array>
#include <deque>
#include <utility>
#include <vector>

// The live values on a time axis: the last 24 hours of readings, at most one a second, in a ring
// reserved once. A value that is not a number is no point; a row of five of them marks a gap
// (a failed read, polling stopped), so a line is never drawn across a time with no readings.
class TrendHistory {
    Q_DECLARE_TR_FUNCTIONS(TrendHistory)

public:
    enum Series { Water, Outdoor, Demanded, Attenuation, Deviation, SeriesCount };
    using Values = std::array<float, SeriesCount>;

    static constexpr int kMaxReadings = 86400;
    static constexpr qint64 kMaxAgeMs = 24LL * 60 * 60 * 1000;

    // The main window's caption of a series, in Czech as the CSV file's column headers keep it;
    // all five are in °C.
    static QString SeriesName(int series);
    // The caption with the unit, for the CSV file's column headers.
    static QString SeriesTitle(int series) { return SeriesName(series) + QStringLiteral(" [°C]"); }
    // The same in the program's language, for legends and check boxes.
    static QString ShownName(int series);
    static QString ShownTitle(int series) { return ShownName(series) + QStringLiteral(" [°C]"); }

    explicit TrendHistory(int capacity = kMaxReadings, qint64 maxAgeMs = kMaxAgeMs);

    // A reading made at ms since the epoch. Infinite values are kept as not a number. A time
    // before the newest (the computer's clock set back) starts a stretch of its own: the
    // readings keep the times they were made at.
    void Add(qint64 ms, const Values& values);
    // No reading at ms; a gap that follows a gap adds nothing.
    void AddGap(qint64 ms);
    // The computer's clock moved by ms beyond a steady clock (set forward or back, or the
    // computer slept): the next reading is marked with it.
    void NoteJump(qint64 ms);

    // Rows begin to end - 1, whose times are in order: a stretch ends where the computer's clock
    // went back, so that an hour set back is its own stretch rather than one drawn over the other.
    struct Stretch {
        int begin = 0;
        int end = 0;
    };
    [[nodiscard]] int StretchCount() const { return size_ == 0 ? 0 : int(stretchStarts_.size()) + 1; }
    // Stretch k, 0 the oldest.
    [[nodiscard]] Stretch StretchAt(int k) const;
    // How far the computer's clock moved just before row i, a reading, in ms: the jump noted,
    // or, where none was, the step back of a time before the one before it; 0 for none.
    [[nodiscard]] qint64 JumpBefore(int i) const;

    [[nodiscard]] int Size() const { return size_; }
    [[nodiscard]] bool Empty() const { return size_ == 0; }
    // Row i, 0 the oldest.
    [[nodiscard]] qint64 TimeAt(int i) const { return times_[Slot(i)]; }
    [[nodiscard]] float ValueAt(int series, int i) const { return values_[series][Slot(i)]; }
    [[nodiscard]] bool IsGap(int i) const;
    [[nodiscard]] qint64 FirstTime() const { return TimeAt(0); }
    [[nodiscard]] qint64 LastTime() const { return TimeAt(size_ - 1); }
    // The first row of the stretch at or after ms (its end when none).
    [[nodiscard]] int LowerBound(qint64 ms, const Stretch& stretch) const;
    // The same in the newest stretch (Size() when none).
    [[nodiscard]] int LowerBound(qint64 ms) const;
    // One pixel column of a series over a time span: the extremes of its readings, so that no
    // peak is lost, and the first and last, which the line joins to its neighbours.
    struct Column {
        bool any = false;
        bool brokenBefore = false;  // a gap, or the span's start, lies before its first reading
        float min = 0;
        float max = 0;
        float first = 0;
        float last = 0;
    };
    // The readings of series in the stretch from from to to (ms, both included) in count equal
    // columns. Where a column spans kSummaryColumnMs or more, whole summaries of kSummaryMs stand
    // for their readings, each in the column of its first reading (at most a quarter column
    // off); rowsOnly walks every reading.
    [[nodiscard]] std::vector<Column> Columns(int series, const Stretch& stretch, qint64 from, qint64 to,
                                              int count, bool rowsOnly = false) const;

    static constexpr qint64 kSummaryMs = 10000;
    static constexpr qint64 kSummaryColumnMs = 4 * kSummaryMs;

    // The rows' and summaries' memory, reserved at construction.
    [[nodiscard]] std::size_t Bytes() const;

private:
    // The readings of one series within one summary's time.
    struct Extremes {
        bool any = false;
        bool brokenBefore = false;  // a value that is no number came before its first reading
        bool endsBroken = false;    // and after its last one (or it had none but such values)
        float min = 0;
        float max = 0;
        float first = 0;
        float last = 0;
    };
    // The rows of kSummaryMs of time, so that a whole day is drawn from 8,640 of them rather than
    // from 86,400 readings.
    struct Summary {
        qint64 key = 0;        // its time / kSummaryMs
        qint64 firstRow = 0;   // the number of its first row, counted since the start
        qint64 firstTime = 0;  // the time of its first row
        std::array<Extremes, SeriesCount> series;
    };
    class ColumnCursor;

    [[nodiscard]] int Slot(int i) const { return (head_ + i) % capacity_; }
    void Push(qint64 ms, const Values& values, bool reading);
    void DropOld(qint64 newest);
    void Summarise(qint64 ms, const Values& values, bool newStretch);
    // The number of the oldest row held, counted since the start.
    [[nodiscard]] qint64 OldestRow() const { return added_ - size_; }
    [[nodiscard]] const Summary& SummaryAt(int i) const {
        return summaries_[(summaryHead_ + i) % summaries_.size()];
    }
    void WalkRows(int series, int begin, int end, ColumnCursor& cursor, bool& broken,
                  std::vector<Column>& columns) const;

    int capacity_;
    qint64 maxAgeMs_;
    std::vector<qint64> times_;
    std::array<std::vector<float>, SeriesCount> values_;
    int head_ = 0;  // slot of the oldest row
    int size_ = 0;
    qint64 added_ = 0;  // rows ever added: the oldest held is row added_ - size_

    // Rare, so kept apart from the rows: the numbers of the rows that start a stretch but the
    // first, and the rows after a jump of the clock with its size.
    std::deque<qint64> stretchStarts_;
    std::deque<std::pair<qint64, qint64>> jumps_;
    qint64 pendingJump_ = 0;

    std::vector<Summary> summaries_;  // a ring, oldest first
    int summaryHead_ = 0;
    int summaryCount_ = 0;
};
