/*
 * Keeps a short list of used connections in memory and mirrors it in numbered settings entries,
 * entry 1 being the newest. Load fills the list and drops unusable or repeated entries; Use moves
 * a connection to the front and has Save rewrite the stored entries. SameLink decides what counts
 * as the same connection, so the note plays no part in it. Texts keeps the order of the list, so a
 * position there is also an index into List().
 */
#include "RecentConnections.h"

#include <algorithm>

#include "Link.h"
#include "SettingsStore.h"

namespace {
const QString kSection = QStringLiteral("NEDAVNA");

QString Key(int entry, const char* name) {
    return QStringLiteral("%1/%2").arg(entry).arg(QLatin1String(name));
}

// One line, without the line ends a typed or stored note could bring.
QString OneLine(const QString& note) { return note.simplified(); }
}  // namespace

RecentConnections::RecentConnections(SettingsStore& settings) : settings_(settings) {}

void RecentConnections::Load() {
    list_.clear();
    for (int entry = 1; entry <= kKept; ++entry) {
        RecentConnection c;
        c.portIndex = settings_.ReadInteger(kSection, Key(entry, "COM"), 0);
        c.portPath = settings_.ReadText(kSection, Key(entry, "CESTA")).trimmed();
        // The defaults for missing keys fail the test below, so an empty entry is skipped. The
        // address needs -1 for this, as 0 is a valid station.
        c.baudRate = settings_.ReadInteger(kSection, Key(entry, "BAUDRATE"), 0);
        c.deviceAddress = settings_.ReadInteger(kSection, Key(entry, "DA"), -1);
        c.note = OneLine(settings_.ReadText(kSection, Key(entry, "POZNAMKA")));
        const bool port = c.portIndex >= 1 && c.portIndex <= 256;
        if (!port || c.baudRate <= 0 || c.deviceAddress < 0 || c.deviceAddress > Link::kHighestStation)
            continue;
        // Of two entries with the same link the earlier, newer one stays.
        if (std::any_of(list_.begin(), list_.end(), [&](const RecentConnection& o) { return o.SameLink(c); }))
            continue;
        list_.append(c);
    }
}

void RecentConnections::Use(RecentConnection connection) {
    connection.note = OneLine(connection.note);
    // One removal is enough, since Load and Use keep a link from being listed twice. The new note
    // replaces the old one, even when it is empty.
    for (qsizetype i = 0; i < list_.size(); ++i) {
        if (!list_[i].SameLink(connection)) continue;
        list_.removeAt(i);
        break;
    }
    list_.prepend(connection);
    while (list_.size() > kKept) list_.removeLast();
    Save();
}

QString RecentConnections::NoteOf(const RecentConnection& connection) const {
    for (const RecentConnection& c : list_)
        if (c.SameLink(connection)) return c.note;
    return {};
}

void RecentConnections::Save() {
    for (int entry = 1; entry <= kKept; ++entry) {
        // The keys are removed first because path and note are written only when not empty: an
        // entry without a note would otherwise inherit that of the connection stored there before.
        for (const char* name : {"COM", "CESTA", "BAUDRATE", "DA", "POZNAMKA"})
            settings_.Remove(kSection, Key(entry, name));
        if (entry > list_.size()) continue;
        const RecentConnection& c = list_[entry - 1];
        settings_.WriteInteger(kSection, Key(entry, "COM"), c.portIndex);
        if (!c.portPath.isEmpty()) settings_.WriteText(kSection, Key(entry, "CESTA"), c.portPath);
        settings_.WriteInteger(kSection, Key(entry, "BAUDRATE"), c.baudRate);
        settings_.WriteInteger(kSection, Key(entry, "DA"), c.deviceAddress);
        if (!c.note.isEmpty()) settings_.WriteText(kSection, Key(entry, "POZNAMKA"), c.note);
    }
    settings_.Sync();
}

QStringList RecentConnections::Texts() const {
    QStringList texts;
    for (const RecentConnection& c : list_) texts << Text(c);
    return texts;
}

QString RecentConnections::Text(const RecentConnection& c) {
    const QString port = c.portPath.isEmpty() ? QStringLiteral("COM%1").arg(c.portIndex) : c.portPath;
    //: port, baud rate, the regulator's bus address
    QString text = tr("%1 · %2 Bd · adresa %3").arg(port).arg(c.baudRate).arg(c.deviceAddress);
    // Appended after the arg() calls, so a %1 typed in the note stays as it is.
    if (!c.note.isEmpty()) text += QStringLiteral(" · ") + c.note;
    return text;
}
