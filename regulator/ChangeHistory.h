#pragma once

#include <QDialog>
#include <QList>

#include "ChangeJournal.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

// "Historie změn": the change journal's records, newest first, filtered by page or field; a
// chosen record's old value can be put back into its page.
class ChangeHistory : public QDialog {
    Q_OBJECT
public:
    explicit ChangeHistory(QWidget* parent = nullptr);

    void SetRecords(const QList<JournalRecord>& records, int skipped = 0);
    // "" for all, a page's name ("Ekviterm", "Týdenní režim – Pondělí") or a field's label.
    void SetFilter(const QString& filter);
    // The records shown, in the order shown.
    [[nodiscard]] QList<JournalRecord> Shown() const;
    void Choose(int row);
    void tl_vratitClick();

    [[nodiscard]] QTreeWidget* List() const { return str_zmeny; }
    [[nodiscard]] QComboBox* Filter() const { return cb_zobrazit; }

signals:
    void putBack(const JournalRecord& record);

private:
    void Fill();

    QList<JournalRecord> records_;  // newest first
    QList<int> shown_;              // indices into records_
    QComboBox* cb_zobrazit = nullptr;
    QTreeWidget* str_zmeny = nullptr;
    QLabel* lb_info = nullptr;
    QPushButton* tl_vratit = nullptr;
};
