/*
 * Answers accessibility queries about a combo box from the live widget, keeping no copy of its
 * state. Install registers Factory with Qt, which then wraps combo boxes in AccessibleCombo. The
 * overrides read the widget through Combo() at each call, and doAction opens or closes its popup.
 */
#include "AccessibleCombo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

namespace {
// Qt asks with each class name up the object's inheritance chain, so a subclass of QComboBox
// matches at its base's turn; nullptr leaves the object to other factories.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (className == QLatin1String("QComboBox") && object && object->isWidgetType())
        return new AccessibleCombo(static_cast<QWidget*>(object));
    return nullptr;
}
}  // namespace

AccessibleCombo::AccessibleCombo(QWidget* widget) : QAccessibleWidget(widget, QAccessible::ComboBox) {}

void AccessibleCombo::Install() { QAccessible::installFactory(&Factory); }

QComboBox* AccessibleCombo::Combo() const { return static_cast<QComboBox*>(widget()); }

QString AccessibleCombo::text(QAccessible::Text t) const {
    // The name as for any widget: the accessible name, else the buddy label's text.
    if (t == QAccessible::Value) return Combo()->currentText();
    return QAccessibleWidget::text(t);
}

// The list it drops down, and the box typed into when it takes typed text.
int AccessibleCombo::childCount() const { return Combo()->isEditable() ? 2 : 1; }

QAccessibleInterface* AccessibleCombo::child(int index) const {
    if (index == 0) return QAccessible::queryAccessibleInterface(Combo()->view());
    if (index == 1 && Combo()->isEditable())
        return QAccessible::queryAccessibleInterface(Combo()->lineEdit());
    return nullptr;
}

// Must mirror child(): the view is 0, the line edit is 1 and only while the box is editable.
int AccessibleCombo::indexOfChild(const QAccessibleInterface* child) const {
    if (!child) return -1;
    if (child->object() == Combo()->view()) return 0;
    if (Combo()->isEditable() && child->object() == Combo()->lineEdit()) return 1;
    return -1;
}

QAccessible::State AccessibleCombo::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = Combo()->view()->isVisible();
    s.editable = Combo()->isEditable();
    return s;
}

QStringList AccessibleCombo::actionNames() const { return {showMenuAction(), pressAction()}; }

// Both actions toggle the popup, so pressing again closes an open list.
void AccessibleCombo::doAction(const QString& name) {
    if (name != showMenuAction() && name != pressAction()) return;
    if (Combo()->view()->isVisible())
        Combo()->hidePopup();
    else
        Combo()->showPopup();
}

QStringList AccessibleCombo::keyBindingsForAction(const QString&) const { return {}; }
