/*
 * Walks the child widgets of a shown window and returns what it finds as text lines, so an empty
 * list means nothing was found. The four public functions share no state; each starts again from
 * the window's children and skips those that are hidden or belong to another window. The anonymous
 * helpers name a widget for a message, measure its text, decide whether it takes input and find
 * its mnemonic. The geometry checks read sizes as they stand, so the window's layout must be done
 * before the call.
 */
#include "WindowChecks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QToolBar>
#include <QWidget>
#include <algorithm>

namespace {

// Builds the name from the widget's own object name or, failing that, its class name, and puts the
// nearest named ancestor below the window before it. An unnamed QLabel in an unnamed box inside
// "panel" gives "panel/QLabel".
QString Name(const QWidget* widget) {
    QString name = widget->objectName();
    if (name.isEmpty()) name = QString::fromLatin1(widget->metaObject()->className());
    for (const QWidget* p = widget->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty()) return p->objectName() + QLatin1Char('/') + name;
    return name;
}

// Inside a scroll area a widget may lie beyond the view: the bars reach it.
bool InScrollArea(const QWidget* widget) {
    // The walk starts at the parent, so a scroll area is not exempt on its own account, only what
    // lies inside it. Item views are no QScrollArea, so their children stay subject to the layout
    // check.
    for (const QWidget* p = widget->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QScrollArea*>(p)) return true;
    return false;
}

// The room a control needs for its text beyond the text itself: the check box's box, the
// button's bevel.
QSize TextNeed(const QWidget* widget) {
    // An empty result is an invalid QSize (-1, -1), which LayoutFaults takes as "nothing to
    // compare". A width of 0 with a real height, as for wrapped text, is valid and tests the
    // height alone.
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->text().isEmpty() || !label->pixmap().isNull()) return {};
        // A wrapped text needs the height of its lines at the label's width.
        if (label->wordWrap()) return {0, label->heightForWidth(label->width())};
        // It cuts its text by design, and its tooltip has the whole.
        if (label->inherits("ElidedLabel")) return {};
        // Plain font metrics would measure the tags of rich text as if they were shown, so such
        // labels are not measured.
        if (label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text())) return {};
        // TextShowMnemonic leaves the marking "&" out of the measure: "&Open" is as wide as
        // "Open".
        const QSize text = label->fontMetrics().size(Qt::TextShowMnemonic, label->text());
        // Frame and margin lie on both sides: a frame of 1 and a margin of 2 add 6 pixels to width
        // and height.
        const int frame = 2 * label->frameWidth() + 2 * label->margin();
        return text + QSize(frame, frame);
    }
    if (const auto* box = qobject_cast<const QCheckBox*>(widget)) {
        if (box->text().isEmpty()) return {};
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const QSize text = box->fontMetrics().size(Qt::TextShowMnemonic, box->text());
        // The indicator's width and its gap come from the style, so the need follows the style in
        // use; they widen the need and leave its height at that of the text.
        const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, box) +
                              box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, box);
        return {text.width() + indicator, text.height()};
    }
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        if (button->text().isEmpty()) return {};
        const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        int icon = 0;
        // With an icon 16 pixels wide the button needs 16 + 4 + 4 = 24 pixels beyond its text;
        // without one, 4.
        if (!button->icon().isNull()) icon = button->iconSize().width() + 4;
        return {text.width() + icon + 4, text.height()};
    }
    // Other widgets, radio buttons among them, have no need computed and are checked for their
    // place only.
    return {};
}

// The exclusions must come before the focus test, because a tab bar takes the Tab key too and
// would count as an input. The walk starts at the widget itself, so both the bar and the buttons
// inside it drop out.
bool IsInput(const QWidget* widget) {
    // The tab bar's tabs and the menu bar's items carry the names; scroll bars are the view's.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<const QTabBar*>(w) || qobject_cast<const QMenuBar*>(w)) return false;
    if (qobject_cast<const QScrollBar*>(widget)) return false;
    // Anything the Tab key stops at is announced when it gets the focus; a view's viewport is its
    // view's.
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
    if (area && area->viewport() == widget) return false;
    // A plain label has no Tab focus and falls through to the type test below, which still catches
    // controls the Tab key passes by, such as a progress bar or a button whose focus was turned
    // off.
    if (widget->focusPolicy() & Qt::TabFocus) return true;
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget) || qobject_cast<const QAbstractSlider*>(widget) ||
           qobject_cast<const QProgressBar*>(widget);
}

}  // namespace

