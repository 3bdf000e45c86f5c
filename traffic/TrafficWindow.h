#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QTimer>

#include "LinkStatistics.h"
#include "TrafficEntry.h"
#include "TrafficLines.h"

class QCheckBox;
class QComboBox;
class QTableView;
class QPushButton;
class QTableWidget;
class BusThread;
class Dialogs;

// "Provoz na lince": the telegrams on the line as they happen, newest at the bottom, and the
// statistics of the transactions. Keeps the last kMaxLines lines; shown without stopping polling.
class TrafficWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 100000;
    static constexpr int kShowIntervalMs = 250;  // new lines reach the view at most this late

    TrafficWindow(BusThread& bus, Dialogs& dialogs, QWidget* parent = nullptr);

    // A batch of lines from the bus thread, in order.
    void Add(const QList<TrafficEntry>& lines);

    void tl_pauzaClick();
    void tl_smazatClick();
    void cb_filtrChange();
    void tl_ulozitClick();
    void tl_nulovatClick();

    // Shows what has arrived (otherwise within kShowIntervalMs).
    void Flush();
    // The lines the view shows, in order, what has arrived included.
    QStringList ShownLines();
    // The same as the saved file holds them: in Czech, each led by its date.
    QStringList SavedLines();
    [[nodiscard]] int KeptLines() const;
    [[nodiscard]] bool Paused() const { return paused_; }

    QPushButton* tl_pauza = nullptr;
    QPushButton* tl_smazat = nullptr;
    QComboBox* cb_filtr = nullptr;
    QPushButton* tl_ulozit = nullptr;
    QPushButton* tl_nulovat = nullptr;
    QPushButton* tl_zavrit = nullptr;
    QTableView* str_provoz = nullptr;
    QTableWidget* str_statistika = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Show(const QList<TrafficEntry>& lines);
    void ShowStatistics();
    [[nodiscard]] bool ErrorsOnly() const;

    Dialogs& dialogs_;
    LinkStatistics statistics_;
    TrafficLines* lines_ = nullptr;  // the ring of the last kMaxLines
    QList<TrafficEntry> held_;       // arrived while paused
    QList<TrafficEntry> pending_;    // arrived, for the next showing
    QTimer flush_;
    bool paused_ = false;
    bool shownBefore_ = false;
    bool endDue_ = false;  // the view follows the end once shown
    QString fileName_ = QStringLiteral("provoz.txt");
};
