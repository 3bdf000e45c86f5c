#include "DeviationChart.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>

#include "NumberFormat.h"
#include "ValueLegend.h"
#include "WidgetPrinter.h"
#include "WindowsColor.h"

DeviationChart::DeviationChart(QWidget* parent) : QWidget(parent), markColor_(FromWindowsColor(255)) {
    setObjectName(QStringLiteral("graf_odchylka"));
    auto* chart = new QChart();
    chart->setTitle(tr("Graf ZORVAN (odchylka)"));
    chart->legend()->hide();          // the value legend beside the chart lists the points
    chart->setLocalizeNumbers(true);  // axis labels with the regional decimal separator
    series_ = new QLineSeries(chart);
    series_->setName(tr("odchylka"));
    chart->addSeries(series_);
    axisX_ = new QValueAxis(chart);
    axisY_ = new QValueAxis(chart);
    niceAxis_ = new QValueAxis(this);
    axisX_->setLabelFormat(QStringLiteral("%.0f"));
    axisY_->setLabelFormat(QStringLiteral("%.1f"));
    chart->addAxis(axisX_, Qt::AlignBottom);
    chart->addAxis(axisY_, Qt::AlignLeft);
    series_->attachAxis(axisX_);
    series_->attachAxis(axisY_);
    UpdateAxes();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 4, 4);
    layout->setSpacing(0);
    auto* view = new QChartView(chart, this);
    view->setObjectName(QStringLiteral("graf_odchylka_plocha"));
    // The view takes the focus: it says what it shows.
    view->setAccessibleName(tr("Graf odchylky"));
    view->setAccessibleDescription(tr("odchylka teploty vody od žádané, nejnovější měření vpravo"));
    view->setRenderHint(QPainter::Antialiasing);
    legend_ = new ValueLegend(this);
    legend_->setFixedWidth(legend_->sizeHint().width());
    layout->addWidget(view, 1);
    layout->addWidget(legend_);
}

void DeviationChart::AppendPoint(float y, const QTime& at) {
    // The series takes both changes in one replacement: each change of it lays out all its
    // points again.
    QList<QPointF> points = series_->points();
    if (points.size() > capacity_ && !points.isEmpty()) {
        points.removeFirst();
        legend_->RemoveFirst();
    }
    pointX_ += 1.0;
    const int count = static_cast<int>(points.size());
    if (count > legend_->RowsShown()) legend_->SetFirstValue(count - legend_->RowsShown());
    points.append(QPointF(pointX_, y));
    series_->replace(points);
    legend_->Append(FormatLongTime(at), FormatPanelValue(y), markColor_);
    UpdateAxes();
}

void DeviationChart::SetPen(const QColor& color) {
    QPen pen(color);
    pen.setWidth(2);
    series_->setPen(pen);
    markColor_ = color;
}

void DeviationChart::SetPenColor(const QColor& color) {
    QPen pen = series_->pen();
    pen.setColor(color);
    series_->setPen(pen);
    markColor_ = color;
}

bool DeviationChart::Print(Dialogs& dialogs, QString& error, const QStringList& heading) {
    return WidgetPrinter::Print(dialogs, *this, QPageLayout::Portrait, QWidget::DrawChildren, error, heading);
}

void DeviationChart::UpdateAxes() {
    const QList<QPointF> points = series_->points();
    if (points.isEmpty()) {
        axisX_->setRange(0, 10);
        axisX_->applyNiceNumbers();
        axisY_->setRange(-1, 1);
        return;
    }
    double low = points.first().y();
    double high = low;
    for (const QPointF& p : points) {
        low = std::min(low, p.y());
        high = std::max(high, p.y());
    }
    const double pad = std::max(0.5, (high - low) * 0.1);
    // Whole, evenly spaced point numbers.
    SetNiceRange(*axisX_, points.first().x(), std::max(points.last().x(), points.first().x() + 10));
    SetNiceRange(*axisY_, low - pad, high + pad);
}

// Qt's nice numbers for the range, worked out on an axis outside the chart, so that the chart
// lays out its 400 points again only when what it shows changes: most new points leave both
// ranges as they were, and each layout costs the UI thread more than the rest of a poll.
void DeviationChart::SetNiceRange(QValueAxis& axis, double min, double max) {
    niceAxis_->setTickCount(axis.tickCount());
    niceAxis_->setRange(min, max);
    niceAxis_->applyNiceNumbers();
    if (niceAxis_->min() == axis.min() && niceAxis_->max() == axis.max() &&
        niceAxis_->tickCount() == axis.tickCount())
        return;
    axis.setRange(niceAxis_->min(), niceAxis_->max());
    axis.setTickCount(niceAxis_->tickCount());
}
