#pragma once

#include <QAccessibleWidget>

class QComboBox;

// What a screen reader is told of a combo box: its label for its name (its accessible name, else
// its buddy label's text) and what it holds for its value. Qt names a combo box by its current
// text on Linux, so that "4-20mA" or "8" would be all that is said of it.
class AccessibleCombo : public QAccessibleWidget {
public:
    explicit AccessibleCombo(QWidget* widget);

    // Makes every combo box of the program described so; once, before the windows are shown.
    static void Install();

    [[nodiscard]] QString text(QAccessible::Text t) const override;
    [[nodiscard]] int childCount() const override;
    [[nodiscard]] QAccessibleInterface* child(int index) const override;
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override;
    [[nodiscard]] QAccessible::State state() const override;

    [[nodiscard]] QStringList actionNames() const override;
    void doAction(const QString& name) override;
    [[nodiscard]] QStringList keyBindingsForAction(const QString& name) const override;

private:
    [[nodiscard]] QComboBox* Combo() const;
};
