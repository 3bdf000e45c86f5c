/*
 * Reads numbers typed into edit boxes. A reader stores the value and returns 0; on unusable text
 * it stores 0 and returns the -1 of Reject, which warns and resets the box, so the target is
 * written either way.
 */
#include "NumberEntry.h"

#include <QLineEdit>
#include <QLocale>
#include <cmath>

#include "Dialogs.h"
#include "WholeNumber.h"

int NumberEntry::Reject(QLineEdit* edit, const char* text) {
    dialogs_.MessageBox(QString::fromUtf8(text), QStringLiteral("CHYBA"), MsgIcon::Warning, MsgButtons::Ok);
    edit->setText(QStringLiteral("0"));
    // Only a box on the page now showing can take the focus.
    if (edit->isVisible() && edit->isEnabled()) edit->setFocus();
    return -1;
}

int NumberEntry::ReadFloatEdit(float& target, QLineEdit* edit) {
    bool ok = false;
    const float value = QLocale().toFloat(edit->text().trimmed(), &ok);
    // The decimal sign is that of the default locale. Infinity and NaN, which QLocale can parse,
    // are refused.
    if (ok && std::isfinite(value)) {
        target = value;
        return 0;
    }
    target = 0.0f;
    return Reject(edit, "Je nutné zadávat pouze čísla nebo desetinnou čárku");
}

int NumberEntry::ReadByteEdit(std::uint8_t& target, QLineEdit* edit) {
    int value = 0;
    if (ParseWholeNumber(edit->text(), value)) {
        // Keeps the low eight bits: 300 is stored as 44.
        target = static_cast<std::uint8_t>(value & 0xFF);
        return 0;
    }
    target = 0;
    return Reject(edit, "Je nutné zadávat pouze čísla");
}

int NumberEntry::ReadShortEdit(std::int16_t& target, QLineEdit* edit) {
    int value = 0;
    if (ParseWholeNumber(edit->text(), value)) {
        // Keeps the low sixteen bits, read as signed: 40000 is stored as -25536.
        target = static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
        return 0;
    }
    target = 0;
    return Reject(edit, "Je nutné zadávat pouze čísla");
}
