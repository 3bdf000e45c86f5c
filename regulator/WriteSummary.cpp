#include "WriteSummary.h"

#include <QCoreApplication>
#include <QStringList>

#include "JobResults.h"
#include "SettingsFields.h"
#include "SettingsTable.h"
#include "TableCodec.h"

namespace {
constexpr std::uint8_t kRefused = 2;  // acknowledgement of data out of range
constexpr int kAddressTable = 7;

QString Names(const QList<int>& tables) {
    QStringList names;
    for (int table : tables) names << WrittenPartName(table);
    return names.join(QStringLiteral(", "));
}
}  // namespace

QString WrittenPartName(int table) {
    switch (table) {
        case 4:
            return QCoreApplication::translate("WriteSummary", "Regulace ONOF, REGO");
        case kAddressTable:
            return QCoreApplication::translate("WriteSummary", "Adresa regulátoru");
        default:
            return ShownTablePageName(table);
    }
}

QString WriteFailureText(const TablesWritten& r, const QList<int>& tables, const RegulatorImage& sent) {
    if (r.ok) return {};
    QStringList lines;
    QList<int> written;
    QList<int> unconfirmed;
    for (const VerifiedWrite& w : r.writes) {
        if (w.acknowledged)
            written << w.table;
        else if (w.ackStatus == 0)
            unconfirmed << w.table;
    }
    const VerifiedWrite* last = r.writes.isEmpty() ? nullptr : &r.writes.last();
    if (!last || !last->acknowledged) {
        lines << (last && last->ackStatus == kRefused
                      ? QCoreApplication::translate("WriteSummary", "Chyba, špatně zadaný rozsah dat")
                      : QCoreApplication::translate("WriteSummary", "Chyba při zápisu"));
    } else if (!last->readBack) {
        lines << QCoreApplication::translate(
                     "WriteSummary", "Zápis nelze ověřit: regulátor po zápisu neodpověděl na čtení (%1).")
                     .arg(WrittenPartName(last->table));
    } else {
        lines << QCoreApplication::translate("WriteSummary", "Regulátor nedrží, co bylo zapsáno:");
        for (const FieldMismatch& m : last->mismatches) {
            const ShownField held = ShowField(m.table, *m.field, r.image);
            lines << QCoreApplication::translate("WriteSummary", "%1 – %2: regulátor drží %3 místo %4")
                         .arg(held.page, held.label, held.value, ShowField(m.table, *m.field, sent).value);
            const SettingRow* row = FindSettingRow(m.table, QLatin1String(m.field->name));
            if (row && row->kind == SettingKind::Address)
                lines << QCoreApplication::translate("WriteSummary", "Regulátor zůstal na adrese %1.")
                             .arg(m.held.toInt());
        }
    }
    if (tables.size() > 1) {
        QList<int> notWritten;
        for (int table : tables)
            if (!written.contains(table) && !unconfirmed.contains(table)) notWritten << table;
        lines << QString();
        lines << QCoreApplication::translate("WriteSummary", "Zapsáno: %1")
                     .arg(written.isEmpty() ? QCoreApplication::translate("WriteSummary", "nic")
                                            : Names(written));
        if (!unconfirmed.isEmpty())
            lines << QCoreApplication::translate("WriteSummary",
                                                 "Nepotvrzeno (regulátor neodpověděl, mohl je převzít): %1")
                         .arg(Names(unconfirmed));
        if (!notWritten.isEmpty())
            lines << QCoreApplication::translate("WriteSummary", "Nezapsáno: %1").arg(Names(notWritten));
    }
    return lines.join(QLatin1Char('\n'));
}
