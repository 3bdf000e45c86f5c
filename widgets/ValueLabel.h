#pragma once

#include <QLabel>

// A label that shows a value under a caption. A screen reader hears the caption, the value as
// the label shows it now and its unit ("teplota vody: 45,3 °C"; the unit only with a number).
class ValueLabel : public QLabel {
    Q_OBJECT
public:
    ValueLabel(const QString& caption, const QString& unit, QWidget* parent = nullptr);

    // What is said of it.
    [[nodiscard]] QString SpokenText() const;

private:
    QString caption_;
    QString unit_;
};
