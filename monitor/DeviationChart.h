#pragma once

#include <QColor>
#include <QStringList>
#include <QTime>
#include <QWidget>

class Dialogs;
class QLineSeries;
class QValueAxis;
class ValueLegend;

// The main window's chart of the deviation with its value legend beside it: the newest points,
// numbered on from the first, within the capacity plus one.
class DeviationChart : public QWidget {
    Q_OBJECT
public:
    explicit DeviationChart(QWidget* parent = nullptr);

    // At most one point goes per point added, so a lowered capacity shrinks nothing; a negative
    // one still never removes a point that is not there.
    void SetCapacity(int capacity) { capacity_ = capacity; }
    [[nodiscard]] int Capacity() const { return capacity_; }
    // at: when the value was read, shown beside it in the legend.
    void AppendPoint(float y, const QTime& at = QTime::currentTime());
    // The next point is numbered 1 again; the points shown stay.
    void RestartNumbering() { pointX_ = 0.0; }
    [[nodiscard]] double PointX() const { return pointX_; }

    // A new pen two pixels wide, and the colour of the legend's marks from here on.
    void SetPen(const QColor& color);
    // The pen as it is in another colour.
    void SetPenColor(const QColor& color);

    // On one page of a printer set up through the dialog seam, under the heading's lines; false
    // with the reason.
    bool Print(Dialogs& dialogs, QString& error, const QStringList& heading = {});

    [[nodiscard]] const QLineSeries* Series() const { return series_; }

private:
    void UpdateAxes();
    void SetNiceRange(QValueAxis& axis, double min, double max);

    QLineSeries* series_ = nullptr;
    QValueAxis* axisX_ = nullptr;
    QValueAxis* axisY_ = nullptr;
    QValueAxis* niceAxis_ = nullptr;  // outside the chart
    ValueLegend* legend_ = nullptr;
    int capacity_ = 400;
    double pointX_ = 0.0;
    QColor markColor_;
};
