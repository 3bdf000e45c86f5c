#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <optional>

class TrendHistory;

// The demanded water temperature against the outdoor temperature: the regulator's heating curve
// through (0 °C, WaterAt0) and (20 °C, WaterAt20), drawn from -20 to +20 °C, the same curve moved
// by the current attenuation, the operating point of the newest reading and the last hour's
// readings behind it, fading with age. Until the curve has been read it says it is not known.
class HeatingCurvePlot : public QWidget {
    Q_OBJECT
public:
    static constexpr double kOutdoorLow = -20;
    static constexpr double kOutdoorHigh = 20;
    static constexpr qint64 kHourMs = 60LL * 60 * 1000;

    struct Reading {
        QPointF point;  // outdoor, demanded
        qint64 ageMs;   // behind the newest reading
    };

    explicit HeatingCurvePlot(const TrendHistory& history, QWidget* parent = nullptr);

    void SetCurve(float waterAt0, float waterAt20);
    // No curve to draw, and why (not read yet, the read failed).
    void SetUnknown(const QString& why);
    [[nodiscard]] bool Known() const { return known_; }
    [[nodiscard]] double WaterAt0() const { return at0_; }
    [[nodiscard]] double WaterAt20() const { return at20_; }
    // The demanded temperature the curve gives at outdoor, moved by shift.
    [[nodiscard]] double CurveAt(double outdoor, double shift = 0) const;

    // From the history: the newest reading's attenuation and operating point (none when the
    // newest row is a gap), and the readings of the hour before it, oldest first.
    [[nodiscard]] std::optional<double> Attenuation() const;
    [[nodiscard]] std::optional<QPointF> OperatingPoint() const;
    [[nodiscard]] QList<Reading> HourReadings() const;

    // Where a value (outdoor, demanded) lies on the widget as last painted.
    [[nodiscard]] QPointF ToPixel(const QPointF& value) const;

    [[nodiscard]] QSize sizeHint() const override { return {800, 420}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {320, 200}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QRect PlotArea() const;

    const TrendHistory& history_;
    bool known_ = false;
    double at0_ = 0;
    double at20_ = 0;
    QString unknown_;
    // The axes as last painted.
    double xLow_ = kOutdoorLow;
    double xHigh_ = kOutdoorHigh;
    double yLow_ = 0;
    double yHigh_ = 100;
};
