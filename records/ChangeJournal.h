#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// One field that a write changed in a regulator.
struct JournalRecord {
    QDateTime time;   // when the write was acknowledged, with its zone
    QString source;   // "gui", "cli" or "mqtt"
    QString who;      // the OS user, or the MQTT client id
    QString port;     // the device path or port name
    int address = 0;  // the bus address written to
    QString type;     // the regulator's type text; empty when not known
    int table = 0;
    QString field;             // as the image names it: "WaterAt0", "Shift[2]"
    QJsonValue oldValue;       // as read before the write; null when not known
    QJsonValue newValue;       // as sent
    bool verified = false;     // the read-back showed the new value
    bool acknowledged = true;  // the regulator acknowledged the write; false: held without it
};

// A line of a journal file that holds no record.
struct DamagedLine {
    QString path;
    int number = 0;  // from 1
};

// The change journal: JSON lines, one record a line, appended by the program, the command-line
// tool and the bridge alike. Past kRotateBytes the file is renamed aside once, to PATH.1,
// replacing the older one.
class ChangeJournal {
public:
    static constexpr qint64 kRotateBytes = 10LL * 1024 * 1024;

    explicit ChangeJournal(QString path = DefaultPath());

    // <data folder>/kalvetra/journal.jsonl: $XDG_DATA_HOME/kalvetra on Linux, the local
    // application data folder on Windows.
    static QString DefaultPath();

    // The OS user a change is recorded for: USER, USERNAME or LOGNAME, else the home folder's name.
    static QString UserName();

    // Each record as one whole line, written at once and flushed, under a lock that other
    // processes appending to the same file take too; false with the system's reason, and then
    // no part of a line stays behind.
    bool Append(const QList<JournalRecord>& records, QString* error = nullptr);

    // The records of the older file and then of this one, oldest first. Lines that are no
    // record are skipped and named in damaged; a journal that does not exist yet is empty.
    QList<JournalRecord> Read(QString* error = nullptr, QList<DamagedLine>* damaged = nullptr) const;

    // The record as a JSON object on one line (without its line end), keys time, source
    // ("gui:jan"), port, address, type, table, field, old, new, verified; "acknowledged": false for a write
    // held without its acknowledgement.
    static QByteArray Line(const JournalRecord& record);
    static std::optional<JournalRecord> Parse(const QByteArray& line);

    // A value as a line of text shows it: the shortest number that reads back the same, "?" for
    // none.
    static QString ValueText(const QJsonValue& value);

private:
    QString path_;
};
