#include "VersionInfo.h"

#include <QCoreApplication>

#ifndef KALVETRA_VERSION
#error "KALVETRA_VERSION must be defined by the build (the project version)"
#endif
#if !defined(KALVETRA_BUILT_FOR_SYSTEM) || !defined(KALVETRA_BUILT_FOR_CPU)
#error "KALVETRA_BUILT_FOR_SYSTEM and KALVETRA_BUILT_FOR_CPU must be defined by the build"
#endif

namespace {
// The table keeps the Czech notice; the About box shows it in the program's language.
const char* const kAuthorNotice =
    QT_TRANSLATE_NOOP("VersionInfo", "© 2026 OSTREL v.o.s. Všechna práva vyhrazena.");
}  // namespace

QString ProgramAuthorNotice() { return QString::fromUtf8(kAuthorNotice); }

QString ShownAuthorNotice() { return QCoreApplication::translate("VersionInfo", kAuthorNotice); }

const VersionStrings& ProgramVersionStrings() {
    static const VersionStrings strings{
        {QStringLiteral("040504E2"),
         {
             {QStringLiteral("CompanyName"), QStringLiteral("OSTREL v.o.s.")},
             {QStringLiteral("FileDescription"), QStringLiteral("Nastavení regulátoru ZORVAN-DIN VEDU")},
             {QStringLiteral("FileVersion"), QStringLiteral(KALVETRA_VERSION)},
             {QStringLiteral("InternalName"), QString()},
             {QStringLiteral("LegalCopyright"), ProgramAuthorNotice()},
             {QStringLiteral("LegalTrademarks"), QString()},
             {QStringLiteral("OriginalFilename"), QString()},
             {QStringLiteral("ProductName"), QStringLiteral("Kalvetra")},
             {QStringLiteral("ProductVersion"), QStringLiteral(KALVETRA_VERSION)},
             {QStringLiteral("Comments"), QString()},
         }},
    };
    return strings;
}

QString LookupVersionString(const VersionStrings& strings, const QString& table, const QString& key) {
    const auto found = strings.constFind(table);
    if (found == strings.constEnd()) return {};
    // QMap gives a default, empty QString for an absent key, so isEmpty() does not tell it from a
    // key stored without text, such as InternalName.
    return found->value(key);
}

QString BuiltForCpuText() {
    return QCoreApplication::translate("VersionInfo", "-CPU %1").arg(QStringLiteral(KALVETRA_BUILT_FOR_CPU));
}

QString BuiltForSystemText() {
    return QCoreApplication::translate("VersionInfo", "-%1, Qt %2 nebo novější Qt 6")
        .arg(QStringLiteral(KALVETRA_BUILT_FOR_SYSTEM), QStringLiteral(QT_VERSION_STR));
}