QStringList LayoutFaults(QWidget* window, QRect available) {
    QStringList faults;
    // The frame geometry includes the title bar and borders, which need room on the screen as
    // well; the children below are compared with the inner rectangle instead.
    if (window->frameGeometry().width() > available.width() ||
        window->frameGeometry().height() > available.height())
        faults << QStringLiteral("%1: %2×%3 larger than the screen's %4×%5")
                      .arg(Name(window))
                      .arg(window->frameGeometry().width())
                      .arg(window->frameGeometry().height())
                      .arg(available.width())
                      .arg(available.height());
    const QRect inside = window->rect();
    for (QWidget* child : window->findChildren<QWidget*>()) {
        // findChildren also returns the contents of dialogs owned by the window. Their coordinates
        // belong to another window, so they are left out.
        if (!child->isVisibleTo(window) || child->isWindow() || child->window() != window) continue;
        if (InScrollArea(child)) continue;
        // Mapped to the window's coordinates, since a child's own position is relative to its
        // parent. In a window 400 wide, a child at 390 with a width of 20 ends at 410 and is
        // reported.
        const QRect place(child->mapTo(window, QPoint(0, 0)), child->size());
        // A widget outside the window is not reported again for its parent. A direct child of the
        // window needs no second test, because the first one covers it; for the others geometry()
        // and the parent's rect() share the same coordinates.
        if (!inside.contains(place))
            faults << QStringLiteral("%1 at %2,%3 %4×%5 outside the window's %6×%7")
                          .arg(Name(child))
                          .arg(place.x())
                          .arg(place.y())
                          .arg(place.width())
                          .arg(place.height())
                          .arg(inside.width())
                          .arg(inside.height());
        else if (QWidget* parent = child->parentWidget();
                 parent && parent != window && !parent->rect().contains(child->geometry()))
            faults << QStringLiteral("%1 outside its parent %2").arg(Name(child), Name(parent));
        const QSize need = TextNeed(child);
        if (need.isValid() && (need.width() > child->width() || need.height() > child->height()))
            faults << QStringLiteral("%1 \"%2\" needs %3×%4, has %5×%6")
                          .arg(Name(child), child->property("text").toString())
                          .arg(need.width())
                          .arg(need.height())
                          .arg(child->width())
                          .arg(child->height());
    }
    return faults;
}

// Asks Qt's accessibility layer, as a screen reader does, so a name may come from the widget's
// accessible name, its text or a label that has it as buddy.
QStringList UnnamedControls(QWidget* window) {
    QStringList faults;
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->window() != window || !child->isVisibleTo(window) || !IsInput(child)) continue;
        // A line edit inside a combo or spin box, a table's header, are named by their owner.
        if (qobject_cast<QComboBox*>(child->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(child->parentWidget()) ||
            (qobject_cast<QHeaderView*>(child) && qobject_cast<QAbstractItemView*>(child->parentWidget())))
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(child);
        // A widget without an interface, or with a name of blanks only, ends up with an empty name
        // and is reported as unnamed.
        const QString name = face ? face->text(QAccessible::Name).trimmed() : QString();
        // A combo box that says only what it holds does not say what it is for.
        const auto* combo = qobject_cast<QComboBox*>(child);
        // Emptiness is tested first, so an empty combo box without a name is reported as nameless
        // and not as named by its value.
        if (name.isEmpty())
            faults << QStringLiteral("%1 has no accessible name").arg(Name(child));
        else if (combo && name == combo->currentText())
            faults << QStringLiteral("%1 is named by its value \"%2\"").arg(Name(child), name);
    }
    return faults;
}

namespace {
// The letter after a single "&", lower case; none for a text without one.
QChar Mnemonic(const QString& text) {
    // "A && &B" gives b: the first "&" is followed by another, both are stepped over, and the
    // search goes on to "&B". The bound i + 1 keeps a trailing "&" from reading past the end.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] != QLatin1Char('&')) return text[i + 1].toLower();
        ++i;
    }
    return {};
}
}  // namespace

