#pragma once

#include <QDialog>
#include <QSize>

class BusThread;
class QFrame;
class QLabel;
class QPushButton;
class WrappedLabel;
struct BusResult;

// Names the maker and shows the type and version texts the regulator gives about itself, read
// afresh each time the dialog is shown: it shows at once and fills in when the bus thread has
// read them. A failed read leaves its label as it was.
class IdentDialog : public QDialog {
    Q_OBJECT
public:
    explicit IdentDialog(BusThread& bus, QWidget* parent = nullptr);

    // Asks for both texts (type, then version, both always), for the labels.
    void StartRead();
    [[nodiscard]] bool Reading() const { return readJob_ != 0; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Arrange();
    void JobFinished(const BusResult& result);

    BusThread& bus_;
    int readJob_ = 0;
    QFrame* pa_info = nullptr;
    QLabel* ProgramIcon = nullptr;
    WrappedLabel* lb_zarizeni = nullptr;
    WrappedLabel* lb_verze = nullptr;
    QPushButton* OKButton = nullptr;
    QSize fittedPanel_;  // the panel at its least, as the fixed texts need it
    int textGap_ = 0;    // between the two read texts
};
