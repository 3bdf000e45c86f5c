#pragma once

#include <QDialog>
#include <QTimer>

#include "BackupFile.h"
#include "Catalog.h"
#include "ChangeJournal.h"
#include "HeldValues.h"
#include "NumberEntry.h"
#include "RegulatorImage.h"
#include "WindowJob.h"
#include "WriteRecorder.h"

class QLabel;
class QProgressBar;
class ChangeHistory;
class QPushButton;
class BusThread;
class Dialogs;
class SettingsStore;
class ParameterPages;
class WeekProgramme;

// The configuration window: the parameter pages on the left, the weekly programme on the
// right, the EEPROM command, the shared progress bar and the status line below. Each showing first checks
// that the regulator answers, then reads everything. Its work on the line runs as jobs on the
// bus thread, one at a time; closing the window stops the one under way.
class RegulatorWindow : public QDialog {
    Q_OBJECT
public:
    // The pages, the files and the report follow the catalogue.
    RegulatorWindow(BusThread& bus, SettingsStore& settings, Dialogs& dialogs,
                    const Catalog& catalog = Catalog::BuiltIn(), QWidget* parent = nullptr);

    void SetDefaultChoices();
    void StartLineCheck();
    void CheckLine();
    void tl_eepromClick();
    void tl_cancelClick();
    // Settings files: save what the pages and the week show, fill them from a file (nothing is
    // sent until a write), and list what differs between a file and the regulator.
    void tl_do_souboruClick();
    void tl_ze_souboruClick();
    void tl_porovnatClick();
    // "Protokol": the service report through the printer set-up dialog.
    void tl_protokolClick();
    // "Historie změn": the change journal, newest first.
    void tl_historieClick();

    // The journal the window's writes go to; the program's own unless set.
    void SetJournal(ChangeJournal& journal) { recorder_.SetJournal(journal); }
    // Puts a record's old value into its page or day; it is sent only by "Zápis".
    bool PutBack(const JournalRecord& record);
    // Fields changed on the pages or in the week and not yet written.
    [[nodiscard]] bool HasUnsentChanges() const;
    // The fields the regulator is not known to hold, as "table 0 WaterAt0", of the tables given.
    [[nodiscard]] QStringList NotHeld(const QList<int>& tables) const;
    ChangeHistory& History() { return *history_; }

    ParameterPages& Pages() { return *pages_; }
    WeekProgramme& Week() { return *week_; }
    QProgressBar& Bar() { return *bar_load; }
    [[nodiscard]] bool CheckPending() const { return checkTimer_.isActive(); }
    // A job of the window is under way on the bus thread.
    [[nodiscard]] bool Busy() const { return job_->Running(); }
    WindowJob& Job() { return *job_; }
    [[nodiscard]] const RegulatorImage& Image() const { return image_; }

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The job's last word, and that the window closes once the write under way has ended.
    void ShowState();
    template <typename Handler>
    void Guarded(Handler&& handler);
    // Asks for a settings file and reads it whole; false, with the reason shown, when it
    // cannot be read or is damaged.
    bool OpenFile(BackupFile& file, QString& path);

    SettingsStore& settings_;
    Dialogs& dialogs_;
    const Catalog& catalog_;
    NumberEntry entry_;
    RegulatorImage image_{};  // what the pages and the week show and write
    HeldValues held_;         // what the regulator holds, as far as the window knows
    ChangeJournal ownJournal_;
    WriteRecorder recorder_{ownJournal_, dialogs_};
    bool closeAfterWrite_ = false;
    bool placed_ = false;  // shown before: it keeps the place and size the user left it at
    QString state_;        // what the window's work last said
    QLabel* lb_stav = nullptr;
    ChangeHistory* history_ = nullptr;
    QPushButton* tl_historie = nullptr;
    QProgressBar* bar_load = nullptr;
    WindowJob* job_ = nullptr;
    ParameterPages* pages_ = nullptr;
    WeekProgramme* week_ = nullptr;
    QPushButton* tl_eeprom = nullptr;
    QPushButton* tl_cancel = nullptr;
    QPushButton* tl_do_souboru = nullptr;
    QPushButton* tl_ze_souboru = nullptr;
    QPushButton* tl_porovnat = nullptr;
    QPushButton* tl_protokol = nullptr;
    QTimer checkTimer_;
};
