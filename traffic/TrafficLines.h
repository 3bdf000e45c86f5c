#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <deque>

// The traffic window's lines: a ring of the last capacity lines, shown whole or only the errors
// among them, each also as a saved file keeps it: in Czech, led by its date. Once the ring is full a new line
// pushes the oldest out and the rows keep their count, so a view repaints what it shows instead of laying out
// a hundred thousand rows again.
class TrafficLines : public QAbstractListModel {
    Q_OBJECT
public:
    struct Line {
        QString text;  // in the program's language
        bool error = false;
        QDate date;
        QString czech;  // the text in Czech where the program speaks another language
    };

    explicit TrafficLines(int capacity, QObject* parent = nullptr);

    // Returns how many of the rows shown before went out at the front.
    int Append(const QList<Line>& lines);
    void Clear();
    void SetErrorsOnly(bool errorsOnly);

    [[nodiscard]] int Kept() const { return static_cast<int>(lines_.size()); }
    [[nodiscard]] QStringList Shown() const;
    // The rows shown as a file keeps them: "2027-01-04 14:03:27.512 -> …", in Czech.
    [[nodiscard]] QStringList Saved() const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

private:
    [[nodiscard]] int CountShown() const;
    // Tells the views that the shown rows are now count, those before them dropped at the front.
    void Reshow(int dropped);

    // A line as it is kept: in UTF-8 and no larger than it is. Kept as it arrives (UTF-16, with
    // the room its formatting left) a full ring took half the program's memory budget.
    struct Stored {
        QByteArray text;
        QByteArray czech;  // empty when the text is Czech
        qint64 day = 0;    // the date's Julian day
        bool error = false;
    };
    [[nodiscard]] const Stored& ShownLine(int row) const;

    const int capacity_;
    std::deque<Stored> lines_;
    qint64 first_ = 0;           // number of the oldest line kept, counting from the first ever
    std::deque<qint64> errors_;  // numbers of the error lines kept
    bool errorsOnly_ = false;
    int shown_ = 0;  // rows the views know of
};
