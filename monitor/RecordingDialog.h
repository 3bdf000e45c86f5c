#pragma once

#include <QDialog>
#include <QString>
#include <limits>

class QLabel;
class QLineEdit;
class QPushButton;
class Dialogs;

// The recording settings dialog: chart capacity, graph interval (seconds) and file interval
// (minutes) as texts. It only checks that each box holds a whole number; the main window fills
// the boxes before showing it and takes the texts after OK. Storno, Esc and the close box leave
// the settings as they were.
class RecordingDialog : public QDialog {
    Q_OBJECT
public:
    // The intervals are counted in seconds by a signed 32-bit counter that must be able to step
    // past them; the file interval is typed in minutes and kept in seconds.
    static constexpr int kMaxIntervalSeconds = std::numeric_limits<int>::max() - 1;
    static constexpr int kMaxFileMinutes = kMaxIntervalSeconds / 60;
    static constexpr int kMinFileMinutes = std::numeric_limits<int>::min() / 60;

    explicit RecordingDialog(Dialogs& dialogs, QWidget* parent = nullptr);

    // 0 when the box holds a whole number from min to max; otherwise reports it, resets the box
    // to "0", focuses it and returns -1.
    int ReadIntEdit(QLineEdit* edit, int min = std::numeric_limits<int>::min(),
                    int max = std::numeric_limits<int>::max());

    // Checks all three boxes, each failing one with its own message, and closes with the OK
    // result only when all pass.
    void tl_okClick();

    void SetTexts(const QString& capacity, const QString& graph, const QString& file);
    [[nodiscard]] QString CapacityText() const;
    [[nodiscard]] QString GraphText() const;
    [[nodiscard]] QString FileText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // At its designed place, as far as the screen it lands on allows.
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();

    Dialogs& dialogs_;

    QLineEdit* ed_pocet_mereni = nullptr;
    QLineEdit* ed_zapis_graf = nullptr;
    QLineEdit* ed_zapis_soubor = nullptr;
    QPushButton* tl_ok = nullptr;
    QPushButton* tl_storno = nullptr;
};
