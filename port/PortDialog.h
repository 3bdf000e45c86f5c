#pragma once

#include <QDialog>
#include <functional>

#include "BusSearch.h"
#include "JobResults.h"
#include "PortChoice.h"
#include "PortList.h"
#include "RecentConnections.h"
#include "SystemPorts.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class BusThread;
class Dialogs;
class SettingsStore;

// The port window: the dialog in which the user picks the port, the baud rate and both bus
// addresses (each goes to the bus thread at once, in order with the probes) and searches the
// bus for stations. The system's ports are read again at each showing; a port chosen by path
// is stored by its stable name.
class PortDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kGridColumns = 16;
    static constexpr int kGridRows = 8;
    static constexpr int kSearchEnd = BusSearch::kEnd;
    static constexpr int kFixedPorts = PortList::kFixedPorts;
    static constexpr int kPortNameRole = PortList::kPortNameRole;
    using PortSource = std::function<QList<SystemPort>()>;

    PortDialog(BusThread& bus, SettingsStore& settings, Dialogs& dialogs, QWidget* parent = nullptr);

    // Reads the stored port and addresses, sets the link and asks for the port to be opened; a
    // failure is shown when the bus thread reports it.
    void OpenStoredPort();
    // Where the system's ports come from; SystemPorts::Current() unless set before OpenStoredPort.
    void SetPortSource(PortSource source) { portSource_ = std::move(source); }
    // The full search's pace and wait; the users' unless set.
    void SetSearchTimes(const SearchTimes& times) { search_->SetTimes(times); }
    void ShowCurrent();
    void SaveSettings();

    void cb_comChange();
    void cb_baudrateChange();
    void cb_daChange();
    void cb_saChange();
    void tl_najitClick();
    void tl_prerusitClick();
    void tl_cancelClick();

    [[nodiscard]] PortChoice Choice() const;  // as the link will hold it once the jobs asked have run
    void TakeSnapshot();
    [[nodiscard]] bool SettingsChanged() const;

    // A station chosen elsewhere (the overview of the stations) becomes the device address, at
    // once and in the settings.
    void SetDeviceAddress(int address);

    [[nodiscard]] int DeviceAddress() const { return deviceAddress_; }
    [[nodiscard]] bool Searching() const;

    static const QList<int>& OfferedBaudRates();

    // The connections used last, newest first, as the menus show them.
    [[nodiscard]] QStringList RecentTexts() const { return recent_.Texts(); }
    // A recent connection chosen: the port, the baud rate and the device address are set as the
    // dialog's lists set them. Shown, the dialog stores them when it closes (Storno offers them
    // back); hidden (chosen from the File menu), they are stored at once.
    void UseRecent(int index);

signals:
    // A search started (none found yet) or found a station.
    void foundStationsChanged(const QList<int>& found);
    // The list of recent connections changed, as RecentTexts() gives it.
    void recentConnectionsChanged(const QStringList& texts);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void done(int result) override;

private:
    void BuildControls();
    // A station the search found, at row and column of the grid, becomes the device address.
    void PickFoundStation(int row, int column);
    // Counts a port change asked; its result goes to PortChangeEnded().
    Reply<PortSet> PortChanged();
    void PortChangeEnded(const PortSet& result);
    // Opening and re-initialising show "žádný port" in the list when they fail.
    void OpenChannel(int index);
    void OpenChannelPath(const QString& path);
    // Reads the system's ports into the list again, keeping the item shown.
    void FillPortList();
    // Asks for a device path and opens it; a cancelled entry puts the list back as it was.
    void TypePath();
    void ApplyBaudRate(int rate);
    void SelectBaudRate(int rate);
    // What a screen reader hears of an address's cell: "adresa 5: odpovídá".
    void SayCell(int address, const QString& state);
    void SetIdle(bool idle);
    // The connection in force goes first in the recent ones, with the note typed.
    void RememberConnection();
    void FillRecentList();
    // The note of the connection in force, as the recent ones keep it.
    void ShowNote();
    // The device the item shown in the port list opens, whole.
    void ShowDevicePath();
    // stoppedAt: where the search was stopped, -1 before its first probe.
    void ShowSearchState(bool stopped, int stoppedAt = -1);
    template <typename Handler>
    void Guarded(Handler&& handler);

    BusThread& bus_;
    SettingsStore& settings_;
    Dialogs& dialogs_;

    PortList* cb_com = nullptr;
    QComboBox* cb_baudrate = nullptr;
    QComboBox* cb_da = nullptr;
    QComboBox* cb_sa = nullptr;
    QTableWidget* str_tab = nullptr;
    QLabel* lb_cesta = nullptr;
    QLabel* lb_hledani = nullptr;
    QPushButton* tl_ok = nullptr;
    QPushButton* tl_cancel = nullptr;
    QPushButton* tl_najit = nullptr;
    QPushButton* tl_prerusit = nullptr;
    QCheckBox* check_rychle = nullptr;
    QComboBox* cb_nedavna = nullptr;
    QLineEdit* ed_poznamka = nullptr;
    RecentConnections recent_;
    BusSearch* search_ = nullptr;

    int deviceAddress_ = 0;
    int computerAddress_ = 0;
    PortChoice snapshot_;
    PortSource portSource_ = &SystemPorts::Current;
    QList<SystemPort> ports_;     // as last read
    QList<int> found_;            // by the last search
    int probed_ = -1;             // the address the search asks now, -1 before its first
    int portJobs_ = 0;            // port changes asked and not yet done
    bool closedWaiting_ = false;  // closed while some were not done
};
