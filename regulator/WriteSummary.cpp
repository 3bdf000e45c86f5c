/*
 * Turns the outcome of a write into the text shown to the user. Each table's result is sorted by
 * whether it was acknowledged, read back and found equal; the last result then supplies the
 * opening lines, and the sorted lists follow when more than one part is concerned. Fields are
 * described through ShowField, so sent and held values read as they do in the window. A complete
 * success gives an empty text, which callers take as nothing to show.
 */
#include "WriteSummary.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>

#include "JobResults.h"
#include "Link.h"
#include "SettingsFields.h"

namespace {
constexpr int kAddressTable = 7;

// A part the regulator acknowledged and holds otherwise, with each field as sent and as held.
QString NotKeptText(const VerifiedWrite& w, const RegulatorImage& sent, const RegulatorImage& held,
                    const Catalog& catalog) {
    // Both causes may apply: the address line comes first, then one entry for each field that
    // differs, all inside one pair of brackets.
    QStringList fields;
    if (w.StayedAtOldAddress())
        fields << QCoreApplication::translate("WriteSummary", "odesláno %1, odpovídá na adrese %2")
                      .arg(sent.BusAddress.Address)
                      .arg(w.answeredAt);
    for (const FieldMismatch& m : w.mismatches) {
        // The label is taken from the held side only, while the value is formatted once from each
        // image.
        const ShownField heldField = ShowField(m.table, *m.field, held, catalog);
        fields << QCoreApplication::translate("WriteSummary", "%1: odesláno %2, drží %3")
                      .arg(heldField.label, ShowField(m.table, *m.field, sent, catalog).value,
                           heldField.value);
    }
    return QStringLiteral("%1 (%2)").arg(WrittenPartName(w.table, catalog),
                                         fields.join(QStringLiteral("; ")));
}

QString Names(const QList<int>& tables, const Catalog& catalog) {
    QStringList names;
    for (int table : tables) names << WrittenPartName(table, catalog);
    return names.join(QStringLiteral(", "));
}
}  // namespace

QString WrittenPartName(int table, const Catalog& catalog) {
    // The address shares its page with table 6, and moves the regulator: named on its own.
    if (table == kAddressTable) return QCoreApplication::translate("WriteSummary", "Adresa regulátoru");
    const QList<int> pages = catalog.PagesOf(table);
    // A table on no page falls back to the catalogue's own name for it; one on several pages gets
    // all their captions, joined by commas.
    if (pages.isEmpty()) return catalog.ShownTableName(table);
    QStringList names;
    for (int page : pages) names << SettingText(catalog.pages[page].caption);
    return names.join(QStringLiteral(", "));
}

