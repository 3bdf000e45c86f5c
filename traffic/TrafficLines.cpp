/*
 * Maps view rows to telegram lines through running line numbers. Append stores lines and numbers
 * the errors among them, and the rows are either the whole ring or the error numbers alone.
 * ShownNumber turns a row into a number and Line turns the number into its stored entry. Views are
 * told only through Reshow or a model reset, and shown_ holds the row count they were last told,
 * so it has to change between the begin and end calls.
 */
#include "TrafficLines.h"

#include <QBrush>
#include <QColor>
#include <QDate>
#include <QTime>
#include <algorithm>
#include <utility>

#include "TrafficDecoder.h"

namespace {
// Several screenfuls of rows: the ones in view and those just scrolled past.
constexpr qsizetype kWordedKept = 2048;
}  // namespace

TrafficLines::TrafficLines(int capacity, QObject* parent) : QAbstractListModel(parent), capacity_(capacity) {}

int TrafficLines::Append(const QList<TrafficEntry>& lines) {
    int poppedLines = 0;
    int poppedErrors = 0;
    for (const TrafficEntry& entry : lines) {
        // The number is taken before the push: with first_ 5 and three lines kept (5 to 7), the
        // new one is 8.
        if (entry.IsError()) errors_.push_back(first_ + static_cast<qint64>(lines_.size()));
        lines_.push_back({entry.bytes, entry.date.toJulianDay(), entry.time.msecsSinceStartOfDay(),
                          entry.first, entry.second, entry.verdict, entry.sent});
        if (lines_.size() <= static_cast<std::size_t>(capacity_)) continue;
        lines_.pop_front();
        ++first_;
        ++poppedLines;
        // The error numbers ascend and one line goes out at a time, so only the front one can have
        // left the ring.
        if (!errors_.empty() && errors_.front() < first_) {
            errors_.pop_front();
            ++poppedErrors;
        }
    }
    // Lines of this batch that went out again at once were never shown.
    const int dropped = std::min(errorsOnly_ ? poppedErrors : poppedLines, shown_);
    Reshow(dropped);
    return dropped;
}

void TrafficLines::Clear() {
    beginResetModel();
    // Numbering goes on after a clear: with first_ 10 and four lines, the next line is 14, so a
    // text cached under an old number is never taken for a new line's.
    first_ += static_cast<qint64>(lines_.size());
    lines_.clear();
    errors_.clear();
    worded_.clear();
    shown_ = 0;
    endResetModel();
}

void TrafficLines::SetErrorsOnly(bool errorsOnly) {
    if (errorsOnly == errorsOnly_) return;
    // Each row may now stand for a different line, hence a full reset; worded_ stays valid because
    // it goes by line number.
    beginResetModel();
    errorsOnly_ = errorsOnly;
    shown_ = CountShown();
    endResetModel();
}

int TrafficLines::CountShown() const {
    return static_cast<int>(errorsOnly_ ? errors_.size() : lines_.size());
}

void TrafficLines::Reshow(int dropped) {
    // Rows are added or removed at the end even though lines leave at the front. With four errors
    // shown, two gone and one new, row 3 is removed and rows 0 to 2 are reported as changed.
    const int count = CountShown();
    if (count > shown_) {
        beginInsertRows({}, shown_, count - 1);
        shown_ = count;
        endInsertRows();
    } else if (count < shown_) {
        beginRemoveRows({}, count, shown_ - 1);
        shown_ = count;
        endRemoveRows();
    }
    // The rows that stayed now hold the lines that followed them.
    if (dropped > 0 && shown_ > 0)
        emit dataChanged(index(0), index(shown_ - 1), {Qt::DisplayRole, Qt::ForegroundRole, kNumberRole});
}

qint64 TrafficLines::ShownNumber(int row) const {
    return errorsOnly_ ? errors_[static_cast<std::size_t>(row)] : first_ + row;
}

const TrafficLines::Stored& TrafficLines::Line(qint64 number) const {
    return lines_[static_cast<std::size_t>(number - first_)];
}

QString TrafficLines::Text(const Stored& line, bool czech) {
    TrafficEntry entry;
    entry.time = QTime::fromMSecsSinceStartOfDay(line.msOfDay);
    entry.sent = line.sent;
    entry.bytes = line.bytes;
    entry.verdict = line.verdict;
    entry.first = line.first;
    entry.second = line.second;
    return TrafficDecoder::Format(entry,
                                  czech ? TrafficDecoder::Wording::Czech : TrafficDecoder::Wording::Shown);
}

QStringList TrafficLines::Shown() const {
    QStringList texts;
    texts.reserve(shown_);
    // Worded past the cache, so a walk through the whole ring does not push out the texts of the
    // rows in view.
    for (int row = 0; row < shown_; ++row) texts.append(Text(Line(ShownNumber(row)), false));
    return texts;
}

QStringList TrafficLines::Saved() const {
    QStringList texts;
    texts.reserve(shown_);
    for (int row = 0; row < shown_; ++row) {
        const Stored& line = Line(ShownNumber(row));
        texts.append(QDate::fromJulianDay(line.day).toString(Qt::ISODate) + QLatin1Char(' ') +
                     Text(line, true));
    }
    return texts;
}

int TrafficLines::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

QVariant TrafficLines::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shown_) return {};
    const qint64 number = ShownNumber(index.row());
    if (role == kNumberRole) return number;
    const Stored& line = Line(number);
    if (role == Qt::DisplayRole) {
        auto found = worded_.constFind(number);
        if (found != worded_.constEnd()) return *found;
        // Texts of lines gone from the ring stay until this clearing; no row leads to their
        // numbers any more.
        if (worded_.size() >= kWordedKept) worded_.clear();
        return *worded_.insert(number, Text(line, false));
    }
    const bool error = line.verdict != Verdict::None && line.verdict != Verdict::Answered;
    if (role == Qt::ForegroundRole && error) return QBrush(QColor(0xB0, 0x00, 0x00));
    return {};
}