QStringList KeyboardFaults(QWidget* window) {
    QStringList faults;
    // Menu titles and buttons share one map, since both answer to Alt and a letter while the
    // window is in front.
    QMap<QChar, QStringList> taken;  // the buttons in sight at once and the menus, by their letter
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        for (QAction* action : bar->actions())
            if (const QChar letter = Mnemonic(action->text()); !letter.isNull())
                taken[letter] << action->text();
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        // Buttons on a hidden tab page are not visible to the window, so two pages may use the
        // same letter. Buttons without text, such as those with an icon alone, are passed over.
        if (button->window() != window || !button->isVisibleTo(window) || button->text().isEmpty()) continue;
        // Qt draws a toolbar's buttons from their actions' icon texts, which carry no mnemonic;
        // their commands have their letters in the menus and beside the panels.
        if (qobject_cast<QToolBar*>(button->parentWidget())) continue;
        // A tab bar's scroll arrows and the like are the widget's own.
        if (qobject_cast<QTabBar*>(button->parentWidget())) continue;
        const QChar letter = Mnemonic(button->text());
        if (letter.isNull())
            faults << QStringLiteral("%1 \"%2\" has no mnemonic").arg(Name(button), button->text());
        else
            taken[letter] << Name(button);
    }
    for (auto it = taken.cbegin(); it != taken.cend(); ++it)
        if (it.value().size() > 1)
            faults << QStringLiteral("Alt+%1 is taken by %2")
                          .arg(it.key(), it.value().join(QStringLiteral(", ")));
    // Every item of the menu bar's menus, and of their submenus.
    QList<QMenu*> menus;
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        for (QAction* action : bar->actions())
            if (action->menu()) menus << action->menu();
    // The list works as a queue: submenus found on the way are appended and handled later, so
    // nesting may be of any depth.
    while (!menus.isEmpty()) {
        QMenu* menu = menus.takeFirst();
        if (Mnemonic(menu->title()).isNull())
            faults << QStringLiteral("menu \"%1\" has no mnemonic").arg(menu->title());
        // A fresh map for each menu, because letters compete only within the open menu: "&Save" in
        // one and "&Search" in another do not clash.
        QMap<QChar, QStringList> inMenu;
        for (QAction* action : menu->actions()) {
            // This comes before the submenu is queued, so the items of a hidden submenu are not
            // examined.
            if (action->isSeparator() || !action->isVisible()) continue;
            if (action->menu()) menus << action->menu();
            const QChar letter = Mnemonic(action->text());
            if (letter.isNull())
                faults << QStringLiteral("%1 › \"%2\" has no mnemonic").arg(menu->title(), action->text());
            else
                inMenu[letter] << action->text();
        }
        for (auto it = inMenu.cbegin(); it != inMenu.cend(); ++it)
            if (it.value().size() > 1)
                faults << QStringLiteral("%1 › Alt+%2 is taken by %3")
                              .arg(menu->title(), it.key(), it.value().join(QStringLiteral(", ")));
    }
    return faults;
}

// Recognises Czech by its accented letters alone: "měření" is found, "teplota" is not. An empty
// result therefore does not prove that no Czech word is left.
QStringList CzechTexts(QWidget* window, const QStringList& shownAsRead) {
    static const QString letters = QStringLiteral("áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ");
    const auto czech = [](const QString& text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return letters.contains(c); });
    };
    QStringList found;
    const auto check = [&](const QString& where, const QString& text) {
        if (czech(text)) found << QStringLiteral("%1: \"%2\"").arg(where, text);
    };
    check(QStringLiteral("title"), window->windowTitle());
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->window() != window || !child->isVisibleTo(window)) continue;
        // Matches the widget's own object name; the children of an excluded widget are still
        // examined.
        if (shownAsRead.contains(child->objectName())) continue;
        const QString where = Name(child);
        // The casts are independent and not a chain, and a widget with several texts can give
        // several lines: three accented items in one combo box give three.
        if (const auto* label = qobject_cast<const QLabel*>(child)) check(where, label->text());
        if (const auto* button = qobject_cast<const QAbstractButton*>(child)) check(where, button->text());
        if (const auto* group = qobject_cast<const QGroupBox*>(child)) check(where, group->title());
        // The placeholder belongs to the program, while the text in the field is content and is
        // not examined.
        if (const auto* edit = qobject_cast<const QLineEdit*>(child)) check(where, edit->placeholderText());
        if (const auto* tabs = qobject_cast<const QTabBar*>(child))
            for (int i = 0; i < tabs->count(); ++i) check(where, tabs->tabText(i));
        if (const auto* combo = qobject_cast<const QComboBox*>(child))
            for (int i = 0; i < combo->count(); ++i) check(where, combo->itemText(i));
        if (const auto* list = qobject_cast<const QListWidget*>(child))
            for (int i = 0; i < list->count(); ++i) check(where, list->item(i)->text());
        // A header can exist without a model, and asking it for headings would then dereference
        // null.
        if (const auto* header = qobject_cast<const QHeaderView*>(child); header && header->model())
            for (int i = 0; i < header->count(); ++i)
                check(where, header->model()->headerData(i, header->orientation()).toString());
        if (const auto* bar = qobject_cast<const QMenuBar*>(child))
            for (const QAction* menu : bar->actions()) check(where, menu->text());
    }
    return found;
}
