#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

// The chart's legend: one row per point, its colour mark, the time it was read and its value,
// shown from FirstValue on as far as the rows fit. The window scrolls it to the newest values.
class ValueLegend : public QWidget {
    Q_OBJECT
public:
    explicit ValueLegend(QWidget* parent = nullptr);

    void Append(const QString& time, const QString& value, const QColor& color);
    void RemoveFirst();
    [[nodiscard]] int Count() const { return static_cast<int>(rows_.size()); }

    [[nodiscard]] int FirstValue() const { return firstValue_; }
    void SetFirstValue(int first);
    // A row's time and value, as drawn.
    [[nodiscard]] QString RowText(int row) const;
    // Rows that fit at the last drawing (before the first drawing: those that fit now).
    [[nodiscard]] int RowsShown() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] int RowHeight() const;
    [[nodiscard]] int RowsThatFit() const;

    struct Row {
        QString time;
        QString value;
        QColor color;
    };
    QList<Row> rows_;
    int firstValue_ = 0;
    int rowsShown_ = -1;
};
