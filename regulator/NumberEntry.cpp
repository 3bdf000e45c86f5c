#include "NumberEntry.h"

#include <QLineEdit>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

#include "Dialogs.h"
#include "WholeNumber.h"

int NumberEntry::Reject(QLineEdit* edit, const char* text) {
    dialogs_.MessageBox(QString::fromUtf8(text), QStringLiteral("CHYBA"), MsgIcon::Warning, MsgButtons::Ok);
    edit->setText(QStringLiteral("0"));
    // Only a box on the page now showing can take the focus.
    if (edit->isVisible() && edit->isEnabled()) edit->setFocus();
    return -1;
}

namespace {

// The user's decimal separator and exponent; digit groups are no part of a number, as in the
// whole-number entries.
QLocale EntryLocale() {
    QLocale locale;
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
    return mantissaOk && std::isfinite(mantissa) && exponentOk && exponent < 0;
}

}  // namespace

int NumberEntry::ReadFloatEdit(float& target, QLineEdit* edit) {
    const QLocale locale = EntryLocale();
    const QString text = edit->text().trimmed();
    bool ok = false;
    double value = locale.toDouble(text, &ok);
    if (!ok && TooSmallForADouble(locale, text)) {
        value = 0.0;
        ok = true;
    }
    if (ok && std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max()) {
        target = static_cast<float>(value);
        // Too small for a float: 0, without the sign a tiny negative number would leave.
        if (target == 0.0f && value != 0.0) target = 0.0f;
        return 0;
    }
    target = 0.0f;
    return Reject(edit, "Je nutné zadávat pouze čísla nebo desetinnou čárku");
}

int NumberEntry::ReadByteEdit(std::uint8_t& target, QLineEdit* edit) {
    int value = 0;
    if (ParseWholeNumber(edit->text(), value)) {
        target = static_cast<std::uint8_t>(value & 0xFF);
        return 0;
    }
    target = 0;
    return Reject(edit, "Je nutné zadávat pouze čísla");
}

int NumberEntry::ReadShortEdit(std::int16_t& target, QLineEdit* edit) {
    int value = 0;
    if (ParseWholeNumber(edit->text(), value)) {
        target = static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
        return 0;
    }
    target = 0;
    return Reject(edit, "Je nutné zadávat pouze čísla");
}
