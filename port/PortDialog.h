#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>

#include "JobResults.h"
#include "SystemPorts.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QTableWidget;
class BusThread;
class Dialogs;
class SettingsStore;

// The port window: the dialog in which the user picks the port, the baud rate and both bus
// addresses (each goes to the bus thread at once, in order with the probes) and searches the
// bus for stations, one probe per tick. The port list holds "žádný port" and COM 1 to COM 8 at
// the indices of the stored number, then the system's ports, read again at each showing, and
// last an entry to type a device path; a port chosen by path is stored by its stable name.
class PortDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kGridColumns = 16;
    static constexpr int kGridRows = 8;
    static constexpr int kSearchEnd = 127;  // the broadcast address is never probed
    static constexpr int kFixedPorts = 9;   // "žádný port", COM 1 … COM 8
    // A system port's name: the closed list shows it, the drop-down the whole line with the
    // description and maker.
    static constexpr int kPortNameRole = Qt::UserRole + 2;
    using PortSource = std::function<QList<SystemPort>()>;

    PortDialog(BusThread& bus, SettingsStore& settings, Dialogs& dialogs, QWidget* parent = nullptr);

    // Reads the stored port and addresses, sets the link and asks for the port to be opened; a
    // failure is shown when the bus thread reports it.
    void OpenStoredPort();
    // Where the system's ports come from; SystemPorts::Current() unless set before OpenStoredPort.
    void SetPortSource(PortSource source) { portSource_ = std::move(source); }
    void ShowCurrent();
    void SaveSettings();

    void cb_comChange();
    void cb_baudrateChange();
    void cb_daChange();
    void cb_saChange();
    void tl_najitClick();
    void tl_prerusitClick();
    void tl_cancelClick();
    void ProbeNext();

    void TakeSnapshot();
    [[nodiscard]] bool SettingsChanged() const;

    [[nodiscard]] int DeviceAddress() const { return deviceAddress_; }
    [[nodiscard]] int ComputerAddress() const { return computerAddress_; }
    [[nodiscard]] bool Searching() const {
        return searchTimer_.isActive() || probeJob_ != 0 || measureJob_ != 0;
    }

    static const QList<int>& OfferedBaudRates();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

public slots:
    void done(int result) override;

private:
    void BuildControls();
    // Counts a port change asked; its result goes to PortChangeEnded().
    Reply<PortSet> PortChanged();
    void PortChangeEnded(const PortSet& result);
    void DeviceMeasured(const ProbeAnswer& result);
    void Probed(const ProbeAnswer& result);
    // Opening and re-initialising show "žádný port" in the list when they fail.
    void OpenChannel(int index);
    void OpenChannelPath(const QString& path);
    // Reads the system's ports into the list again, keeping the item shown.
    void FillPortList();
    // The item of a path chosen, added before the typing entry when the system lists no such port.
    int PathItem(const QString& path);
    [[nodiscard]] int TypingItem() const;
    // Asks for a device path and opens it; a cancelled entry puts the list back as it was.
    void TypePath();
    void ApplyBaudRate(int rate);
    void SelectBaudRate(int rate);
    void SetIdle(bool idle);
    // The quick search asks each probe as soon as the one before it has ended.
    void NextQuickProbe();
    template <typename Handler>
    void Guarded(Handler&& handler);

    BusThread& bus_;
    SettingsStore& settings_;
    Dialogs& dialogs_;

    QComboBox* cb_com = nullptr;
    QComboBox* cb_baudrate = nullptr;
    QComboBox* cb_da = nullptr;
    QComboBox* cb_sa = nullptr;
    QTableWidget* str_tab = nullptr;
    QPushButton* tl_ok = nullptr;
    QPushButton* tl_cancel = nullptr;
    QPushButton* tl_najit = nullptr;
    QPushButton* tl_prerusit = nullptr;
    QCheckBox* check_rychle = nullptr;
    QTimer searchTimer_;

    int deviceAddress_ = 0;
    int computerAddress_ = 0;
    int snapshotBaudRate_ = 0;
    int snapshotDeviceAddress_ = 0;
    int snapshotComputerAddress_ = 0;
    int snapshotPortIndex_ = 0;
    QString snapshotPortPath_;
    PortSource portSource_ = &SystemPorts::Current;
    QList<SystemPort> ports_;  // as last read
    int shownItem_ = -1;       // the port list's item now
    int previousItem_ = -1;    // and before the last change: a cancelled typing goes back to it
    int searchAddress_ = 0;
    int probeJob_ = 0;     // the probe under way
    int measureJob_ = 0;   // the quick search's first probe, of the device address
    int quickWaitMs_ = 0;  // while a quick search runs: each probe's wait
    int probeAddress_ = 0;
    int portJobs_ = 0;            // port changes asked and not yet done
    bool closedWaiting_ = false;  // closed while some were not done
};
