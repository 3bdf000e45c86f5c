/*
 * Installs one translator for the program's texts and one for Qt's, noting each as installed only
 * if its file loaded, so that the destructor removes just what went in. A file that does not load
 * is no error here, and the default locale is set either way.
 */
#include "ProgramLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>

QLocale ProgramLanguage::LocaleFor(Language language, const QLocale& system) {
    const QLocale::Language spoken = language == Language::Czech ? QLocale::Czech : QLocale::English;
    // For English, a system locale of en_GB is kept with its own date and number formats, while
    // de_DE gives en_US.
    if (system.language() == spoken) return system;
    return language == Language::Czech ? QLocale(QLocale::Czech, QLocale::CzechRepublic)
                                       : QLocale(QLocale::English, QLocale::UnitedStates);
}

ProgramLanguage::ProgramLanguage(Language language, const QLocale& system) : language_(language) {
    const QString code = LanguageChoice::Code(language);
    // The Czech file translates only the texts whose source is English (the settings-file
    // parser's reasons, which the command-line tool prints as they are).
    if (program_.load(QStringLiteral(":/i18n/kalvetra_%1.qm").arg(code)))
        programInstalled_ = QCoreApplication::installTranslator(&program_);
    if (qt_.load(QStringLiteral("qtbase_%1").arg(code), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        qtInstalled_ = QCoreApplication::installTranslator(&qt_);
    QLocale::setDefault(LocaleFor(language, system));
}

ProgramLanguage::~ProgramLanguage() {
    if (qtInstalled_) QCoreApplication::removeTranslator(&qt_);
    if (programInstalled_) QCoreApplication::removeTranslator(&program_);
}
