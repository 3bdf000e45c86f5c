#include "TrafficLines.h"

#include <QBrush>
#include <QColor>
#include <algorithm>
#include <utility>

TrafficLines::TrafficLines(int capacity, QObject* parent) : QAbstractListModel(parent), capacity_(capacity) {}

int TrafficLines::Append(const QList<Line>& lines) {
    int poppedLines = 0;
    int poppedErrors = 0;
    for (const Line& line : lines) {
        if (line.error) errors_.push_back(first_ + static_cast<qint64>(lines_.size()));
        QByteArray text = line.text.toUtf8();
        text.squeeze();  // the conversion leaves room for three bytes a character
        QByteArray czech = line.czech == line.text ? QByteArray() : line.czech.toUtf8();
        czech.squeeze();
        lines_.push_back({std::move(text), std::move(czech), line.date.toJulianDay(), line.error});
        if (lines_.size() <= static_cast<std::size_t>(capacity_)) continue;
        lines_.pop_front();
        ++first_;
        ++poppedLines;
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
    lines_.clear();
    errors_.clear();
    shown_ = 0;
    endResetModel();
}

void TrafficLines::SetErrorsOnly(bool errorsOnly) {
    if (errorsOnly == errorsOnly_) return;
    beginResetModel();
    errorsOnly_ = errorsOnly;
    shown_ = CountShown();
    endResetModel();
}

int TrafficLines::CountShown() const {
    return static_cast<int>(errorsOnly_ ? errors_.size() : lines_.size());
}

void TrafficLines::Reshow(int dropped) {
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
        emit dataChanged(index(0), index(shown_ - 1), {Qt::DisplayRole, Qt::ForegroundRole});
}

const TrafficLines::Stored& TrafficLines::ShownLine(int row) const {
    if (!errorsOnly_) return lines_[static_cast<std::size_t>(row)];
    return lines_[static_cast<std::size_t>(errors_[static_cast<std::size_t>(row)] - first_)];
}

QStringList TrafficLines::Shown() const {
    QStringList texts;
    texts.reserve(shown_);
    for (int row = 0; row < shown_; ++row) texts.append(QString::fromUtf8(ShownLine(row).text));
    return texts;
}

QStringList TrafficLines::Saved() const {
    QStringList texts;
    texts.reserve(shown_);
    for (int row = 0; row < shown_; ++row) {
        const Stored& line = ShownLine(row);
        texts.append(QDate::fromJulianDay(line.day).toString(Qt::ISODate) + QLatin1Char(' ') +
                     QString::fromUtf8(line.czech.isEmpty() ? line.text : line.czech));
    }
    return texts;
}

int TrafficLines::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

QVariant TrafficLines::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shown_) return {};
    const Stored& line = ShownLine(index.row());
    if (role == Qt::DisplayRole) return QString::fromUtf8(line.text);
    if (role == Qt::ForegroundRole && line.error) return QBrush(QColor(0xB0, 0x00, 0x00));
    return {};
}
