#pragma once

#include <QDialog>
#include <QList>
#include <QTimer>
#include <memory>

#include "JobResults.h"
#include "StationSchedule.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class BusThread;

// "Přehled stanic": the stations of the last search (or those typed), a row each with the five
// live values, the link's state and the time of the last reading. While the window is shown the
// stations are read in turn through the bus thread, one read asked at a time, each station every
// kRoundMs (one that does not answer less often, StationSchedule); a double click on a row makes
// that station the device address.
class StationsWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRoundMs = 2000;
    static constexpr int kTickMs = 100;
    enum Column {
        Address,
        Water,
        Outdoor,
        Demanded,
        Attenuation,
        Deviation,
        LinkState,
        LastReading,
        Columns
    };

    explicit StationsWindow(BusThread& bus, QWidget* parent = nullptr);
    ~StationsWindow() override;

    // The stations listed, a row each in this order; the addresses typed show them too.
    void SetStations(const QList<int>& addresses);
    [[nodiscard]] QList<int> Stations() const { return stations_; }
    // The text of a cell of the station's row; empty when it is not listed.
    [[nodiscard]] QString CellText(int address, Column column) const;

    // "Použít": the addresses typed, split by commas or spaces, each 0 to 126; anything else is
    // said in the status line and changes nothing.
    void tl_pouzitClick();

signals:
    // A station chosen by a double click or Enter, to become the device address.
    void stationChosen(int address);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void PollDue();
    void Shown(const StationRead& result);
    void Choose(int row);
    [[nodiscard]] int RowOf(int address) const;

    BusThread& bus_;
    QLineEdit* ed_adresy = nullptr;
    QPushButton* tl_pouzit = nullptr;
    QTableWidget* str_stanice = nullptr;
    QLabel* lb_stav = nullptr;
    QPushButton* tl_zavrit = nullptr;
    QTimer tick_;
    QList<int> stations_;
    std::unique_ptr<StationSchedule> schedule_;
    bool shownBefore_ = false;
    int job_ = 0;                                 // the read under way
    StationSchedule::Clock::time_point asked_{};  // when it was asked
};
