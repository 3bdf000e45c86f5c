#pragma once

#include <QDialog>

class Link;
class QFrame;
class QLabel;
class QPushButton;

// Names the maker and shows the type and version texts the regulator gives about itself, read
// afresh each time the dialog is shown. A failed read leaves its label as it was.
class Tabout_ident : public QDialog {
    Q_OBJECT
public:
    explicit Tabout_ident(Link& link, QWidget* parent = nullptr);

    // Reads both texts (type, then version, both always) into the labels.
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowText(QLabel* label, const QString& text);

    Link& link_;
    QFrame* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* lb_zarizeni = nullptr;
    QLabel* lb_verze = nullptr;
    QPushButton* OKButton = nullptr;
};
