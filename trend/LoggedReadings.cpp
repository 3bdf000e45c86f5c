/*
 * Turns the bytes of a measurement log into dated rows and counts the lines it cannot read. Read
 * checks the path and the size, then hands the bytes to Parse, which clears what an earlier call
 * left, finds the start's date in the header and goes down the lines after it. Each time is joined
 * to a running day, so the order of the lines decides the date. A row's flag tells whether it is a
 * reading: the row a note adds holds zeros, not NaN.
 */
#include "LoggedReadings.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "Cp1250.h"
#include "NumberFormat.h"

namespace {

const QString kDatePrefix = QStringLiteral("Datum: ");

// The order settles ambiguous dates, as the first locale that accepts the text wins: with a Czech
// first, 03/04/2024 becomes 3 April through the British format before the American one is reached.
QList<QLocale> Candidates(const QLocale& first) {
    QList<QLocale> locales{first};
    for (const QLocale& l :
         {QLocale(QLocale::Czech, QLocale::CzechRepublic), QLocale(QLocale::Slovak),
          QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedKingdom),
          QLocale(QLocale::English, QLocale::UnitedStates)})
        if (!locales.contains(l)) locales << l;
    return locales;
}

// The date as a short date of one of the locales (four-digit year as the log writes it, or the
// locale's own), or ISO 8601.
QDate ParseDate(const QString& text, const QList<QLocale>& locales) {
    for (const QLocale& locale : locales) {
        QString format = locale.dateFormat(QLocale::ShortFormat);
        // replace() changes format itself, so the four-digit year is tried before the locale's own
        // pattern: d/M/yy becomes d/M/yyyy.
        for (const QString& f :
             {format.replace(QRegularExpression(QStringLiteral("\\byy\\b")), QStringLiteral("yyyy")),
              locale.dateFormat(QLocale::ShortFormat)}) {
            const QDate date = locale.toDate(text, f);
            if (date.isValid()) return date;
        }
    }
    return QDate::fromString(text, Qt::ISODate);
}

// A value as the log writes it: one decimal with either separator, ASCII signs; empty for none.
bool ParseValue(QString text, float& value) {
    text = text.trimmed();
    if (text.isEmpty()) {
        value = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    // Both separators end as a dot for the C locale: 21,5 reads as 21.5, while 1.234,5 turns into
    // 1.234.5 and is refused.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double number = QLocale::c().toDouble(text, &ok);
    // The words nan and inf convert without an error, so they are refused here; an empty field is
    // the one way to a NaN.
    if (!ok || !std::isfinite(number)) return false;
    value = static_cast<float>(number);
    return true;
}

}  // namespace

bool LoggedReadings::Read(const QString& path, QString& error) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        error = tr("není to soubor");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    // One byte beyond the limit tells a file that is too large from one of just 64 MB, without
    // reading the rest.
    const QByteArray bytes = file.read(kLargestFile + 1);
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    if (bytes.size() > kLargestFile) {
        error = tr("soubor je větší než %1 MB").arg(kLargestFile >> 20);
        return false;
    }
    return Parse(bytes, QLocale(), error);
}

void LoggedReadings::Skip(int line) {
    ++skipped_;
    if (skippedLines_.size() < kNamedLines) skippedLines_ << line;
}

bool LoggedReadings::Parse(const QByteArray& bytes, const QLocale& locale, QString& error) {
    rows_.clear();
    readings_ = 0;
    skipped_ = 0;
    skippedLines_.clear();
    date_ = {};
    const QStringList lines = FromCp1250(bytes).split(QLatin1Char('\n'));
    const QList<QLocale> locales = Candidates(locale);

    // The header: the file's name, the date, a rule, the columns, a rule.
    int first = -1;
    for (int i = 0; i < std::min<qsizetype>(lines.size(), 5); ++i) {
        const QString line = lines[i].trimmed();
        if (!line.startsWith(kDatePrefix)) continue;
        date_ = ParseDate(line.mid(kDatePrefix.size()).trimmed(), locales);
        if (!date_.isValid()) {
            error = tr("datum záznamu „%1“ nelze přečíst").arg(line.mid(kDatePrefix.size()).trimmed());
            return false;
        }
        first = i + 1;
        break;
    }
    if (first < 0) {
        error = tr("není to záznam měření: chybí řádek „Datum:“");
        return false;
    }

    QStringList timeFormats;
    for (const QLocale& l : locales) {
        const QString f = TimeFormatWithoutZone(l.timeFormat(QLocale::LongFormat));
        if (!timeFormats.contains(f)) timeFormats << f;
    }
    for (const char* f : {"H:mm:ss", "HH:mm:ss", "h:mm:ss AP", "h:mm:ss ap"})
        if (!timeFormats.contains(QLatin1String(f))) timeFormats << QLatin1String(f);
    int lastFormat = 0;  // the format the line before was read with, tried first
    // Starts at the format that last worked and wraps round: of six formats with lastFormat 4 the
    // order is 4, 5, 0, 1, 2, 3. A time that no format reads comes back invalid and leaves
    // lastFormat alone.
    const auto parseTime = [&](const QString& text) {
        for (int k = 0; k < timeFormats.size(); ++k) {
            const int f = (lastFormat + k) % int(timeFormats.size());
            for (const QLocale& l : locales) {
                const QTime time = l.toTime(text, timeFormats[f]);
                if (!time.isValid()) continue;
                lastFormat = f;
                return time;
            }
        }
        return QTime();
    };

    QDate day = date_;
    QTime previous;
    bool setBack = false;  // a note said the clock went back
    for (int i = first; i < lines.size(); ++i) {
        const QString bare = lines[i].trimmed();
        if (bare.isEmpty() || bare.startsWith(QLatin1Char('-')) ||
            bare.startsWith(QStringLiteral("Teplota vody")))
            continue;
        if (bare.startsWith(QLatin1Char('#'))) {
            // What the note explains is a break in the readings.
            if (bare.contains(QStringLiteral("zpět"))) setBack = true;
            // The break takes the time of the row before it and is added just after a reading, so
            // several notes in a row leave a single break.
            if (!rows_.isEmpty() && rows_.last().reading) rows_.append({rows_.last().ms, false, {}});
            continue;
        }
        const QStringList fields = bare.split(QLatin1Char(';'));
        if (fields.size() != TrendHistory::SeriesCount + 1) {
            Skip(i + 1);
            continue;
        }
        Row row;
        bool ok = true;
        bool any = false;
        for (int s = 0; s < TrendHistory::SeriesCount && ok; ++s) {
            ok = ParseValue(fields[s], row.values[s]);
            any |= ok && !std::isnan(row.values[s]);
        }
        const QTime time = ok ? parseTime(fields.last().trimmed()) : QTime();
        if (!ok || !time.isValid()) {
            Skip(i + 1);
            continue;
        }
        // A time equal to the previous one stays on the same day; 23:59:58 followed by 00:00:03
        // moves to the next. After a set-back note 02:59:59 followed by 02:00:00 keeps the day,
        // and the flag is spent on the first line that parses.
        if (previous.isValid() && time < previous && !setBack) day = day.addDays(1);
        setBack = false;
        previous = time;
        row.ms = QDateTime(day, time).toMSecsSinceEpoch();
        row.reading = any;
        rows_.append(row);
        readings_ += any ? 1 : 0;
    }
    // A log with a header and no rows yet is accepted; it fails when lines were skipped and none
    // gave a number.
    if (readings_ == 0 && skipped_ > 0) {
        error = tr("žádný řádek záznamu nenese měření");
        return false;
    }
    return true;
}
