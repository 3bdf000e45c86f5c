#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

#include "Catalog.h"
#include "Link.h"
#include "RegulatorImage.h"

struct FieldDesc;

// The regulator settings file, written by `backup` and by the configuration window, read by
// `restore`, `diff` and the window: comment lines saying where the file comes from, a "[backup]" header whose
// "tables=" line names the tables the file holds, a "[table N]" section of NAME=VALUE lines for each, and a
// closing
// "[end]" line. There is no check sum, so a technician may edit the values by hand; blank lines
// and lines starting with '#' are ignored. Files written before the header and the closing
// line existed are read when they hold every table.
class BackupFile {
    // The parser's reasons are English, as the command-line tool prints them; the windows show
    // them in their own language.
    Q_DECLARE_TR_FUNCTIONS(BackupFile)

public:
    using Fields = QList<QPair<const FieldDesc*, QString>>;

    // A file holds the catalogue's file tables, in the order a restore writes them.
    explicit BackupFile(const Catalog& catalog = Catalog::BuiltIn()) : catalog_(catalog) {}

    // Where a file comes from, written as its first comment lines. A text the regulator did not
    // give is left out and the file says so.
    struct Origin {
        QString program;  // name and version of what wrote the file
        QDateTime time;   // local time of the reading
        std::optional<QString> typeText;
        std::optional<QString> versionText;
        int address = -1;  // the regulator's bus address
        // Fields whose values the regulator is not known to hold ("table 0 WaterAt0"): changed
        // in the window and not written, or never read from it.
        QStringList notHeld;
    };

    // A whole file of the image's tables under the origin's comment lines.
    static QByteArray Text(const RegulatorImage& image, const Origin& origin,
                           const Catalog& catalog = Catalog::BuiltIn());

    // A type or version text as the regulator sent it (Windows-1250, up to its first NUL).
    static QString IdentText(const std::array<std::uint8_t, Link::kTextSize>& bytes);

    // Takes a whole file; false with the reason (beginning "line N: " where one line is at
    // fault) when it is not a complete backup: cut short, a table or a field missing or given
    // twice, a value that does not fit its field, or a line that belongs in no backup.
    bool Parse(const QByteArray& bytes, QString& error);

    // The tables of the parsed file, in the order a restore writes them, and their fields.
    [[nodiscard]] const QList<int>& tables() const { return tables_; }
    [[nodiscard]] const Fields& fields(int table) const { return *fields_.constFind(table); }
    // Sets every field of the parsed file in image; the other tables' groups stay as they are.
    void Apply(RegulatorImage& image) const;

private:
    const Catalog& catalog_;
    QList<int> tables_;
    QMap<int, Fields> fields_;
};
