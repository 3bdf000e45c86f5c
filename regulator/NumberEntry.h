#pragma once

#include <QCoreApplication>
#include <QList>
#include <cstdint>
#include <utility>

class QLineEdit;
class QListWidgetItem;
class QTabBar;
class QWidget;
class Dialogs;

// The configuration window's number-entry validators, and the marks of its entries. Each parses an edit box
// into an image field. Text that is no number is reported ("CHYBA"), stores nothing and stays in the box as
// typed, marked, with the focus in it when the box can have it. They return 0 on success and
// -1 on failure.
class NumberEntry {
    Q_DECLARE_TR_FUNCTIONS(NumberEntry)

public:
    enum class Kind { Float, Byte, Short, Address };

    explicit NumberEntry(Dialogs& dialogs) : dialogs_(dialogs) {}

    // A decimal number with the locale's decimal separator (a comma under Czech settings),
    // an exponent allowed, no digit groups; beyond the range of a float it is no number, too
    // small for one it is 0.
    int ReadFloatEdit(float& target, QLineEdit* edit);
    // A whole number its field holds: a byte -128 to 255 (either reading of its 8 bits), a
    // 16-bit number -32768 to 32767, a bus address 0 to 126. A number beyond is refused with
    // the box's accessible name and what fits.
    int ReadByteEdit(std::uint8_t& target, QLineEdit* edit, Kind kind = Kind::Byte);
    int ReadShortEdit(std::int16_t& target, QLineEdit* edit);

    // Whether the text is a number of the kind.
    static bool Accepts(const QString& text, Kind kind);
    // Whether the two texts store the same value ("57,5" and "57,50"); texts that are no
    // numbers only when equal.
    static bool SameValue(const QString& first, const QString& second, Kind kind);

    // Checks every box without storing anything: each rejected box is marked, the first one's
    // message shown once and the focus put in it. The number of boxes rejected.
    int CheckAll(const QList<std::pair<QLineEdit*, Kind>>& boxes);

    // A rejected box looks it until its text changes.
    static void MarkRejected(QLineEdit* edit);
    static bool IsRejected(const QLineEdit* edit);
    // A control whose value differs from what the regulator holds: bold, with a tooltip saying so.
    static void MarkChanged(QWidget* control, bool changed);
    static bool IsChanged(const QWidget* control);
    // The tab of a page or day holding such changes: its text coloured (an icon would widen the
    // tab and push others out of view), with a tooltip.
    static void MarkTab(QTabBar* tabs, int index, bool changed);
    static bool IsTabMarked(const QTabBar* tabs, int index);
    // The same for a page's name in a list of pages.
    static void MarkItem(QListWidgetItem* item, bool changed);
    static bool IsItemMarked(const QListWidgetItem* item);

private:
    int Reject(QLineEdit* edit, Kind kind);

    Dialogs& dialogs_;
};
