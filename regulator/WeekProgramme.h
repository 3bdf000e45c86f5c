#pragma once

#include <QWidget>
#include <array>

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
                  NumberEntry& entry, QProgressBar& bar, WriteRecorder& recorder, QWidget* parent = nullptr);

    void ShowDayProgram(int day);
    // 0 when all twelve fields were accepted; every field is parsed even after a rejection.
    int CollectDayProgram(int day);
    // The shown day's fields into the image when every one is a number; nonzero, storing
    // nothing, when a field was rejected (marked, its message shown once, the focus in it).
    int CollectShownDay();
    void TabControl1Change();  // after the tab bar switched; refuses the change on a rejected field

    // The fields of the shown day and the days that differ from what the regulator is known to
    // hold, marked (bold fields, the day's tab coloured).
    void UpdateMarks();
    [[nodiscard]] bool DayMarked(int day) const;
    [[nodiscard]] bool HasChanges() const;
    void tl_cistClick();
    void tl_zapisClick();

    [[nodiscard]] int ShownDay() const { return tag_; }
    [[nodiscard]] QTabBar* Tabs() const { return TabControl1; }

private:
    void BuildControls();
    // The shown day's twelve fields, as the regulator's values would show in them.
    [[nodiscard]] std::array<QString, 12> HeldTexts(int day) const;
    [[nodiscard]] std::array<QLineEdit*, 12> Fields() const;

    RegulatorImage& image_;
    HeldValues& held_;
    WriteRecorder& recorder_;
    WindowJob& job_;
    Dialogs& dialogs_;
    NumberEntry& entry_;
    QProgressBar& bar_;

    QTabBar* TabControl1 = nullptr;
    QFrame* page_ = nullptr;
    std::array<QLineEdit*, 4> ed_utlum{};
    std::array<QLineEdit*, 4> ed_hod{};
    std::array<QLineEdit*, 4> ed_min{};
    QPushButton* tl_cist = nullptr;
    QPushButton* tl_zapis = nullptr;

    int tag_ = 0;  // the day the fields hold; differs from the selected tab only inside the change handler
};
