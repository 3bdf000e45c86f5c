/*
 * Parses typed text into image fields and keeps, on the widgets themselves, the marks for refused
 * and for changed values. Accepts, CheckAll and the Read methods share ParseFloat and WholeFits,
 * so text that passes a check is also stored when it is read. A refusal goes through Reject, which
 * shows the message, marks the box and gives back -1. The state of a mark lives in a dynamic
 * property, or in the colour of a tab or list item, so there is no separate list to keep in step.
 */
#include "NumberEntry.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QLocale>
#include <QPalette>
#include <QTabBar>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "Dialogs.h"
#include "Link.h"
#include "WholeNumber.h"

namespace {
constexpr const char* kRejectedProperty = "rejected";
constexpr const char* kChangedProperty = "changed";
// The colour is also the state: IsTabMarked and IsItemMarked compare with it, so a tab or item
// given this colour for another reason would count as marked.
const QColor kChangedColour(0xb3, 0x4d, 0x00);

// The whole numbers a field of the kind holds: a byte read either way, a signed 16-bit number,
// a bus address the program can still reach.
std::pair<int, int> Bounds(NumberEntry::Kind kind) {
    switch (kind) {
        case NumberEntry::Kind::Byte:
            // Both readings of eight bits: -56 and 200 are each stored as 0xC8.
            return {-128, 255};
        case NumberEntry::Kind::Short:
            return {-32768, 32767};
        case NumberEntry::Kind::Address:
            return {0, Link::kHighestStation};
        case NumberEntry::Kind::Float:
            break;
    }
    return {0, 0};
}

// Declared ahead because MessageOf needs it, while its body needs ParseFloat, which comes later.
QString SeparatorHint(const QString& text, const QString& field);

// Why the box's text is refused: no number, or a number its field cannot hold; named by the
// box's label where it has one.
QString MessageOf(const QLineEdit* edit, NumberEntry::Kind kind) {
    const QString field = edit->accessibleName();
    int value = 0;
    // Parsed again to tell the two refusals apart: "abc" in a Byte box is no number, while "300"
    // parses and goes on to the range message with -128 and 255. A float stays in this branch,
    // also when it is merely too large.
    if (kind == NumberEntry::Kind::Float || !ParseWholeNumber(edit->text(), value)) {
        if (field.isEmpty())
            return kind == NumberEntry::Kind::Float
                       ? QCoreApplication::translate("NumberEntry",
                                                     "Je nutné zadávat pouze čísla nebo desetinnou čárku")
                       : QCoreApplication::translate("NumberEntry", "Je nutné zadávat pouze čísla");
        if (kind != NumberEntry::Kind::Float)
            return QCoreApplication::translate("NumberEntry", "Do pole „%1“ je nutné zadávat pouze čísla.")
                .arg(field);
        QString hint = SeparatorHint(edit->text(), field);
        if (!hint.isEmpty()) return hint;
        return QCoreApplication::translate("NumberEntry",
                                           "Do pole „%1“ je nutné zadávat pouze čísla nebo desetinnou čárku.")
            .arg(field);
    }
    const auto [low, high] = Bounds(kind);
    if (field.isEmpty())
        return QCoreApplication::translate("NumberEntry",
                                           "Hodnota %1 se do pole nevejde: zadejte číslo od %2 do %3.")
            .arg(value)
            .arg(low)
            .arg(high);
    return QCoreApplication::translate("NumberEntry",
                                       "Hodnota %1 se do pole „%2“ nevejde: zadejte číslo od %3 do %4.")
        .arg(value)
        .arg(field)
        .arg(low)
        .arg(high);
}

// May leave value changed when the answer is false, so the callers parse into a local and store it
// after a true.
bool WholeFits(const QString& text, NumberEntry::Kind kind, int& value) {
    if (!ParseWholeNumber(text, value)) return false;
    const auto [low, high] = Bounds(kind);
    return value >= low && value <= high;
}
}  // namespace

