// What a screen reader hears of a combo box: what it is for, then what it holds.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include "AccessibleCombo.h"

namespace {

// Checks two combo boxes in one window through Qt's accessibility interfaces. The fixed-choice one
// is named by its buddy label, the editable one by its accessible name, and both report their
// current item as the value. The last part drives the first combo's list through its action
// interface and looks at the real view.
TEST(AccessibleComboTest, aComboIsNamedByItsLabelAndItsValueIsWhatItHolds) {
    AccessibleCombo::Install();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("&Typ snímače"), &window);
    auto* byLabel = new QComboBox(&window);
    byLabel->addItems({QStringLiteral("0-20mA"), QStringLiteral("4-20mA")});
    // Index 1 rather than the initial 0, so the 4-20mA expected below cannot come from just
    // reporting the first item.
    byLabel->setCurrentIndex(1);
    label->setBuddy(byLabel);
    auto* byName = new QComboBox(&window);
    byName->setEditable(true);
    byName->addItems({QStringLiteral("7"), QStringLiteral("8")});
    byName->setAccessibleName(QStringLiteral("Filtr"));
    layout->addWidget(label);
    layout->addWidget(byLabel);
    layout->addWidget(byName);
    window.show();

    QAccessibleInterface* first = QAccessible::queryAccessibleInterface(byLabel);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->role(), QAccessible::ComboBox);
    // The ampersand in the label's text marks its shortcut key and must not reach the name.
    EXPECT_EQ(first->text(QAccessible::Name), QStringLiteral("Typ snímače"));
    EXPECT_EQ(first->text(QAccessible::Value), QStringLiteral("4-20mA"));
    EXPECT_EQ(first->childCount(), 1) << "the list it drops down";
    QAccessibleInterface* second = QAccessible::queryAccessibleInterface(byName);
    EXPECT_EQ(second->text(QAccessible::Name), QStringLiteral("Filtr"));
    EXPECT_EQ(second->text(QAccessible::Value), QStringLiteral("7"));
    EXPECT_EQ(second->childCount(), 2) << "the list and the box typed into";
    // Going to child 1 and back must give the same index.
    EXPECT_EQ(second->indexOfChild(second->child(1)), 1);

    // Its list opens and closes as a screen reader asks.
    QAccessibleActionInterface* actions = first->actionInterface();
    ASSERT_NE(actions, nullptr);
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(byLabel->view()->isVisible());
    EXPECT_TRUE(first->state().expanded);
    // The same action toggles, so asked again with the list open it closes it.
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_FALSE(byLabel->view()->isVisible());
}

}  // namespace
