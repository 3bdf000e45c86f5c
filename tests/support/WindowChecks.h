#pragma once

#include <QRect>
#include <QStringList>
#include <string>

class QWidget;

// What a person cannot see or reach in a shown window, one line per fault naming the widget:
// a visible child that lies (partly) outside the window or outside its visible parent, a
// label, button or check box whose text is wider or taller than the widget, and a window
// larger than available.
QStringList LayoutFaults(QWidget* window, QRect available);

// Input controls (edits, combo and spin boxes, buttons, check boxes, lists, tables) and the
// widgets a window shows values in that a screen reader cannot name: no accessible name, or
// for a combo box its current text for a name.
QStringList UnnamedControls(QWidget* window);

// What a keyboard user cannot reach: a button or check box in sight, or an item of the menu bar's
// menus, without a mnemonic, and two in sight (or in one menu) sharing a letter.
QStringList KeyboardFaults(QWidget* window);

// The visible texts of a window that hold a Czech letter, one line each naming the widget: its
// title, the menu bar's menus, labels, buttons, group boxes, tabs, combo box items, list items and
// table headings. Widgets named in shownAsRead (the regulator's own texts) are left out.
QStringList CzechTexts(QWidget* window, const QStringList& shownAsRead = {});

// The faults one to a line, for a test's message.
inline std::string Listed(const QStringList& faults) { return faults.join(QLatin1Char('\n')).toStdString(); }
