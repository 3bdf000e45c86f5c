#include "TrendHistory.h"

#include <algorithm>
#include <cmath>
#include <limits>

QString TrendHistory::SeriesName(int series) {
    switch (series) {
        case Water: return QStringLiteral("teplota vody");
        case Outdoor: return QStringLiteral("venkovní teplota");
        case Demanded: return QStringLiteral("žádaná");
        case Attenuation: return QStringLiteral("útlum");
        case Deviation: return QStringLiteral("odchylka");
        default: return {};
    }
}

TrendHistory::TrendHistory(int capacity, qint64 maxAgeMs) : capacity_(std::max(1, capacity)), maxAgeMs_(maxAgeMs) {
    times_.resize(capacity_);
    for (auto& series : values_) series.resize(capacity_);
}

void TrendHistory::Add(qint64 ms, const Values& values) {
    Values kept = values;
    for (float& v : kept)
        if (!std::isfinite(v)) v = std::numeric_limits<float>::quiet_NaN();
    Push(ms, kept);
}

void TrendHistory::AddGap(qint64 ms) {
    if (size_ > 0 && IsGap(size_ - 1)) return;
    Values none;
    none.fill(std::numeric_limits<float>::quiet_NaN());
    Push(ms, none);
}

void TrendHistory::Clear() {
    head_ = 0;
    size_ = 0;
}

bool TrendHistory::IsGap(int i) const {
    const int slot = Slot(i);
    for (const auto& series : values_)
        if (!std::isnan(series[slot])) return false;
    return true;
}

void TrendHistory::Push(qint64 ms, const Values& values) {
    if (size_ > 0) ms = std::max(ms, LastTime());
    if (size_ == capacity_) {
        head_ = (head_ + 1) % capacity_;
        --size_;
    }
    const int slot = Slot(size_);
    times_[slot] = ms;
    for (int s = 0; s < SeriesCount; ++s) values_[s][slot] = values[s];
    ++size_;
    DropOld(ms);
}

void TrendHistory::DropOld(qint64 newest) {
    while (size_ > 0 && newest - TimeAt(0) > maxAgeMs_) {
        head_ = (head_ + 1) % capacity_;
        --size_;
    }
}

int TrendHistory::LowerBound(qint64 ms) const {
    int low = 0;
    int high = size_;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (TimeAt(mid) < ms) low = mid + 1;
        else high = mid;
    }
    return low;
}

std::size_t TrendHistory::Bytes() const {
    std::size_t bytes = sizeof(*this) + times_.capacity() * sizeof(qint64);
    for (const auto& series : values_) bytes += series.capacity() * sizeof(float);
    return bytes;
}

std::vector<TrendHistory::Column> TrendHistory::Columns(int series, qint64 from, qint64 to, int count) const {
    std::vector<Column> columns(std::max(0, count));
    if (count <= 0 || size_ == 0 || to < from) return columns;
    const int begin = LowerBound(from);
    const int end = LowerBound(to + 1);
    const std::vector<float>& values = values_[series];
    // Column c holds the times below its end, from + (c + 1) * span / count.
    const qint64 span = to - from;
    int c = 0;
    const auto columnEnd = [&](int column) {
        return column + 1 >= count ? to + 1 : from + (span * (column + 1) + count - 1) / count;
    };
    qint64 columnEnds = columnEnd(0);
    bool broken = true;
    Column* column = &columns[0];
    // Walks the slots themselves, and compares each time with the column's end: the ring's index
    // arithmetic and a division for every row would cost more than the rest on a whole day.
    int slot = Slot(begin);
    for (int i = begin; i < end; ++i, slot = slot + 1 == capacity_ ? 0 : slot + 1) {
        const float v = values[slot];
        if (std::isnan(v)) {
            broken = true;
            continue;
        }
        const qint64 t = times_[slot];
        if (t >= columnEnds) {
            while (t >= columnEnds && c + 1 < count) columnEnds = columnEnd(++c);
            column = &columns[c];
        }
        if (!column->any) {
            column->any = true;
            column->brokenBefore = broken;
            column->min = column->max = column->first = v;
        } else {
            column->min = std::min(column->min, v);
            column->max = std::max(column->max, v);
        }
        column->last = v;
        broken = false;
    }
    return columns;
}
