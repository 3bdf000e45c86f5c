#pragma once

#include <QStatusBar>
#include <QStringList>
#include <QTime>

class BusThread;
class QLabel;

// The main window's status bar: the port, its rate, the regulator's address and the link's state,
// as the bus thread last reported them and the reads went.
class LinkStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit LinkStatusBar(const BusThread& bus, QWidget* parent = nullptr);

    // A read of the live values ended at now, well or not; Show() shows it.
    void ReadSucceeded(const QTime& now);
    void ReadFailed(const QTime& now);

    void Show();
    // The port as the window's title names it: its whole path, or its COM name.
    [[nodiscard]] QString PortName() const { return port_; }
    // The texts, left to right.
    [[nodiscard]] QStringList Texts() const;

private:
    const BusThread& bus_;
    QLabel* lb_port = nullptr;
    QLabel* lb_rychlost = nullptr;
    QLabel* lb_adresa = nullptr;
    QLabel* lb_stav = nullptr;
    QLabel* lb_obnoveni = nullptr;
    QString port_;
    bool lastReadFailed_ = false;
    QTime lastGoodRead_;
    QTime failingSince_;
    int failedReads_ = 0;  // since the last good read
};
