/*
 * Turns a regulator image into the text of a settings file and takes such a text apart again. Text
 * writes the catalogue's file tables in one pass, while Parse walks the lines, tries each value on
 * a scratch image and keeps field and value text in fields_. The list tables_ is filled as the
 * last step of a successful Parse, and Apply goes by that list, so after a failed Parse it changes
 * nothing.
 */
#include "BackupFile.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTimeZone>
#include <algorithm>

#include "Cp1250.h"
#include "FieldValues.h"
#include "IsoTime.h"
#include "TableCodec.h"

namespace {
const QString kHeader = QStringLiteral("[backup]");
const QString kTablesKey = QStringLiteral("tables=");
const QString kEnd = QStringLiteral("[end]");
constexpr int kShownLength = 60;

// A line from the file as it may be shown on a terminal: control characters, and bytes that are
// no UTF-8, as \xNN escapes; a long line cut.
QString Printable(const QByteArray& raw) {
    const QString text = QString::fromUtf8(raw);
    // Bytes that are no UTF-8 decode to replacement characters, so encoding the text again gives
    // the same bytes only when raw was valid.
    const bool utf8 = text.toUtf8() == raw;
    QString shown;
    const auto escape = [&shown](std::uint8_t byte) {
        shown += QStringLiteral("\\x") + QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    };
    if (utf8) {
        for (char32_t c : text.toUcs4()) {
            if (QChar::isPrint(c)) {
                shown += QString::fromUcs4(&c, 1);
            } else {
                // An unprintable character is escaped byte by byte in its UTF-8 form: U+0085
                // becomes \xC2\x85.
                for (char byte : QString::fromUcs4(&c, 1).toUtf8()) escape(static_cast<std::uint8_t>(byte));
            }
        }
    } else {
        for (char byte : raw) {
            const auto b = static_cast<std::uint8_t>(byte);
            if (b >= 0x20 && b < 0x7F)
                shown += QLatin1Char(byte);
            else
                escape(b);
        }
    }
    // The limit counts the escaped text, where one escaped byte takes four characters, and the
    // ellipsis comes on top of it.
    if (shown.size() > kShownLength) shown = shown.left(kShownLength) + QStringLiteral("…");
    return shown;
}

// A text from the regulator on one comment line: line breaks and other control characters
// would end the comment and make the rest of it a damaged line.
QString OneLine(const QString& text) {
    QString line;
    for (QChar c : text) line += c.isPrint() ? c : QLatin1Char(' ');
    return line.simplified();
}

// A missing text is spelt out, while an empty one leaves the value blank. Both parts go in through
// one arg call, so a "%1" inside the regulator's text is not taken for a place marker.
QString OriginLine(const char* what, const std::optional<QString>& text) {
    return QStringLiteral("# %1: %2\n")
        .arg(QLatin1String(what), text ? OneLine(*text) : QStringLiteral("(no answer from the regulator)"));
}

QString TableList(const QList<int>& tables) {
    QStringList numbers;
    for (int table : tables) numbers << QString::number(table);
    return numbers.join(QLatin1Char(' '));
}
}  // namespace

// The search for the NUL stops at the array's size, so a text that fills the whole array is taken
// without reading past it.
QString BackupFile::IdentText(const std::array<std::uint8_t, Link::kTextSize>& bytes) {
    const auto* data = reinterpret_cast<const char*>(bytes.data());
    return FromCp1250(QByteArray(data, static_cast<qsizetype>(qstrnlen(data, bytes.size()))));
}

