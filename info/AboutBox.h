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
    void ShowVersion();

protected:
    void showEvent(QShowEvent* event) override;

private:
    [[nodiscard]] QString VersionText() const;

    VersionStrings versions_;
    QFrame* pa_info = nullptr;
    QLabel* lb_obrazek = nullptr;
    QLabel* lb_verze = nullptr;
    QPushButton* tl_ok = nullptr;
};
