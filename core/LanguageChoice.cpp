/*
 * Turns codes into languages and back, and picks the one to speak; a code that FromCode does not
 * know falls through to the next source instead of failing.
 */
#include "LanguageChoice.h"

std::optional<Language> LanguageChoice::FromCode(const QString& code) {
    if (code == QLatin1String("cs")) return Language::Czech;
    if (code == QLatin1String("en")) return Language::English;
    return std::nullopt;
}

QString LanguageChoice::Code(Language language) {
    return language == Language::Czech ? QStringLiteral("cs") : QStringLiteral("en");
}

Language LanguageChoice::ForSystem(const QLocale& system) {
    const QLocale::Language spoken = system.language();
    return spoken == QLocale::Czech || spoken == QLocale::Slovak ? Language::Czech : Language::English;
}

Language LanguageChoice::Choose(const QString& option, const QString& stored, const QLocale& system) {
    // The match is exact, so "CS" counts as no choice; option "de" with "cs" stored gives Czech.
    if (const auto chosen = FromCode(option)) return *chosen;
    if (const auto kept = FromCode(stored)) return *kept;
    return ForSystem(system);
}
