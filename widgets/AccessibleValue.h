#pragma once

#include <QAccessibleWidget>

class ValueLabel;

// What a screen reader is told of a ValueLabel: its caption with the value shown and its unit
// for a name, asked anew each time, so it is never behind what the label shows.
class AccessibleValue : public QAccessibleWidget {
public:
    explicit AccessibleValue(ValueLabel* label);

    [[nodiscard]] QString text(QAccessible::Text t) const override;
};
