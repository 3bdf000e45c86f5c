#pragma once

#include <QDialog>

#include "VersionInfo.h"

class QFrame;
class QLabel;
class QPushButton;

// The About box: product, maker, the program's file version and the author notice.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(const VersionStrings& versions = ProgramVersionStrings(), QWidget* parent = nullptr);

    // Fills the version text; called once after construction.
    void FormCreate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString VersionText() const;

    VersionStrings versions_;
    QFrame* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* OKButton = nullptr;
};
