#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// The languages the program speaks: Czech, the windows' source texts, and English.
enum class Language { Czech, English };

// Which language to speak, for the windows and for the bridge's names alike.
class LanguageChoice {
public:
    // "cs" or "en"; nothing for any other text.
    static std::optional<Language> FromCode(const QString& code);
    static QString Code(Language language);
    // Czech and Slovak systems get Czech, every other English.
    static Language ForSystem(const QLocale& system);
    // The option given on the command line, else the stored choice, else the system's.
    static Language Choose(const QString& option, const QString& stored, const QLocale& system);
};
