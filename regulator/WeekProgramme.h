#pragma once

#include <QWidget>
#include <array>

#include "Catalog.h"
#include "HeldValues.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabBar;
class QFrame;
class Dialogs;
class NumberEntry;
class WindowJob;
class WriteRecorder;

// The weekly programme editor of the configuration window: a tab per day above the twelve
// fields of the day shown, every tab in sight, and the read and write of all seven day tables, each a job on
// the bus thread. The values live in the window image's Week; the fields show one day of it at a time.
class WeekProgramme : public QWidget {
    Q_OBJECT
public:
    WeekProgramme(RegulatorImage& image, HeldValues& held, WindowJob& job, Dialogs& dialogs,
                  NumberEntry& entry, QProgressBar& bar, WriteRecorder& recorder,
                  const Catalog& catalog = Catalog::BuiltIn(), QWidget* parent = nullptr);

    void ShowDayProgram(int day);
    // 0 when all twelve fields were accepted; every field is parsed even after a rejection.
    int CollectDayProgram(int day);
    // The shown day's fields into the image when every one is a number; nonzero, storing
    // nothing, when a field was rejected (marked, its message shown once, the focus in it).
    int CollectShownDay();
    void tab_dnyChange();  // after the tab bar switched; refuses the change on a rejected field

    // The fields of the shown day and the days that differ from what the regulator is known to
    // hold, marked (bold fields, the day's tab coloured).
    void UpdateMarks();
    [[nodiscard]] bool DayMarked(int day) const;
    [[nodiscard]] bool HasChanges() const;
    // The days' fields hold values the user loaded: they may be written without a read.
    void Entered(const QList<int>& days);
    void Entered(int day, const QString& field);
    // Whether "Zápis" may send the day: each of its fields was read from this regulator, or
    // typed, loaded or put back by the user since.
    [[nodiscard]] bool DayKnown(int day) const;
    // Drops every change: each day as the regulator holds it, a day never read as zero.
    void Revert();
    void tl_cistClick();
    void tl_zapisClick();

    [[nodiscard]] int ShownDay() const { return tag_; }
    [[nodiscard]] QTabBar* Tabs() const { return tab_dny; }

private:
    void BuildControls();
    // The shown day's twelve fields, as the regulator's values would show in them.
    [[nodiscard]] std::array<QString, 12> HeldTexts(int day) const;
    [[nodiscard]] std::array<QLineEdit*, 12> Fields() const;
    // Asks before a value outside its range goes out; false, with that day shown and the focus
    // in the field when it is the shown day's, when the user says no.
    bool ConfirmRanges(const QList<int>& days);

    const Catalog& catalog_;
    RegulatorImage& image_;
    HeldValues& held_;
    WriteRecorder& recorder_;
    WindowJob& job_;
    Dialogs& dialogs_;
    NumberEntry& entry_;
    QProgressBar& bar_;

    QTabBar* tab_dny = nullptr;
    QFrame* page_ = nullptr;
    std::array<QLineEdit*, 4> ed_utlum{};
    std::array<QLineEdit*, 4> ed_hod{};
    std::array<QLineEdit*, 4> ed_min{};
    QPushButton* tl_cist = nullptr;
    QPushButton* tl_zapis = nullptr;

    // Per day, the fields the user typed, loaded or put back since the last read, in the order of
    // Fields().
    std::array<std::array<bool, 12>, 7> entered_{};
    int tag_ = 0;  // the day the fields hold; differs from the selected tab only inside the change handler
};
