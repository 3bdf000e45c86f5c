#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class Dialogs;
class NumberEntry;
class WindowJob;
struct RegulatorImage;

// The left half of the configuration window: the nine parameter pages with their read and write
// buttons. The controls are only views of the window's regulator image: a read fills every one
// of them, a write stores them table by table just before each table goes out, each table a job
// of its own on the bus thread.
class ParameterPages : public QWidget {
    Q_OBJECT
public:
    ParameterPages(RegulatorImage& image, WindowJob& job, Dialogs& dialogs, NumberEntry& entry, QProgressBar& bar,
                   QWidget* parent = nullptr);

    // The first selections of the combo boxes; a successful read replaces them.
    void FormCreate();
    // Reads the ten parameter tables, reports a failure once, then fills every control and goes
    // on with then.
    void tl_cistClick(std::function<void()> then = {});
    // Stores and writes the tables in turn; the first refused or unanswered write ends it.
    void tl_zapisClick();
    // The sensor 1 type takes effect in the image at once, without being sent.
    void cb_type1Change();

    // Takes every parameter table a settings file holds from the controls into the image, as a
    // write would; nonzero when a number check rejected a field.
    int CollectForFile();
    // Shows the image in every control.
    void FillControls();

    QTabWidget* Pages() const { return pgc; }

signals:
    // The regulator acknowledged a new bus address and answers there from now on.
    void BusAddressWritten(int address);

private:
    void BuildPages();
    // Takes the table's fields into the image; their checks report what they reject (nonzero).
    int Collect(int table);
    // Writes the table, then the one after it, until the first failure.
    void WriteFrom(int table);
    // Takes note of the clock or the bus address once the regulator has acknowledged the job.
    void FollowAcknowledgement(int job, int table);
    // The table written after table; -1 after the last.
    int NextTable(int table) const;

    RegulatorImage& image_;
    WindowJob& job_;
    Dialogs& dialogs_;
    NumberEntry& entry_;
    QProgressBar& bar_;

    QTabWidget* pgc = nullptr;
    QPushButton* tl_cist = nullptr;
    QPushButton* tl_zapis = nullptr;

    QLineEdit* ed_sp0 = nullptr;
    QLineEdit* ed_sp20 = nullptr;
    QLineEdit* ed_prvni_low = nullptr;
    QLineEdit* ed_prvni_high = nullptr;
    QLineEdit* ed_druhy_low = nullptr;
    QLineEdit* ed_druhy_high = nullptr;
    QComboBox* cb_type1 = nullptr;
    QComboBox* cb_dp1 = nullptr;
    QLineEdit* ed_strs1 = nullptr;
    QLineEdit* ed_ends1 = nullptr;
    QComboBox* cb_type2 = nullptr;
    QComboBox* cb_dp2 = nullptr;
    QLineEdit* ed_strs2 = nullptr;
    QLineEdit* ed_ends2 = nullptr;
    QLineEdit* ed_realhod = nullptr;
    QLineEdit* ed_realmin = nullptr;
    QLineEdit* ed_den = nullptr;
    QComboBox* cb_mesic = nullptr;
    QLineEdit* ed_rok = nullptr;
    QComboBox* cb_denty = nullptr;
    QCheckBox* check_time = nullptr;
    QComboBox* cb_rele1 = nullptr;
    QComboBox* cb_rele2 = nullptr;
    QComboBox* cb_filtr = nullptr;
    QLineEdit* ed_heslo = nullptr;
    QComboBox* cb_lock = nullptr;
    QLineEdit* ed_adresa = nullptr;
    QLineEdit* ed_pb = nullptr;
    QLineEdit* ed_ti = nullptr;
    QLineEdit* ed_di = nullptr;
    QComboBox* cb_rego = nullptr;
    QLineEdit* ed_dser = nullptr;
    QLineEdit* ed_dead = nullptr;
    QLineEdit* ed_f2 = nullptr;
};