QByteArray BackupFile::Text(const RegulatorImage& image, const Origin& origin, const Catalog& catalog) {
    QString text = QStringLiteral("# Regulator parameters and weekly programme\n");
    text += QStringLiteral("# program: %1\n").arg(OneLine(origin.program));
    // ISO 8601 with the offset, and the zone's name for the reader.
    text += QStringLiteral("# time: %1 (%2)\n")
                .arg(IsoTimeWithOffset(origin.time), QString::fromUtf8(QTimeZone::systemTimeZoneId()));
    text += OriginLine("regulator type", origin.typeText);
    text += OriginLine("regulator version", origin.versionText);
    text += QStringLiteral("# bus address: %1\n").arg(origin.address);
    if (!origin.notHeld.isEmpty()) {
        text += QStringLiteral(
                    "# NOT WRITTEN: the regulator does not hold these values (changed and not written, "
                    "or never read from it): %1\n")
                    .arg(origin.notHeld.join(QStringLiteral(", ")));
    }
    const QList<int> tables = catalog.FileTables();
    text += kHeader + QLatin1Char('\n') + kTablesKey + TableList(tables) + QLatin1Char('\n');
    for (int table : tables) {
        text += QStringLiteral("[table %1]\n").arg(table);
        text += TableText(image, static_cast<unsigned>(table));
    }
    text += kEnd + QLatin1Char('\n');
    return text.toUtf8();
}

// SetField's result needs no check here, because Parse has already set the same value for the same
// field on its probe image. Tables in tables_ have an entry in fields_, which fields() relies on
// when it dereferences the lookup.
void BackupFile::Apply(RegulatorImage& image) const {
    for (int table : tables_)
        for (const auto& [field, value] : fields(table)) SetField(image, *field, value);
}

