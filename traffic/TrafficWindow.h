#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <deque>

#include "LinkStatistics.h"
#include "TrafficEntry.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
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

    TrafficWindow(BusThread& bus, Dialogs& dialogs, QWidget* parent = nullptr);

    // A batch of lines from the bus thread, in order.
    void Add(const QList<TrafficEntry>& lines);

    void tl_pauzaClick();
    void tl_smazatClick();
    void cb_filtrChange();
    void tl_ulozitClick();
    void tl_nulovatClick();

    // The lines the view shows, in order.
    QStringList ShownLines() const;
    int KeptLines() const { return static_cast<int>(lines_.size()); }
    bool Paused() const { return paused_; }
    const LinkStatistics& Statistics() const { return statistics_; }

    QPushButton* tl_pauza = nullptr;
    QPushButton* tl_smazat = nullptr;
    QComboBox* cb_filtr = nullptr;
    QPushButton* tl_ulozit = nullptr;
    QPushButton* tl_nulovat = nullptr;
    QPushButton* tl_zavrit = nullptr;
    QPlainTextEdit* ed_provoz = nullptr;
    QTableWidget* tab_statistika = nullptr;

private:
    struct Kept {
        QString text;
        bool error = false;
    };

    void Show(const QList<Kept>& lines);
    void Rebuild();
    void ShowStatistics();
    bool ErrorsOnly() const;

    Dialogs& dialogs_;
    LinkStatistics statistics_;
    std::deque<Kept> lines_;  // the ring of the last kMaxLines
    QList<Kept> held_;        // arrived while paused
    bool paused_ = false;
    QString fileName_ = QStringLiteral("provoz.txt");
};
