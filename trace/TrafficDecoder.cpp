/*
 * Turns telegram bytes and link verdicts into a transaction kind and into text for a technician.
 * KindOf classifies a request by its start byte, function code and command. Format builds a whole
 * line from VerdictText, Meaning and the raw bytes, with Say choosing between Czech and the
 * program's language. Frames may be cut short or damaged, so each reader checks the length before
 * it touches a byte. Checksums are not examined here; the verdict on them arrives with the entry.
 */
#include "TrafficDecoder.h"

#include <QCoreApplication>
#include <QStringList>

#include "Catalog.h"
#include "Link.h"
#include "TableCodec.h"

namespace TrafficDecoder {
namespace {

// The cast keeps bytes from 80 up positive where char is signed; otherwise they would never equal
// the link's constants. The caller must have checked that i lies within the array.
std::uint8_t At(const QByteArray& bytes, int i) { return static_cast<std::uint8_t>(bytes.at(i)); }

// The text in Czech, as files and the tools keep it, or as the windows show it.
QString Say(Wording w, const char* text) {
    // The context must be the one named in the QT_TRANSLATE_NOOP marks, or the lookup finds
    // nothing and gives back the Czech source.
    return w == Wording::Shown ? QCoreApplication::translate("TrafficDecoder", text)
                               : QString::fromUtf8(text);
}

// Pads to two digits: 6 becomes "06" and 108 becomes "6C".
QString Hex2(int value) { return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper(); }

// The codes in the switch read the same in both frame forms. Any other code depends on the form: a
// short frame is then an acknowledgement or a refusal, while in an SD2 frame the code is reported
// as unknown.
QString FunctionName(Wording w, std::uint8_t fc, bool shortFrame) {
    switch (fc) {
        case Link::kFcFdlStatus:
            return Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", "žádost o stav FDL"));
        case Link::kFcSdaLow:
            return Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", "odeslání dat s potvrzením"));
        case Link::kFcSrdLow:
            return Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", "odeslání a žádost o data"));
        case Link::kFcResponseData:
            return Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", "odpověď s daty"));
        default:
            break;
    }
    if (shortFrame)
        return fc == Link::kFcAckPositive ? Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", "potvrzení"))
                                          : Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", "odmítnutí"));
    return Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", "neznámý kód funkce"));
}

QString CommandName(Wording w, int command) {
    switch (command) {
        case 1:
            return Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", "čtení"));
        case 2:
            return Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", "zápis"));
        case 6:
            return Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", "uložení do EEPROM"));
        case Link::kTypeTextCommand:
            return Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", "text typu"));
        case Link::kVersionTextCommand:
            return Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", "text verze"));
        default:
            // The number goes in after the translation, because the lookup needs the literal with
            // its %1 still in place.
            return Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", "neznámý příkaz %1")).arg(command);
    }
}

// The index is that of DA: 1 in an SD1 frame, 4 in an SD2 frame, where the length bytes and a
// repeated start byte come first. The frame must hold at least at + 3 bytes.
QString Addresses(const QByteArray& frame, int at) {
    return QStringLiteral("DA %1 SA %2 FC %3")
        .arg(At(frame, at))
        .arg(At(frame, at + 1))
        .arg(Hex2(At(frame, at + 2)));
}

}  // namespace

TransactionKind KindOf(const QByteArray& request) {
    const int n = static_cast<int>(request.size());
    // A status request is exactly six bytes: start, DA, SA, FC, checksum and end byte.
    if (n == 6 && At(request, 0) == Link::kSd1 && At(request, 3) == Link::kFcFdlStatus)
        return TransactionKind::Probe;
    // Ten bytes are the least an SD2 frame with a command can have: seven up to FC, the command,
    // checksum and end byte. After this test bytes 6 and 7 can be read.
    if (n < 10 || At(request, 0) != Link::kSd2) return TransactionKind::Other;
    const std::uint8_t fc = At(request, 6);
    const int command = At(request, 7);
    // Function code and command must agree: a command 1 sent with kFcSdaLow is Other. The 13 bytes
    // leave room for four data bytes between FC and the checksum.
    if (fc == Link::kFcSrdLow && command == 1 && n >= 13) return TransactionKind::ReadTable;
    if (fc == Link::kFcSrdLow && (command == Link::kTypeTextCommand || command == Link::kVersionTextCommand))
        return TransactionKind::Text;
    if (fc == Link::kFcSdaLow && command == 2 && n >= 13) return TransactionKind::WriteTable;
    if (fc == Link::kFcSdaLow && command == 6) return TransactionKind::Eeprom;
    return TransactionKind::Other;
}

QString Meaning(const QByteArray& frame, Wording w) {
    const int n = static_cast<int>(frame.size());
    if (n == 0) return {};
    const std::uint8_t sd = At(frame, 0);
    if (sd == Link::kSd1) {
        // Addresses and the function code take bytes 1 to 3.
        if (n < 4) return Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", "SD1, neúplný rámec"));
        return QStringLiteral("SD1 %1 %2").arg(Addresses(frame, 1), FunctionName(w, At(frame, 3), true));
    }
    if (sd != Link::kSd2)
        return Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", "neznámý začátek rámce %1")).arg(Hex2(sd));
    // FC at index 6 is the last byte the header text needs.
    if (n < 7) return Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", "SD2, neúplný rámec"));
    const std::uint8_t fc = At(frame, 6);
    QString text = QStringLiteral("SD2 %1 %2").arg(Addresses(frame, 4), FunctionName(w, fc, false));
    const int le = At(frame, 1);
    if (fc == Link::kFcResponseData) {
        // The length byte counts DA, SA and FC along with the data, so a value of 11 means 8 data
        // bytes. It is what the frame claims, not what was received; below 3 the size is left out.
        if (le >= 3) text += Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", ", %1 B dat")).arg(le - 3);
        return text;
    }
    // Only these two request codes carry a command in byte 7; in other frames that byte would be
    // misread as one.
    if ((fc != Link::kFcSrdLow && fc != Link::kFcSdaLow) || n < 8) return text;
    const int command = At(frame, 7);
    text += QStringLiteral(": ") + CommandName(w, command);
    // Nine bytes are enough to name the table, so a request too short for KindOf to call a table
    // read or write is still described as far as it goes.
    if ((command == 1 || command == 2) && n >= 9) {
        const int table = At(frame, 8);
        text += Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", ", tabulka %1")).arg(table);
        const Catalog& catalog = Catalog::BuiltIn();
        const QString name = w == Wording::Shown ? catalog.ShownTableName(table) : catalog.TableName(table);
        // A table the catalog has no name for is shown by its number alone, without a trailing
        // space.
        if (!name.isEmpty()) text += QLatin1Char(' ') + name;
    }
    return text;
}

// What first and second mean depends on the verdict: milliseconds, byte counts, a function code or
// two station addresses. For Answered and TimeOut only first is used.
QString VerdictText(Verdict verdict, int first, int second, Wording w) {
    switch (verdict) {
        case Verdict::None:
            return {};
        case Verdict::Answered:
            return Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", "odpověď za %1 ms")).arg(first);
        case Verdict::TimeOut:
            return Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", "bez odpovědi po %1 ms")).arg(first);
        case Verdict::Short:
            // Without a positive expected length only the received count is shown. With 3 and 14
            // the text reads "neúplná odpověď (3 z 14 B)".
            if (second <= 0)
                return Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", "neúplná odpověď (%1 B)")).arg(first);
            return Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", "neúplná odpověď (%1 z %2 B)"))
                .arg(first)
                .arg(second);
        case Verdict::BadChecksum:
            return Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", "chybný kontrolní součet"));
        case Verdict::WrongLength:
            return Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", "chybná délka (%1 B místo %2 B)"))
                .arg(first)
                .arg(second);
        case Verdict::Malformed:
            return Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", "chybný rámec"));
        case Verdict::Refused:
            return Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", "odmítnuto (kód funkce %1)")).arg(first);
        case Verdict::Resent:
            return Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", "opakováno"));
        case Verdict::OtherStation:
            return Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", "odpověď jiné stanice (SA %1 pro DA %2)"))
                .arg(first)
                .arg(second);
        case Verdict::PortFailed:
            return Say(w, QT_TRANSLATE_NOOP("TrafficDecoder", "port nedostupný"));
    }
    // Reached only by a value outside the enumeration. With no default label above, compilers can
    // warn when a new verdict is not handled.
    return {};
}

// What a technician reads first comes first: the verdict, then the meaning, the bytes last (an
// answer's bytes run past the edge of the window).
QString Format(const TrafficEntry& entry, Wording w) {
    // Empty parts are not added, so no separator stands alone. A read that got nothing has no
    // meaning text and ends as the verdict followed by "(nic)".
    QStringList parts;
    const QString verdict = VerdictText(entry.verdict, entry.first, entry.second, w);
    if (!verdict.isEmpty()) parts << verdict;
    const QString meaning = Meaning(entry.bytes, w);
    if (!meaning.isEmpty()) parts << meaning;
    parts << (entry.bytes.isEmpty() ? QStringLiteral("(nic)")
                                    : QString::fromLatin1(entry.bytes.toHex(' ').toUpper()));
    return entry.time.toString(QStringLiteral("HH:mm:ss.zzz")) +
           (entry.sent ? QStringLiteral(" -> ") : QStringLiteral(" <- ")) + parts.join(QStringLiteral(" | "));
}

}  // namespace TrafficDecoder
