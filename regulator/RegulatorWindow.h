#pragma once

#include <QDialog>
#include <QTimer>

#include "NumberEntry.h"

class QProgressBar;
class QPushButton;
class Dialogs;
class Link;
class SettingsStore;
class ParameterPages;
class WeekProgramme;

// The configuration window: the parameter pages on the left, the weekly programme on the
// right, the EEPROM command and the shared progress bar below. Each showing first checks
// that the regulator answers, then reads everything.
class RegulatorWindow : public QDialog {
    Q_OBJECT
public:
    RegulatorWindow(Link& link, SettingsStore& settings, Dialogs& dialogs, QWidget* parent = nullptr);

    void FormCreate();
    void FormShow();
    void Timer1Timer();
    void tl_eepromClick();
    void tl_cancelClick();

    ParameterPages& Pages() { return *pages_; }
    WeekProgramme& Week() { return *week_; }
    QProgressBar& Bar() { return *bar_load; }
    bool CheckPending() const { return timer1_.isActive(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    template <typename Handler>
    void Guarded(Handler&& handler);

    Link& link_;
    SettingsStore& settings_;
    Dialogs& dialogs_;
    NumberEntry entry_;
    QProgressBar* bar_load = nullptr;
    ParameterPages* pages_ = nullptr;
    WeekProgramme* week_ = nullptr;
    QPushButton* tl_eeprom = nullptr;
    QPushButton* tl_cancel = nullptr;
    QTimer timer1_;
};
