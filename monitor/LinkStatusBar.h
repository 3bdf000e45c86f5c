#pragma once

#include <QStatusBar>
#include <QStringList>
#include <QTime>

class BusThread;
class MeasurementLog;
class QLabel;

// The main window's status bar: the port, its rate, the regulator's address and the link's state
// as the bus thread last reported them (every window's transactions count), and the measurement
// log's file.
class LinkStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit LinkStatusBar(const BusThread& bus, QWidget* parent = nullptr);

    // The link as the bus thread reports it now; now is when its news came, for the times shown.
    void Show(const QTime& now);
    // Whether the log goes to a file, which one, and whether it can be written.
    void ShowLog(const MeasurementLog& log, bool paused = false);
    // The port as the window's title names it: its whole path, or its COM name.
    [[nodiscard]] QString PortName() const { return port_; }
    // The texts, left to right.
    [[nodiscard]] QStringList Texts() const;

    // The warning colour of a field that says something is wrong.
    static QColor WarningColor();

private:
    static void Warn(QLabel* label, bool warn);

    const BusThread& bus_;
    QLabel* lb_port = nullptr;
    QLabel* lb_rychlost = nullptr;
    QLabel* lb_adresa = nullptr;
    QLabel* lb_stav = nullptr;
    QLabel* lb_obnoveni = nullptr;
    QLabel* lb_zaznam = nullptr;
    QString port_;
    int seenAnswers_ = 0;
    int seenUnanswered_ = 0;
    QTime lastAnswerAt_;
    QTime silentSince_;
};