namespace {
// The file's text as UTF-8: Windows editors begin it with a byte order mark, or save it as
// UTF-16 with one. False with the reason for a text in no form the file is read in.
bool AsUtf8(const QByteArray& bytes, QByteArray& text, QString& error) {
    const bool littleEndian = bytes.startsWith("\xFF\xFE");
    if (littleEndian || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decode(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        // The decoder does its work when the result becomes a QString, so hasError means something
        // only after this line.
        const QString decoded = decode(bytes.mid(2));
        if (decode.hasError()) {
            error = BackupFile::tr("not a whole UTF-16 text");
            return false;
        }
        text = decoded.toUtf8();
        return true;
    }
    text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    // In UTF-16 an ASCII character carries a zero byte, '[' being 5B 00 in little-endian order, so
    // a zero byte gives away such a file without a mark.
    if (text.contains('\0')) {
        error = BackupFile::tr("not a text file (UTF-16 without a byte order mark?); save it as UTF-8");
        return false;
    }
    return true;
}
}  // namespace

bool BackupFile::Parse(const QByteArray& file, QString& error) {
    tables_.clear();
    fields_.clear();
    QByteArray bytes;
    if (!AsUtf8(file, bytes, error)) return false;
    const QRegularExpression section(QStringLiteral("^\\[table (\\d+)\\]$"));
    enum class Form { Unknown, Headed, Plain } form = Form::Unknown;
    bool tablesNamed = false;
    bool ended = false;
    QList<int> expected;  // the tables the file must hold
    int table = -1;
    QSet<QString> named;  // fields given in the current table
    RegulatorImage probe{};
    const QList<int> fileTables = catalog_.FileTables();

    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Trimming also removes the carriage return of Windows line ends. Skipped lines still
        // count in i, so the reported number matches an editor's.
        const QByteArray raw = lines[i].trimmed();
        if (raw.isEmpty() || raw.startsWith('#')) continue;
        const auto fail = [&](const QString& why) {
            error = tr("line %1: %2").arg(i + 1).arg(why);
            return false;
        };
        const QString line = QString::fromUtf8(raw);
        if (ended) return fail(tr("text after the closing %1: %2").arg(kEnd, Printable(raw)));
        if (form == Form::Unknown) {
            // The first line that counts decides the form. The header line is used up here, but a
            // plain file's first line goes on to the checks below, since it should already be a
            // section; such a file must hold the catalogue's full list.
            form = line == kHeader ? Form::Headed : Form::Plain;
            if (form == Form::Headed) continue;
            expected = fileTables;
        }
        if (form == Form::Headed && !tablesNamed) {
            if (!line.startsWith(kTablesKey))
                return fail(tr("the header needs the line %1N N …: %2").arg(kTablesKey, Printable(raw)));
            for (const QString& word :
                 line.mid(kTablesKey.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                bool ok = false;
                const int number = word.toInt(&ok, 10);
                if (!ok || !fileTables.contains(number))
                    return fail(tr("not a table a backup holds: %1").arg(Printable(word.toUtf8())));
                if (expected.contains(number)) return fail(tr("table %1 named twice").arg(number));
                expected << number;
            }
            if (expected.isEmpty()) return fail(tr("the header names no table"));
            tablesNamed = true;
            continue;
        }
        if (line == kEnd) {
            if (form != Form::Headed) return fail(tr("%1 without the %2 header").arg(kEnd, kHeader));
            ended = true;
            continue;
        }
        if (line == kHeader) return fail(tr("%1 belongs at the start of the file").arg(kHeader));
        if (const auto match = section.match(line); match.hasMatch()) {
            bool ok = false;
            // A number too large for int clears ok, so [table 99999999999] is refused.
            table = match.captured(1).toInt(&ok, 10);
            if (!ok || !fileTables.contains(table))
                return fail(tr("not a table a backup holds: %1").arg(Printable(raw)));
            if (!expected.contains(table)) return fail(tr("table %1 is not named in the header").arg(table));
            if (fields_.contains(table)) return fail(tr("table %1 given twice").arg(table));
            // The bare lookup inserts an empty list. It marks the section as seen, so a repeat is
            // caught even when the first had no fields.
            fields_[table];
            named.clear();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Without '=' eq is -1, for which left would return the whole line; 0 gives an empty name
        // instead.
        const QString name = line.left(std::max<qsizetype>(eq, 0));
        const FieldDesc* field =
            table >= 0 && eq > 0 ? FindField(static_cast<unsigned>(table), name) : nullptr;
        if (!field) {
            return fail(table < 0 ? tr("a line before any [table N]: %1").arg(Printable(raw))
                                  : tr("no such field in table %1: %2").arg(table).arg(Printable(raw)));
        }
        if (named.contains(name)) return fail(tr("%1 given twice in table %2").arg(name).arg(table));
        // The first '=' separates, so a later one stays in the value and is left to SetField to
        // judge.
        const QString value = line.mid(eq + 1);
        // The probe image is there just to try the value; nothing reads it back.
        if (!SetField(probe, *field, value))
            return fail(tr("not a value for %1: %2 (it takes %3)")
                            .arg(name, Printable(raw.mid(raw.indexOf('=') + 1)), FieldRange(*field)));
        named.insert(name);
        fields_[table].append({field, value});
    }

    const auto failWhole = [&](const QString& why) {
        error = why;
        fields_.clear();
        return false;
    };
    if (form == Form::Unknown) return failWhole(tr("no tables"));
    if (form == Form::Headed && !tablesNamed) return failWhole(tr("the header names no tables"));
    // Checked before the tables, so a file cut in the middle is reported as cut short and not as
    // lacking a table.
    if (form == Form::Headed && !ended)
        return failWhole(tr("the closing %1 line is missing: the file is cut short").arg(kEnd));
    for (int t : expected) {
        if (!fields_.contains(t)) return failWhole(tr("table %1 is missing").arg(t));
        for (const FieldDesc& field : TableFields(static_cast<unsigned>(t))) {
            // Descriptors are compared by address, so FindField must return elements of the same
            // array that TableFields gives.
            const bool given = std::any_of(fields_[t].begin(), fields_[t].end(),
                                           [&field](const auto& change) { return change.first == &field; });
            if (!given) return failWhole(tr("table %1 lacks %2").arg(t).arg(QLatin1String(field.name)));
        }
    }
    // Going through the catalogue's list gives its order whatever the file's: with 0 before 5
    // there, a file that has 5 first still yields 0, 5.
    for (int t : fileTables)
        if (fields_.contains(t)) tables_ << t;
    return true;
}
