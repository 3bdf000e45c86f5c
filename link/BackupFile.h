#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include "RegulatorImage.h"

struct FieldDesc;

// The text file of `backup` and `restore`: a "[backup]" header whose "tables=" line names the
// tables the file holds, a "[table N]" section of NAME=VALUE lines for each, and a closing
// "[end]" line. There is no check sum, so a technician may edit the values by hand; blank lines
// and lines starting with '#' are ignored. Files written before the header and the closing
// line existed are read when they hold every table.
class BackupFile {
public:
    using Fields = QList<QPair<const FieldDesc*, QString>>;

    // The tables a backup holds, in the order a restore writes them. The clock is left out (a
    // restored time would be stale) and the bus address comes last, since writing it moves the
    // station away from the address the other writes go to.
    static const QList<int>& Tables();

    // A whole backup of the image's tables.
    static QByteArray Text(const RegulatorImage& image);

    // Takes a whole file; false with the reason (beginning "line N: " where one line is at
    // fault) when it is not a complete backup: cut short, a table or a field missing or given
    // twice, a value that does not fit its field, or a line that belongs in no backup.
    bool Parse(const QByteArray& bytes, QString& error);

    // The tables of the parsed file, in the order a restore writes them, and their fields.
    const QList<int>& tables() const { return tables_; }
    const Fields& fields(int table) const { return *fields_.constFind(table); }

private:
    QList<int> tables_;
    QMap<int, Fields> fields_;
};
