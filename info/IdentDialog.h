#pragma once

#include <QDialog>
#include <QSize>

class Link;
class QFrame;
class QLabel;
class QPushButton;
class WrappedLabel;

// Names the maker and shows the type and version texts the regulator gives about itself, read
// afresh each time the dialog is shown. A failed read leaves its label as it was.
class IdentDialog : public QDialog {
    Q_OBJECT
public:
    explicit IdentDialog(Link& link, QWidget* parent = nullptr);

    // Reads both texts (type, then version, both always) into the labels.
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Arrange();

    Link& link_;
    QFrame* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    WrappedLabel* lb_zarizeni = nullptr;
    WrappedLabel* lb_verze = nullptr;
    QPushButton* OKButton = nullptr;
    QSize fittedPanel_;  // the panel at its least, as the fixed texts need it
    int textGap_ = 0;    // between the two read texts
};