void NumberEntry::MarkRejected(QLineEdit* edit) {
    // A second marking would save the pink palette as the normal one, and the box would stay pink
    // after its text changed.
    if (IsRejected(edit)) return;
    edit->setProperty(kRejectedProperty, true);
    QPalette palette = edit->palette();
    const QPalette normal = palette;
    palette.setColor(QPalette::Base, QColor(0xff, 0xd6, 0xd6));
    edit->setPalette(palette);
    // The watch object makes the connection last for one change: deleting it ends the connection,
    // later because its own slot is still running. As a child of the box it goes with the box.
    auto* watch = new QObject(edit);
    QObject::connect(edit, &QLineEdit::textChanged, watch, [edit, normal, watch] {
        edit->setProperty(kRejectedProperty, false);
        edit->setPalette(normal);
        watch->deleteLater();
    });
}

bool NumberEntry::IsRejected(const QLineEdit* edit) { return edit->property(kRejectedProperty).toBool(); }

void NumberEntry::MarkChanged(QWidget* control, bool changed) {
    // A control never marked has no property, which reads as false, so clearing it returns here
    // and a tooltip of its own survives.
    if (IsChanged(control) == changed) return;
    control->setProperty(kChangedProperty, changed);
    QFont font = control->font();
    font.setBold(changed);
    control->setFont(font);
    control->setToolTip(changed ? tr("Změněno, dosud nezapsáno do regulátoru") : QString());
    // Not only bold: a screen reader says it too.
    control->setAccessibleDescription(changed ? tr("nezapsáno") : QString());
}

bool NumberEntry::IsChanged(const QWidget* control) { return control->property(kChangedProperty).toBool(); }

void NumberEntry::MarkTab(QTabBar* tabs, int index, bool changed) {
    if (IsTabMarked(tabs, index) == changed) return;
    tabs->setTabTextColor(index, changed ? kChangedColour : QColor());
    tabs->setTabToolTip(index, changed ? tr("Změny dosud nezapsané do regulátoru") : QString());
    tabs->setAccessibleTabName(
        index, changed ? tr("%1: nezapsáno").arg(QString(tabs->tabText(index)).remove(QLatin1Char('&')))
                       : QString());
}

bool NumberEntry::IsTabMarked(const QTabBar* tabs, int index) {
    return tabs->tabTextColor(index) == kChangedColour;
}

void NumberEntry::MarkItem(QListWidgetItem* item, bool changed) {
    if (IsItemMarked(item) == changed) return;
    item->setForeground(changed ? QBrush(kChangedColour) : QBrush());
    item->setToolTip(changed ? tr("Změny dosud nezapsané do regulátoru") : QString());
    item->setData(Qt::AccessibleDescriptionRole, changed ? tr("nezapsáno") : QString());
}

bool NumberEntry::IsItemMarked(const QListWidgetItem* item) {
    return item->foreground().color() == kChangedColour && item->foreground().style() != Qt::NoBrush;
}

int NumberEntry::Reject(QLineEdit* edit, Kind kind) {
    dialogs_.MessageBox(MessageOf(edit, kind), tr("CHYBA"), MsgIcon::Warning, MsgButtons::Ok);
    MarkRejected(edit);
    // Only a box on the page now showing can take the focus.
    if (edit->isVisible() && edit->isEnabled()) {
        edit->setFocus();
        // Selected, so that the next key typed replaces the refused text.
        edit->selectAll();
    }
    return -1;
}

int NumberEntry::CheckAll(const QList<std::pair<QLineEdit*, Kind>>& boxes) {
    int rejected = 0;
    for (const auto& [edit, kind] : boxes) {
        if (Accepts(edit->text(), kind)) continue;
        // The old count is compared: of three bad boxes the first gets the message and the focus,
        // the other two the mark, and 3 is returned.
        if (rejected++ == 0)
            Reject(edit, kind);
        else
            MarkRejected(edit);
    }
    return rejected;
}

namespace {

// The user's decimal separator and exponent; digit groups are no part of a number, as in the
// whole-number entries.
QLocale EntryLocale() {
    QLocale locale;
    // Without this "1.500" would be read as 1500 in a locale that groups digits with points.
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    return locale;
}

// Qt calls a number too small for a double no number at all: a mantissa that parses, with a
// negative whole exponent, is one.
bool TooSmallForADouble(const QLocale& locale, const QString& text) {
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); })) return false;
    const qsizetype e = text.indexOf(locale.exponential(), 0, Qt::CaseInsensitive);
    if (e <= 0) return false;
    bool mantissaOk = false;
    bool exponentOk = false;
    const double mantissa = locale.toDouble(text.left(e), &mantissaOk);
    const qlonglong exponent = locale.toLongLong(text.mid(e + locale.exponential().size()), &exponentOk);
    // "1e-400" gives mantissa 1 and exponent -400 and counts as too small; "1e400" has a positive
    // exponent and stays refused.
    return mantissaOk && std::isfinite(mantissa) && exponentOk && exponent < 0;
}

}  // namespace

