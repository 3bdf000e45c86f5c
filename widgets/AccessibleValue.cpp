/*
 * Takes the name from the label's SpokenText() and the value from its text(), leaving every other
 * kind to QAccessibleWidget.
 */
#include "AccessibleValue.h"

#include "ValueLabel.h"

AccessibleValue::AccessibleValue(ValueLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

QString AccessibleValue::text(QAccessible::Text t) const {
    const auto* label = static_cast<const ValueLabel*>(widget());
    if (t == QAccessible::Name) return label->SpokenText();
    if (t == QAccessible::Value) return label->text();
    return QAccessibleWidget::text(t);
}
