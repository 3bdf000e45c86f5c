#pragma once

#include <QCoreApplication>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>

#include "TrendHistory.h"

// The readings a measurement log file holds, read back for the trend: the program's own format
// (code page 1250, a header with "Datum: " and the start's date, then a line per file interval
// with the five values and the time, in the regional formats the file was written in, and "# "
// notes between them). A line that is neither is skipped and counted.
//
// The lines carry times without dates: a time before the one before it starts the next day,
// unless a note just before it says the computer's clock was set back.
class LoggedReadings {
    Q_DECLARE_TR_FUNCTIONS(LoggedReadings)

public:
    struct Row {
        qint64 ms = 0;         // local time, ms since the epoch
        bool reading = false;  // false: no reading here (a failed read, a note), the line breaks
        TrendHistory::Values values{};
    };

    static constexpr qint64 kLargestFile = qint64(64) << 20;
    static constexpr int kNamedLines = 10;

    // Reads the file whole; false with the reason when it cannot be read or holds no log.
    bool Read(const QString& path, QString& error);
    // The file's bytes; the formats of locale are tried first, then those of Czech, Slovak,
    // German, British and American English and ISO 8601.
    bool Parse(const QByteArray& bytes, const QLocale& locale, QString& error);

    [[nodiscard]] const QList<Row>& Rows() const { return rows_; }
    [[nodiscard]] int ReadingCount() const { return readings_; }
    [[nodiscard]] QDate Date() const { return date_; }
    [[nodiscard]] int Skipped() const { return skipped_; }
    // The numbers of the first kNamedLines lines skipped, counted from 1.
    [[nodiscard]] const QList<int>& SkippedLines() const { return skippedLines_; }

private:
    void Skip(int line);

    QList<Row> rows_;
    int readings_ = 0;
    QDate date_;
    int skipped_ = 0;
    QList<int> skippedLines_;
};
