#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

// The options of kalvetra-cli: each with what --help says of it; the link's, which go with every
// command, and the others, each of which belongs to the commands whose row names it; and the
// reading of the values several commands share.
class ToolOptions {
public:
    // Every option, in the order --help lists them.
    static QList<QCommandLineOption> All();
    // The parser of the whole command line: the tool's description, --help, --version, the
    // options and the command.
    static void SetUp(QCommandLineParser& parser, const QList<QCommandLineOption>& options);
    // The parser's own complaint in the tool's words: "unknown option 'bogus'".
    static QString ParserProblem(const QCommandLineParser& parser);
    // The first option given that is neither the link's nor among own; empty when there is none.
    static QString Foreign(const QCommandLineParser& parser, const QStringList& own);

    // A whole number from low to high.
    static bool ParseInt(const QString& text, int low, int high, int& value);
    // --interval, when given, as seconds from 0 to 86400; false with the problem otherwise.
    static bool ReadInterval(const QCommandLineParser& parser, double& seconds, QString& problem);
    // --journal, else the journal's default place. For a command that uses it (checked), a file
    // that is there must be a regular file: false with the problem otherwise.
    static bool ReadJournal(const QCommandLineParser& parser, bool checked, QString& path, QString& problem);
};
