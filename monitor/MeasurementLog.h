#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class Dialogs;

// The measurement log: its lines in memory, its file and the commands "Nový...", "Uložit" and
// "Uložit jako...". Once started, the file holds every line after every AppendLine.
//
// The file is always the whole log, each line in code page 1250 ended by CR LF. When the file
// still holds exactly what was last written, a save appends only the new lines' bytes, which
// gives the same bytes as a rewrite; otherwise it rewrites the file whole. A failed save never
// costs the file what it held before.
//
// Memory holds the newest lines, about kHeldBytes of them, as their bytes for the file in one
// buffer of a fixed size: older ones are let go once they are in the file (and before a log is
// started, where "Nový..." would discard them anyway), so a log running for weeks does not grow
// the program. Once lines were let go, a file that must be written anew takes its beginning from
// the file written before (after "Uložit jako..."); a file another program changed keeps what it
// holds and gets the new lines appended; where neither can be, the new file starts with the
// header and a note that older lines are missing.
class MeasurementLog {
    Q_DECLARE_TR_FUNCTIONS(MeasurementLog)

public:
    using DateSource = std::function<QDate()>;

    static constexpr qint64 kHeldBytes = 1 << 20;
    // Lines are let go once this many bytes beyond kHeldBytes are held, not at every line.
    static constexpr qint64 kLetGoStep = 1 << 16;

    explicit MeasurementLog(Dialogs& dialogs, DateSource today = &QDate::currentDate);

    // Adds the data line: the five panel texts, with ASCII signs, and the time text joined by
    // ";  ". Added whether or not the log is started; saved when it is, and a failure of that
    // save is reported once the caller has returned.
    void AppendLine(const QStringList& panelTexts, const QString& timeText);

    // A note between the data lines, "# " and the text, saved as a data line is: what explains
    // times that repeat or are missing (a jump of the computer's clock).
    void AppendNote(const QString& text);

    // "Nový...": asks for a file (the first time proposing a dated name in the user's documents), starts the
    // log there with a fresh header. Cancelled: nothing changes. A failed save is reported, and the log is
    // started all the same: every line tries the file again until it is written.
    void New();

    // "Uložit", and what ticking "aut. čtení" does: saves a started log, else runs New().
    void Save();

    // "Uložit jako...": on a started log, saves under a newly chosen name, which later saves use;
    // cancelled, runs New(). Does nothing on an unstarted log.
    void SaveAs();

    [[nodiscard]] bool Started() const { return started_; }
    // The current log file, a full path; empty until a name is first chosen.
    [[nodiscard]] QString FileName() const { return fileName_; }
    // The lines held, the newest, as the file has them (code page 1250); all of them until about
    // kHeldBytes were let go.
    [[nodiscard]] QStringList Lines() const;
    // The last save failed (and no later one succeeded): the lines wait in memory. The system's
    // reason for it.
    [[nodiscard]] bool Failing() const { return failing_; }
    [[nodiscard]] QString FailureReason() const { return reason_; }
    // Every line of the log, those let go included.
    [[nodiscard]] qint64 LineCount() const { return droppedLines_ + static_cast<qint64>(lineSizes_.size()); }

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
    [[nodiscard]] bool FileUnchanged() const;
    bool AppendUnwritten();
    bool AppendToChanged();
    bool RewriteWhole();
    // What a file written anew starts with when lines were let go.
    [[nodiscard]] QByteArray Beginning() const;
    void LetGoOfWritten();
    [[nodiscard]] QString ProposedName() const;
    // What the file holds is unknown now; reason says why the save failed.
    bool Lost(const QString& reason);
    void ReportFailure(Trigger trigger);

    Dialogs& dialogs_;
    DateSource today_;
    QByteArray bytes_;              // the lines held, as they go into the file
    std::deque<qint32> lineSizes_;  // each line's bytes in bytes_, its CR LF included
    QByteArray header_;             // the header's bytes, held whatever is let go
    qint64 droppedLines_ = 0;       // let go from the front of bytes_
    qint64 droppedBytes_ = 0;       // and their bytes
    QString fileName_;
    bool started_ = false;

    // The log's first writtenBytes_ bytes are in fileName_, ending at fileSize_ (where another
    // program's change moved them); -1 when unknown.
    qint64 writtenBytes_ = -1;
    qint64 fileSize_ = -1;
    Fingerprint written_;
    // A file holding exactly the log's first writtenBytes_ bytes, as written_ found it, for the
    // beginning of the next file after "Uložit jako...".
    QString earlierFile_;
    Fingerprint earlierWritten_;
    qint64 earlierBytes_ = 0;
    // A failure of a save that came with a data line has been reported and no save succeeded
    // since: the polling timer would otherwise stack a new report every interval.
    bool failureReported_ = false;
    bool failing_ = false;
    QString reason_;   // the system's reason the last save failed
    QObject reports_;  // a report still waiting to be shown goes with the log
};
