/*
 * Composes what a screen reader says for a label, and registers with Qt's accessibility the
 * factory through which such labels get an AccessibleValue.
 */
#include "ValueLabel.h"

#include <QAccessible>
#include <algorithm>

#include "AccessibleValue.h"

namespace {
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (className == QLatin1String("ValueLabel"))
        return new AccessibleValue(static_cast<ValueLabel*>(object));
    return nullptr;
}
}  // namespace

ValueLabel::ValueLabel(const QString& caption, const QString& unit, QWidget* parent)
    : QLabel(parent), caption_(caption), unit_(unit) {
    // A static runs its initialiser once, so many labels install the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}

QString ValueLabel::SpokenText() const {
    const QString shown = text().trimmed();
    // Any digit counts: "45,3" takes the unit, "---" goes without.
    const bool number = std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.isDigit(); });
    if (shown.isEmpty()) return caption_;
    return number && !unit_.isEmpty() ? QStringLiteral("%1: %2 %3").arg(caption_, shown, unit_)
                                      : QStringLiteral("%1: %2").arg(caption_, shown);
}