namespace {
// The float the text stands for, or nothing.
std::optional<float> ParseFloat(const QString& typed) {
    const QLocale locale = EntryLocale();
    const QString text = typed.trimmed();
    bool ok = false;
    double value = locale.toDouble(text, &ok);
    if (!ok && TooSmallForADouble(locale, text)) {
        value = 0.0;
        ok = true;
    }
    // Compared as a double, before the cast, since converting a double beyond float's range is
    // undefined. "1e39" ends here: the largest float is about 3.4e38.
    if (!ok || !std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return std::nullopt;
    // Too small for a float: 0, without the sign a tiny negative number would leave.
    const float result = static_cast<float>(value);
    return result == 0.0f ? 0.0f : result;
}
}  // namespace

namespace {
// For a decimal typed with the other separator ("61.5" where the comma is the user's), the
// number as it should be typed.
QString SeparatorHint(const QString& text, const QString& field) {
    const QLocale locale = EntryLocale();
    const QString point = locale.decimalPoint();
    const QString other = point == QStringLiteral(",") ? QStringLiteral(".") : QStringLiteral(",");
    if (!text.contains(other) || text.count(other) > 1) return {};
    QString mended = text.trimmed();
    mended.replace(other, point);
    // A hint needs a mended text that parses: with a comma locale "1.234,5" would become
    // "1,234,5", so the general message is used.
    if (!ParseFloat(mended)) return {};
    return point == QStringLiteral(",")
               ? QCoreApplication::translate("NumberEntry",
                                             "Do pole „%1“ zadejte desetinnou čárku: %2, ne %3.")
                     .arg(field, mended, text.trimmed())
               : QCoreApplication::translate("NumberEntry",
                                             "Do pole „%1“ zadejte desetinnou tečku: %2, ne %3.")
                     .arg(field, mended, text.trimmed());
}
}  // namespace

bool NumberEntry::Accepts(const QString& text, Kind kind) {
    int whole = 0;
    return kind == Kind::Float ? ParseFloat(text).has_value() : WholeFits(text, kind, whole);
}

bool NumberEntry::SameValue(const QString& first, const QString& second, Kind kind) {
    // Lets two equal texts that are no numbers, or two empty ones, count as the same.
    if (first == second) return true;
    if (kind == Kind::Float) {
        const std::optional<float> a = ParseFloat(first);
        const std::optional<float> b = ParseFloat(second);
        return a && b && *a == *b;
    }
    int a = 0;
    int b = 0;
    if (!ParseWholeNumber(first, a) || !ParseWholeNumber(second, b)) return false;
    // Compares the bits the field would store: in a byte, -1 and 255 are both 0xFF.
    const int mask = kind == Kind::Short ? 0xFFFF : 0xFF;
    return (a & mask) == (b & mask);
}

int NumberEntry::ReadFloatEdit(float& target, QLineEdit* edit) {
    const std::optional<float> value = ParseFloat(edit->text());
    // target keeps its old value when the text is refused; the two readers below do the same.
    if (!value) return Reject(edit, Kind::Float);
    target = *value;
    return 0;
}

int NumberEntry::ReadByteEdit(std::uint8_t& target, QLineEdit* edit, Kind kind) {
    int value = 0;
    if (!WholeFits(edit->text(), kind, value)) return Reject(edit, kind);
    target = static_cast<std::uint8_t>(value & 0xFF);
    return 0;
}

int NumberEntry::ReadShortEdit(std::int16_t& target, QLineEdit* edit) {
    int value = 0;
    if (!WholeFits(edit->text(), Kind::Short, value)) return Reject(edit, Kind::Short);
    // Through the unsigned type the bits stay as they are: -2 becomes 0xFFFE and then -2 again.
    target = static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
    return 0;
}
