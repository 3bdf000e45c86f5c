#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>
#include <array>

#include "TrendHistory.h"

class QRubberBand;

// The readings of a TrendHistory on a local-time axis, painted per pixel column (each column's
// extremes, so no peak is lost), lines broken at gaps. Follows the newest reading, keeping its
// span, until the user zooms or pans: the wheel zooms around the cursor, a left drag zooms into
// the span it marks, a right or middle drag pans, + - and the arrows do the same from the keys.
class TrendPlot : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kDefaultSpanMs = 10LL * 60 * 1000;
    static constexpr qint64 kMinSpanMs = 10LL * 1000;
    static constexpr qint64 kMaxSpanMs = 2 * TrendHistory::kMaxAgeMs;

    static QColor SeriesColor(int series);

    explicit TrendPlot(const TrendHistory& history, QWidget* parent = nullptr);

    // A reading or gap was added to the history: a following plot moves with it.
    void HistoryChanged();

    // The time span shown, ms since the epoch, both ends included.
    [[nodiscard]] qint64 From() const { return from_; }
    [[nodiscard]] qint64 To() const { return to_; }
    // Shows the span and stops following.
    void SetRange(qint64 from, qint64 to);
    [[nodiscard]] bool Following() const { return following_; }
    // Back to the newest reading, with the span as it is.
    void Follow();

    void SetSeriesShown(int series, bool shown);
    // The series' names and colours above the plot, for a picture or a page of it; on screen
    // the window's check boxes carry them.
    void SetLegendShown(bool shown);
    [[nodiscard]] bool LegendShown() const { return legend_; }
    [[nodiscard]] bool SeriesShown(int series) const { return shown_[series]; }
    [[nodiscard]] const std::array<bool, TrendHistory::SeriesCount>& Shown() const { return shown_; }

    // The rectangle the readings are drawn in, and the mapping between its x and the time.
    [[nodiscard]] QRect PlotArea() const { return area_; }
    [[nodiscard]] int XAt(qint64 ms) const;
    [[nodiscard]] qint64 TimeAtX(double x) const;

    [[nodiscard]] QSize sizeHint() const override { return {800, 420}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {320, 200}; }

signals:
    void rangeChanged();
    void followingChanged(bool following);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The plot area for the size, font and legend: measured text is dear enough to do it once.
    void Layout();
    void SetFollowing(bool following);
    void FollowNewest();
    // Zooms the time axis by factor (below 1: in) keeping the time at x in place.
    void ZoomAround(double x, double factor);
    void PanBy(qint64 ms);
    void ApplyRange(qint64 from, qint64 to);
    [[nodiscard]] int LegendHeight(int width) const;
    void PaintLegend(QPainter& painter, int width) const;
    void PaintTimeAxis(QPainter& painter, const QRect& area) const;
    void PaintValueAxis(QPainter& painter, const QRect& area, double step) const;

    const TrendHistory& history_;
    std::array<bool, TrendHistory::SeriesCount> shown_;
    bool legend_ = true;
    qint64 from_ = 0;
    qint64 to_ = kDefaultSpanMs;
    bool following_ = true;
    double low_ = -1;
    double high_ = 1;
    QRect area_;

    QRubberBand* band_ = nullptr;
    QPoint bandOrigin_;
    bool panning_ = false;
    QPoint panOrigin_;
    qint64 panFrom_ = 0;
    qint64 panTo_ = 0;
};