QString WriteSummaryText(const TablesWritten& r, const QList<int>& tables, const RegulatorImage& sent,
                         const QList<int>& notRead, const Catalog& catalog) {
    // A write that succeeded still needs a text when some parts were left out as not read.
    if (r.ok && notRead.isEmpty()) return {};
    QStringList lines;
    QList<int> kept;
    QStringList notKept;
    QList<int> unconfirmed;
    QList<int> heldUnconfirmed;
    QList<int> unverified;
    // The order of the tests matters, as each later branch relies on the earlier ones having
    // failed. A write refused with a nonzero status, and not found held, matches no branch; it
    // turns up under notWritten below.
    for (const VerifiedWrite& w : r.writes) {
        if (w.Verified())
            kept << w.table;
        else if (w.acknowledged && w.readBack)
            notKept << NotKeptText(w, sent, r.image, catalog);
        else if (w.acknowledged)
            unverified << w.table;
        else if (w.heldWithoutAck)
            heldUnconfirmed << w.table;
        else if (w.ackStatus == 0)
            unconfirmed << w.table;
    }
    // A write ends at its first failure, so the last result is the one that explains why r.ok is
    // false. It is null when no table was tried, and the pointer stays valid because r is not
    // changed here.
    const VerifiedWrite* last = r.writes.isEmpty() ? nullptr : &r.writes.last();
    if (r.ok) {
        lines << QCoreApplication::translate(
            "WriteSummary", "Zapsáno jen zčásti: některé části nebyly z regulátoru přečteny.");
    } else if (!last) {
        lines << QCoreApplication::translate("WriteSummary", "Nic nebylo zapsáno.");
    } else if (last->heldWithoutAck) {
        lines << QCoreApplication::translate("WriteSummary",
                                             "Potvrzení nepřišlo, ale regulátor hodnotu drží (%1).")
                     .arg(WrittenPartName(last->table, catalog));
    } else if (!last->acknowledged) {
        // A refusal by the regulator gets its own wording; other statuses, no answer among them,
        // share the general one.
        lines << (last->ackStatus == Link::kFcAckRefused
                      ? QCoreApplication::translate("WriteSummary", "Chyba, špatně zadaný rozsah dat")
                      : QCoreApplication::translate("WriteSummary", "Chyba při zápisu"));
    } else if (!last->readBack) {
        lines << QCoreApplication::translate(
                     "WriteSummary", "Zápis nelze ověřit: regulátor po zápisu neodpověděl na čtení (%1).")
                     .arg(WrittenPartName(last->table, catalog));
    } else if (last->Verified()) {
        // Stopped after a table that went well: the program ended.
        lines << QCoreApplication::translate("WriteSummary", "Zápis byl přerušen.");
    } else if (last->StayedAtOldAddress()) {
        lines << QCoreApplication::translate("WriteSummary", "Regulátor zůstal na adrese %1.")
                     .arg(last->answeredAt);
    } else {
        lines << QCoreApplication::translate("WriteSummary", "Regulátor nedrží, co bylo zapsáno:");
        // Only the last table's differences are spelled out here; those of other tables appear in
        // the notKept list.
        for (const FieldMismatch& m : last->mismatches) {
            const ShownField held = ShowField(m.table, *m.field, r.image, catalog);
            lines << QCoreApplication::translate("WriteSummary", "%1 – %2: regulátor drží %3 místo %4")
                         .arg(held.page, held.label, held.value,
                              ShowField(m.table, *m.field, sent, catalog).value);
            // An address that did not take also means the regulator still answers at the old one,
            // so the line after names it.
            const SettingRow* row = catalog.Row(m.table, QLatin1String(m.field->name));
            if (row && row->kind == SettingKind::Address)
                lines << QCoreApplication::translate("WriteSummary", "Regulátor zůstal na adrese %1.")
                             .arg(m.held.toInt());
        }
    }
    // With a single part the opening lines already say everything. Parts left out count as well:
    // one table written and one not read make two, and the lists are shown.
    if (tables.size() + notRead.size() > 1) {
        QList<int> notWritten;
        for (int table : tables)
            if (std::none_of(r.writes.begin(), r.writes.end(), [table](const VerifiedWrite& w) {
                    // Repeats the conditions of the sorting above, so a table counts as not
                    // written when it was never tried or was plainly refused. If the first of
                    // three tables is verified and the second refused, the second and third are
                    // listed here.
                    return w.table == table && (w.acknowledged || w.heldWithoutAck || w.ackStatus == 0);
                }))
                notWritten << table;
        lines << QString();
        // This line is always part of the lists, with "nic" when nothing was verified; the others
        // appear only when they have entries.
        lines << QCoreApplication::translate("WriteSummary", "Zapsáno: %1")
                     .arg(kept.isEmpty() ? QCoreApplication::translate("WriteSummary", "nic")
                                         : Names(kept, catalog));
        if (!notKept.isEmpty())
            lines << QCoreApplication::translate(
                         "WriteSummary", "Nepřevzato (regulátor zápis potvrdil, ale drží jiné hodnoty): %1")
                         .arg(notKept.join(QStringLiteral(", ")));
        if (!unverified.isEmpty())
            lines << QCoreApplication::translate(
                         "WriteSummary", "Neověřeno (regulátor zápis potvrdil, ale neodpověděl na čtení): %1")
                         .arg(Names(unverified, catalog));
        if (!heldUnconfirmed.isEmpty())
            lines << QCoreApplication::translate("WriteSummary",
                                                 "Nepotvrzeno, ale regulátor hodnoty drží: %1")
                         .arg(Names(heldUnconfirmed, catalog));
        if (!unconfirmed.isEmpty())
            lines << QCoreApplication::translate("WriteSummary",
                                                 "Nepotvrzeno (regulátor neodpověděl, mohl je převzít): %1")
                         .arg(Names(unconfirmed, catalog));
        if (!notWritten.isEmpty())
            lines << QCoreApplication::translate("WriteSummary", "Nezapsáno: %1")
                         .arg(Names(notWritten, catalog));
        if (!notRead.isEmpty())
            lines << QCoreApplication::translate(
                         "WriteSummary", "Nezapsáno (nepřečteno: přečtěte je znovu tlačítkem Čtení): %1")
                         .arg(Names(notRead, catalog));
    }
    return lines.join(QLatin1Char('\n'));
}
