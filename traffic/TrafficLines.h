#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>

#include "TrafficEntry.h"

// The traffic window's lines: a ring of the last capacity lines, shown whole or only the errors
// among them, each also as a saved file keeps it: in Czech, led by its date. A line is kept as the
// link's telegram and verdict, not as text: it is worded only when it is looked at (a row in view,
// the lines saved), so lines that arrive out of sight, or scroll past, cost no wording and a
// fraction of a text's memory. Once the ring is full a new line pushes the oldest out and the rows
// keep their count, so a view repaints what it shows instead of laying out a hundred thousand rows
// again.
class TrafficLines : public QAbstractListModel {
    Q_OBJECT
public:
    // With Qt::DisplayRole a row's text; with this role the number of its line, counted from the
    // first line ever added, which stays the line's while it is kept.
    static constexpr int kNumberRole = Qt::UserRole;

    explicit TrafficLines(int capacity, QObject* parent = nullptr);

    // Returns how many of the rows shown before went out at the front.
    int Append(const QList<TrafficEntry>& lines);
    void Clear();
    void SetErrorsOnly(bool errorsOnly);

    [[nodiscard]] int Kept() const { return static_cast<int>(lines_.size()); }
    // The rows shown, in the program's language.
    [[nodiscard]] QStringList Shown() const;
    // The rows shown as a file keeps them: "2027-01-04 14:03:27.512 -> …", in Czech.
    [[nodiscard]] QStringList Saved() const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

private:
    [[nodiscard]] int CountShown() const;
    // Tells the views that the shown rows are now count, those before them dropped at the front.
    void Reshow(int dropped);

    // What the wording of a line needs, and no more.
    struct Stored {
        QByteArray bytes;
        qint64 day = 0;  // the date's Julian day
        int msOfDay = 0;
        int first = 0;
        int second = 0;
        Verdict verdict = Verdict::None;
        bool sent = false;
    };
    [[nodiscard]] qint64 ShownNumber(int row) const;
    [[nodiscard]] const Stored& Line(qint64 number) const;
    [[nodiscard]] static QString Text(const Stored& line, bool czech);

    const int capacity_;
    std::deque<Stored> lines_;
    qint64 first_ = 0;           // number of the oldest line kept
    std::deque<qint64> errors_;  // numbers of the error lines kept
    bool errorsOnly_ = false;
    int shown_ = 0;  // rows the views know of
    // The texts of the rows lately in view, by line number: a repaint words nothing again.
    mutable QHash<qint64, QString> worded_;
};
