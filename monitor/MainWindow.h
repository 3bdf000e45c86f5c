#pragma once

#include <QDateTime>
#include <QKeySequence>
#include <QMainWindow>
#include <QTime>
#include <QTimer>
#include <functional>

#include "ClockWatch.h"
#include "DeviationChart.h"
#include "MeasurementLog.h"
#include "PollingSchedule.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QLineSeries;
class BusThread;
class Dialogs;
class LinkStatusBar;
class SettingsStore;
class ShownReading;
struct TablesRead;

// The main window: the measurement strip, the trend chart and the menus that open the other
// windows. Its recording settings live here and reach the settings store when it closes.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The windows the menus show; each exists for the whole run.
    struct Windows {
        QDialog* configuration = nullptr;
        QDialog* port = nullptr;
        QDialog* ident = nullptr;
        QDialog* about = nullptr;
        QDialog* recording = nullptr;
        QDialog* traffic = nullptr;   // shown beside the others, never modal: polling goes on
        QDialog* trend = nullptr;     // the same
        QDialog* stations = nullptr;  // the same
        // The configuration window's store of the regulator's RAM into its EEPROM.
        std::function<void()> storeToEeprom = {};
        // "Otevřít záznam…": a measurement log file into the trend window.
        std::function<void()> openLog = {};
    };

    static constexpr int kDesignedLeft = 188;
    static constexpr int kDesignedTop = 106;
    static constexpr int kDesignedWidth = 651;
    static constexpr int kDesignedHeight = 477;

    MainWindow(SettingsStore& settings, BusThread& bus, Dialogs& dialogs, QWidget* parent = nullptr);

    void SetWindows(const Windows& windows) { windows_ = windows; }

    void LoadSettings();
    void SaveSettings();

    // The time of day the polling timer watches; tests step it.
    void SetClock(std::function<QTime()> clock) { clock_ = std::move(clock); }
    // The date and time a reading is stamped with for the trend (UTC by default: the instant is
    // what counts, and it costs no look-up of the zone), and the steady clock it is checked
    // against for jumps (by default the same clock: a stepped test clock never jumps).
    void SetDateTimeClock(ClockWatch::WallClock clock, ClockWatch::SteadyClock steady = {}) {
        clocks_.SetClocks(std::move(clock), std::move(steady));
    }

    void check_spustClick();
    void PollTick();
    void EndReceptionFlash();
    // Asks for a read of the live values, unless one is outstanding.
    void RefreshMeasurements();
    void AppendChartPoint(float y);
    // A line of the panels' texts, stamped with the time it fell due.
    void AppendLogLine(const QTime& due);
    // "Načíst hodnoty": the live values read once, now, as a poll reads them.
    void tl_nacistClick();
    void tl_barva_peraClick();
    void mn_printClick();
    // The printed chart's heading: date and time, port and address, the values shown.
    [[nodiscard]] QStringList PrintHeading() const;
    void mn_grafClick();

    void mn_konecClick();
    void mn_portClick();
    void mn_regulClick();
    void mn_aboutClick();
    void mn_identClick();
    void mn_provozClick();
    void mn_prubehClick();
    void mn_staniceClick();
    // The toolbar's log switch: on starts or resumes the log, off stops adding lines to it.
    void tl_zaznamClick(bool on);
    [[nodiscard]] bool LogPaused() const { return logPaused_; }
    // The recent connections as the File menu lists them, newest first.
    void SetRecentConnections(const QStringList& texts);

    [[nodiscard]] int GraphCapacity() const { return chart_->Capacity(); }
    [[nodiscard]] int GraphInterval() const { return schedule_.GraphInterval(); }
    [[nodiscard]] int FileInterval() const { return schedule_.FileInterval(); }
    [[nodiscard]] int PenColor() const { return penColor_; }
    [[nodiscard]] bool PollingActive() const { return pollTimer_.isActive(); }
    [[nodiscard]] bool ReadOutstanding() const { return readOutstanding_; }
    // The status bar's texts, left to right.
    [[nodiscard]] QStringList StatusTexts() const;
    [[nodiscard]] double PointX() const { return chart_->PointX(); }
    MeasurementLog& Log() { return log_; }
    void SetRecordingSettings(int capacity, int graphInterval, int fileInterval);
    // The chart and its legend as shown, for printing.
    [[nodiscard]] QWidget* ChartArea() const { return chart_; }
    [[nodiscard]] const QLineSeries* ChartSeries() const { return chart_->Series(); }

