#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class Dialogs;

// The measurement log: its lines in memory, its file and the commands "Nový...", "Uložit" and
// "Uložit jako...". Once started, the file holds every line after every AppendLine.
//
// The file is always the whole list, each line in code page 1250 ended by CR LF. When the file
// still holds exactly what was last written, a save appends only the new lines' bytes, which
// gives the same bytes as a rewrite; otherwise it rewrites the file whole. A failed save never
// costs the file what it held before.
class MeasurementLog {
public:
    using DateSource = std::function<QDate()>;

    explicit MeasurementLog(Dialogs& dialogs, DateSource today = &QDate::currentDate);

    // Adds the data line: the five panel texts, with ASCII signs, and the time text joined by
    // ";  ". Added whether or not the log is started; saved when it is, and a failure of that
    // save is reported once the caller has returned.
    void AppendLine(const QStringList& panelTexts, const QString& timeText);

    // A note between the data lines, "# " and the text, saved as a data line is: what explains
    // times that repeat or are missing (a jump of the computer's clock).
    void AppendNote(const QString& text);

    // "Nový...": asks for a file, starts the log there with a fresh header. Cancelled: nothing
    // changes. A failed save keeps Started() as it was, with the new header in memory.
    void New();

    // "Uložit", and what ticking "aut. čtení" does: saves a started log, else runs New().
    void Save();

    // "Uložit jako...": on a started log, saves under a newly chosen name, which later saves use;
    // cancelled, runs New(). Does nothing on an unstarted log.
    void SaveAs();

    bool Started() const { return started_; }
    // The current log file, a full path; empty until a name is first chosen.
    QString FileName() const { return fileName_; }
    const QStringList& Lines() const { return lines_; }

private:
    // What the file looked like right after our last successful write.
    struct Fingerprint {
        qint64 size = -1;
        QDateTime modified;
        QDateTime metadataChanged;
        QDateTime born;
        bool operator==(const Fingerprint&) const = default;
    };
    static Fingerprint Take(const QString& path);

    enum class Trigger { Line, Command };

    void Add(const QString& line);
    bool Write(Trigger trigger);
    bool FileUnchanged() const;
    bool AppendUnwritten();
    bool RewriteWhole();
    bool Lost();
    void ReportFailure(Trigger trigger);

    Dialogs& dialogs_;
    DateSource today_;
    QStringList lines_;
    QByteArray bytes_;  // lines_ as they go into the file
    QString fileName_;
    bool started_ = false;

    // The first writtenBytes_ of bytes_ are in fileName_ and nothing else is; -1 when unknown.
    qint64 writtenBytes_ = -1;
    Fingerprint written_;
    // A failure of a save that came with a data line has been reported and no save succeeded
    // since: the polling timer would otherwise stack a new report every interval.
    bool failureReported_ = false;
    QObject reports_;  // a report still waiting to be shown goes with the log
};
