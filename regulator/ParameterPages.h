#pragma once

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QWidget>
#include <functional>

#include "Catalog.h"
#include "HeldValues.h"
#include "NumberEntry.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class Dialogs;
class WindowJob;
class WriteRecorder;
struct FieldDesc;
struct SettingRow;
struct TablesWritten;

// The left half of the configuration window: the list of the parameter pages beside the page
// chosen, and their read and write buttons under both, built from the catalogue. The controls are
// only views of the window's regulator image: a read fills every one of them, a write stores them table by
// table just before each table goes out, each table a job of its own on the bus thread.
class ParameterPages : public QWidget {
    Q_OBJECT
public:
    ParameterPages(RegulatorImage& image, HeldValues& held, WindowJob& job, Dialogs& dialogs,
                   NumberEntry& entry, QProgressBar& bar, WriteRecorder& recorder,
                   const Catalog& catalog = Catalog::BuiltIn(), QWidget* parent = nullptr);

    // The first selections of the combo boxes; a successful read replaces them.
    void SetDefaultChoices();
    // Reads the parameter tables, reports a failure once, then fills every control and goes
    // on with then.
    void tl_cistClick(const std::function<void()>& then = {});
    // Checks every field it will write, and only when all are numbers stores them and writes the
    // tables in turn, each read back; the first failure ends it.
    void tl_zapisClick();
    // The sensor 1 type takes effect in the image at once, without being sent.
    void cb_type1Change();
    // "Nastavit čas počítače": the clock's fields take the computer's time and the new time is
    // allowed to be written; nothing is sent until "Zápis".
    void tl_cas_pocitaceClick();
    // The computer's time for it; the current local time unless set.
    void SetComputerClock(std::function<QDateTime()> clock) { computerClock_ = std::move(clock); }

    // Takes every parameter table and the clock from the controls into the image, as a write
    // would, when every field is a number; nonzero, storing nothing, when one is not.
    int CollectForFile();
    // Shows the image in every control, or in those of the tables given.
    void FillControls();
    void FillControls(const QList<int>& tables);

    // The controls of the tables, or the one of a table's field, hold values the user loaded or
    // put back: they may be written without a read.
    void Entered(const QList<int>& tables);
    void Entered(int table, const QString& field);
    // Whether "Zápis" may send the table: each of its fields was read from this regulator, or
    // typed, chosen, loaded or put back by the user since.
    [[nodiscard]] bool TableKnown(int table) const;
    // Drops every change: the controls show what the regulator holds, and where nothing was read,
    // their starting texts; the image follows them.
    void Revert();

    // The controls whose value differs from what the regulator is known to hold, marked (bold,
    // and their page's tab coloured) since the last read or write.
    [[nodiscard]] QList<QWidget*> ChangedControls() const;
    // Compares every control with what the regulator holds again, after a read or a write.
    void UpdateMarks();
    // A page's tab shows that a field on it differs from the regulator.
    [[nodiscard]] bool PageMarked(int page) const;

    [[nodiscard]] QStackedWidget* Pages() const { return tab_karty; }
    [[nodiscard]] QListWidget* PageList() const { return lst_karty; }

signals:
    // The regulator took a new bus address and answered there.
    void BusAddressWritten(int address);

protected:
    // The password is masked again whenever the window goes.
    void hideEvent(QHideEvent* event) override;

private:
    void BuildPages();
    // A setting's control on its page.
    struct Control {
        QWidget* widget;
        int table;
        const SettingRow* row;
        const FieldDesc* field;
    };
    // Takes the table's fields into the image; their checks report what they reject (nonzero).
    int Collect(int table);
    // Checks the fields of the tables without storing them; the first rejected one's page is
    // shown, its message given, the focus put in it. The number rejected.
    int CheckTables(const QList<int>& tables);
    // The tables "Zápis" writes, in order.
    [[nodiscard]] QList<int> WrittenTables() const;
    // Asks before a value outside its row's range goes out; false, with the focus in the first
    // such field, when the user says no. The image holds the collected tables.
    bool ConfirmRanges(const QList<int>& tables);
    void ShowStartingText(const Control& control);
    // Takes note of the clock and the bus address the regulator acknowledged, the values it holds
    // after the write, and the journal.
    void Written(const TablesWritten& result, const RegulatorImage& sent, int address);
    [[nodiscard]] QHash<QWidget*, QString> Texts() const;
    void MarkControl(QWidget* widget);
    int PageOf(const QWidget* widget) const;

    const Catalog& catalog_;
    RegulatorImage& image_;
    HeldValues& held_;
    WriteRecorder& recorder_;
    WindowJob& job_;
    Dialogs& dialogs_;
    NumberEntry& entry_;
    QProgressBar& bar_;

    QList<Control> controls_;
    QHash<QWidget*, QString> baseline_;  // each control's text for what the regulator holds
    QSet<QWidget*> entered_;             // controls the user set since the last read
    bool filling_ = false;

    QListWidget* lst_karty = nullptr;
    QStackedWidget* tab_karty = nullptr;
    QToolButton* tl_zobrazit_heslo = nullptr;
    QPushButton* tl_cist = nullptr;
    QPushButton* tl_zapis = nullptr;
    QPushButton* tl_cas_pocitace = nullptr;
    std::function<QDateTime()> computerClock_ = [] { return QDateTime::currentDateTime(); };

    QComboBox* cb_type1 = nullptr;
    QCheckBox* check_time = nullptr;
};