signals:
    // After each reading the panels show: the five values as shown (the deviation computed from
    // the panels' texts), not-a-number where a value has none.
    void readingShown(const QDateTime& at, float water, float outdoor, float demanded, float attenuation,
                      float deviation);
    // A read that failed, or polling stopped: no readings from here until the next one.
    void readingMissed(const QDateTime& at);
    // The computer's clock moved by ms beyond the steady clock (set forward or back, or the
    // computer slept), before the reading that follows.
    void clockJumped(qint64 ms);
    // A recent connection chosen from the File menu, by its place in the list.
    void recentConnectionChosen(int index);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QFrame* BuildStrip();
    void BuildMenus();
    // Read, write, store to EEPROM, automatic reading and the log, with the menus' handlers.
    void BuildToolBar();
    void ShowLogSwitch();
    QAction* AddAction(QMenu* menu, const char* name, const QString& text, const QIcon& icon = {},
                       const QKeySequence& keys = {});
    template <typename Handler>
    void Guarded(Handler&& handler);
    // Polling pauses while a window that talks to the regulator is open.
    void ShowPausingPolling(QDialog* dialog);
    void ResumePolling();
    void ReadEnded(const TablesRead& result);
    void ShowMeasurements(const TablesRead& result);
    // The panels, the chart and the trend.
    void ShowReading(const ShownReading& reading);
    // The trend gets a reading at at, cut from the one before when time without readings or a
    // jump of the clock lies between them.
    void ShowOnTrend(const QDateTime& at, const ShownReading& reading);
    void NoteClockJump(const ClockWatch::Jump& jump);
    // The status bar as the bus thread last reported the link and the reads went, and the port
    // in the title.
    void ShowLinkState();
    // The status bar's field of the measurement log.
    void ShowLogState();
    // A command of the log, the status bar and the log switch following it; resume: a log
    // switched off goes on once the command leaves one started.
    void RunOnLog(void (MeasurementLog::*command)(), bool resume);
    void GreyPanels(bool grey);
    [[nodiscard]] int ReadInterval(const QString& key) const;

    SettingsStore& settings_;
    BusThread& bus_;
    Dialogs& dialogs_;
    Windows windows_;

    QLabel* pa_voda = nullptr;
    QLabel* pa_venkovni = nullptr;
    QLabel* pa_sp = nullptr;
    QLabel* pa_utlum = nullptr;
    QLabel* pa_odchylka = nullptr;
    QLabel* pa_barva_pera = nullptr;
    QPushButton* tl_barva_pera = nullptr;
    QPushButton* tl_nacist = nullptr;
    QCheckBox* check_spust = nullptr;
    QLabel* pa_prijem = nullptr;
    QMenu* mn_nedavna = nullptr;
    QAction* tl_spust = nullptr;
    QAction* tl_zaznam = nullptr;
    bool logPaused_ = false;  // the log switched off: no lines are added until it is on again
    DeviationChart* chart_ = nullptr;
    LinkStatusBar* statusBar_ = nullptr;
    MeasurementLog log_;
    std::function<QTime()> clock_ = [] { return QTime::currentTime(); };
    ClockWatch clocks_;
    bool clockJumped_ = false;  // since the last reading shown
    QDateTime lastShownAt_;
    QTimer pollTimer_;
    QTimer flashTimer_;
    PollingSchedule schedule_;

    bool readOutstanding_ = false;  // a read asked and not yet answered
    QList<QTime> linesDue_;         // log lines that fell due while it was under way
    bool lastReadFailed_ = false;
    bool readingShown_ = false;  // the panels show a reading, no longer "–"
    int penColor_ = 255;
};
