#pragma once

#include <QStringList>
#include <QTextStream>

#include <QList>
#include <QPair>

class Link;
struct FieldDesc;

// The commands of kalvetra-cli over an open link. Each returns the exit status: 0 done, 1 no
// valid answer, 2 usage, 3 refused by the regulator.
class CliTool {
public:
    enum Exit { Done = 0, NoAnswer = 1, Usage = 2, Refused = 3 };

    CliTool(Link& link, QTextStream& out, QTextStream& err);

    int Probe();
    int Scan(int first, int last);
    int Ident();
    int Read(const QStringList& tables, bool json);
    int Write(const QStringList& args);
    int Eeprom();
    int Monitor(double intervalSeconds, int count);
    int Backup(const QString& path);
    int Restore(const QString& path);

    // Parses a table number 0 to 19; false with a message when it is none.
    bool ParseTable(const QString& text, int& table);

private:
    int WriteResult(const QString& what);
    using Changes = QList<QPair<const FieldDesc*, QString>>;
    // One table's fields as NAME=VALUE lines, under "[table N]" when asked.
    void PrintTable(QTextStream& out, int table, bool header);
    // Reads the table, changes the named fields on top of it and writes it back.
    int WriteFields(int table, const Changes& changes);

    Link& link_;
    QTextStream& out_;
    QTextStream& err_;
};
