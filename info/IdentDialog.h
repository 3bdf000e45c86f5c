#pragma once

#include <QDialog>
#include <QSize>

class BusThread;
class QFrame;
class QLabel;
class QPushButton;
class WrappedLabel;
struct IdentRead;

// Names the maker and shows the type and version texts the regulator gives about itself, read
// afresh each time the dialog is shown: it shows at once and fills in when the bus thread has
// read them. A failed read leaves its label as it was.
class IdentDialog : public QDialog {
    Q_OBJECT
public:
    explicit IdentDialog(BusThread& bus, QWidget* parent = nullptr);

    // Asks for both texts (type, then version, both always), for the labels.
    void StartRead();
    [[nodiscard]] bool Reading() const { return reading_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Arrange();
    void ShowTexts(int read, const IdentRead& result);  // only the last read asked

    BusThread& bus_;
    int reads_ = 0;
    bool reading_ = false;
    QFrame* pa_info = nullptr;
    QLabel* lb_obrazek = nullptr;
    WrappedLabel* lb_zarizeni = nullptr;
    WrappedLabel* lb_verze = nullptr;
    QPushButton* tl_ok = nullptr;
    QSize fittedPanel_;  // the panel at its least, as the fixed texts need it
    int textGap_ = 0;    // between the two read texts
};
