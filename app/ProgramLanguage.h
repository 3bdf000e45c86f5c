#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

#include "LanguageChoice.h"

// The language the windows speak: Czech, their source texts, or English. Installing one loads
// the program's translation and Qt's own (file, print, colour dialogs, message box buttons) and
// makes the language's locale the default, so that numbers and times follow it.
class ProgramLanguage {
public:
    using Language = ::Language;

    // The locale the windows format with: the system's when it speaks the language, else the
    // language's own.
    static QLocale LocaleFor(Language language, const QLocale& system);

    // Installs the translations into the application and sets the default locale; the
    // destructor takes them out again.
    ProgramLanguage(Language language, const QLocale& system);
    ~ProgramLanguage();
    ProgramLanguage(const ProgramLanguage&) = delete;
    ProgramLanguage& operator=(const ProgramLanguage&) = delete;

    [[nodiscard]] Language Current() const { return language_; }
    // Whether Qt's own translation for the language was found (Debian: qt6-translations-l10n).
    [[nodiscard]] bool QtTranslated() const { return qtInstalled_; }

private:
    Language language_;
    QTranslator program_;
    QTranslator qt_;
    bool programInstalled_ = false;
    bool qtInstalled_ = false;
};
