#pragma once

#include <QDateTime>
#include <QDialog>
#include <functional>
#include <memory>

#include "TrendHistory.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class BusThread;
class Dialogs;
class HeatingCurvePlot;
class TrendPlot;
struct RegulatorImage;
struct TablesRead;

// "Průběh hodnot": the live values of the last 24 hours on a time axis, and the heating curve
// with the operating point. Fed by the main window's readings, whether shown or not; shown beside
// the other windows, never modal, so polling goes on. The heating curve is the one read of its
// own: table 0, each time the window is shown and on "Načíst křivku"; any other job's read of
// table 0 is taken too.
class TrendWindow : public QDialog {
    Q_OBJECT
public:
    TrendWindow(BusThread& bus, Dialogs& dialogs, QWidget* parent = nullptr);

    // A reading shown by the main window; a value that is not a number is no point.
    void AddReading(const QDateTime& at, float water, float outdoor, float demanded, float attenuation,
                    float deviation);
    // No reading at this time (a failed read, polling stopped): the lines break here.
    void AddGap(const QDateTime& at);
    // The computer's clock moved by ms under the readings: the next one is marked in the CSV.
    void NoteClockJump(qint64 ms);

    void tl_sledovatClick();
    void tl_obrazekClick();  // the trend as PNG
    void tl_csvClick();
    void tl_tiskClick();
    void tl_obrazek_krivkaClick();
    void tl_tisk_krivkaClick();
    void tl_nacistClick();  // reads the heating curve
    // "Otevřít záznam…": a measurement log file on a page of its own, beside the live values.
    void tl_otevritClick();
    // The same for a file already chosen; false, with the reason shown, when it cannot be read.
    bool OpenLog(const QString& path);
    // The readings of the log opened last; none before one is.
    [[nodiscard]] const TrendHistory* LogHistory() const { return logHistory_.get(); }
    [[nodiscard]] TrendPlot* LogPlot() const { return logPlot_; }

    [[nodiscard]] const TrendHistory& History() const { return history_; }
    [[nodiscard]] TrendPlot* Plot() const { return plot_; }
    [[nodiscard]] HeatingCurvePlot* Curve() const { return curve_; }
    [[nodiscard]] bool CurveReadOutstanding() const { return curveJob_ != 0; }

    QTabWidget* tab_karty = nullptr;
    QCheckBox* check_serie[TrendHistory::SeriesCount] = {};
    QPushButton* tl_sledovat = nullptr;
    QPushButton* tl_obrazek = nullptr;
    QPushButton* tl_csv = nullptr;
    QPushButton* tl_tisk = nullptr;
    QPushButton* tl_nacist = nullptr;
    QPushButton* tl_obrazek_krivka = nullptr;
    QPushButton* tl_tisk_krivka = nullptr;
    QPushButton* tl_otevrit = nullptr;
    QLabel* lb_zaznam = nullptr;  // what the log opened holds
    QLabel* lb_napoveda = nullptr;
    QLabel* lb_krivka = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildTrendPage();
    QWidget* BuildCurvePage();
    void TakeCurve(const QList<int>& tables, const RegulatorImage& image);
    void CurveReadEnded(const TablesRead& result);
    void SavePicture(QWidget& plot, const QString& suggested);
    void Print(QWidget& plot);
    // Runs paint with the trend plot's own legend drawn: a picture or a page has no check boxes.
    void WithLegend(QWidget& plot, const std::function<void()>& paint);
    void ReportFileError(const QString& path, const QString& reason);

    BusThread& bus_;
    Dialogs& dialogs_;
    TrendHistory history_;
    TrendPlot* plot_ = nullptr;
    HeatingCurvePlot* curve_ = nullptr;
    bool shownBefore_ = false;
    int curveJob_ = 0;
    QDateTime curveReadAt_;  // the last successful read of the curve
    QString pictureName_ = QStringLiteral("prubeh.png");
    QString csvName_ = QStringLiteral("prubeh.csv");
    QString logName_;
    std::unique_ptr<TrendHistory> logHistory_;
    QWidget* logPage_ = nullptr;
    TrendPlot* logPlot_ = nullptr;
};
