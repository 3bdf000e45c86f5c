#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabBar;
class QFrame;
class Dialogs;
class NumberEntry;
class WindowJob;
struct RegulatorImage;

// The weekly programme editor of the configuration window: a tab per day above the twelve
// fields of the day shown, and the read and write of all seven day tables, each a job on the
// bus thread. The values live in the window image's Week; the fields show one day of it at a
// time.
class WeekProgramme : public QWidget {
    Q_OBJECT
public:
    WeekProgramme(RegulatorImage& image, WindowJob& job, Dialogs& dialogs, NumberEntry& entry, QProgressBar& bar,
                  QWidget* parent = nullptr);

    void ShowDayProgram(int day);
    // 0 when all twelve fields were accepted; every field is parsed even after a rejection.
    int CollectDayProgram(int day);
    // The shown day's fields into the image; nonzero when a field was rejected.
    int CollectShownDay() { return CollectDayProgram(tag_); }
    void TabControl1Change();  // after the tab bar switched; refuses the change on a rejected field
    void tl_readClick();
    void tl_writeClick();

    int ShownDay() const { return tag_; }
    QTabBar* Tabs() const { return TabControl1; }

    QSize sizeHint() const override { return designed_; }
    QSize minimumSizeHint() const override { return designed_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();

    RegulatorImage& image_;
    WindowJob& job_;
    Dialogs& dialogs_;
    NumberEntry& entry_;
    QProgressBar& bar_;

    QTabBar* TabControl1 = nullptr;
    QFrame* page_ = nullptr;
    std::array<QLineEdit*, 4> ed_utlum{};
    std::array<QLineEdit*, 4> ed_hod{};
    std::array<QLineEdit*, 4> ed_min{};
    QPushButton* tl_read = nullptr;
    QPushButton* tl_write = nullptr;

    int tag_ = 0;  // the day the fields hold; differs from the selected tab only inside the change handler
    QSize designed_;
    int buttonsFromBottom_ = 0;
};
