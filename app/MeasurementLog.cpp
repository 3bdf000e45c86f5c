#include "MeasurementLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

#include "Cp1250.h"
#include "Dialogs.h"

namespace {

const QString kHyphens(61, QLatin1Char('-'));
const QString kColumns = QStringLiteral("Teplota vody; venkovní teplota; žádaná; útlum; odchylka; čas");
const QString kFieldSeparator = QStringLiteral(";  ");

// How many of the last bytes written are read back before appending. Timestamps cannot tell two
// writes apart within the file system's clock tick; different trailing bytes still show.
constexpr qint64 kTailCheck = 256;

}  // namespace

MeasurementLog::MeasurementLog(Dialogs& dialogs, DateSource today) : dialogs_(dialogs), today_(std::move(today)) {}

void MeasurementLog::AppendLine(const QStringList& panelTexts, const QString& timeText) {
    Add((QStringList(panelTexts) << timeText).join(kFieldSeparator));
    if (started_) Write(Trigger::Line);
}

void MeasurementLog::New() {
    QString name = fileName_;
    if (!dialogs_.SaveFileName(name)) return;
    fileName_ = name;
    lines_.clear();
    bytes_.clear();
    writtenBytes_ = -1;
    Add(QDir::toNativeSeparators(name));
    Add(QStringLiteral("Datum: ") + QLocale().toString(today_(), QLocale::ShortFormat));
    Add(kHyphens);
    Add(kColumns);
    Add(kHyphens);
    if (Write(Trigger::Command)) started_ = true;
}

void MeasurementLog::Save() {
    if (started_)
        Write(Trigger::Command);
    else
        New();
}

void MeasurementLog::SaveAs() {
    if (!started_) return;
    QString name = fileName_;
    if (!dialogs_.SaveFileName(name)) {
        New();
        return;
    }
    fileName_ = name;
    writtenBytes_ = -1;
    Write(Trigger::Command);
}

void MeasurementLog::Add(const QString& line) {
    lines_.append(line);
    bytes_.append(ToCp1250(line));
    bytes_.append("\r\n", 2);
}

bool MeasurementLog::Write(Trigger trigger) {
    const bool ok = (writtenBytes_ >= 0 && FileUnchanged()) ? AppendUnwritten() : RewriteWhole();
    if (ok) {
        writtenBytes_ = bytes_.size();
        written_ = Take(fileName_);
        failureReported_ = false;
        return true;
    }
    // Whatever reached the file is unknown now: the next save rewrites it whole.
    writtenBytes_ = -1;
    ReportFailure(trigger);
    return false;
}

MeasurementLog::Fingerprint MeasurementLog::Take(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return {};
    return {info.size(), info.fileTime(QFileDevice::FileModificationTime),
            info.fileTime(QFileDevice::FileMetadataChangeTime), info.fileTime(QFileDevice::FileBirthTime)};
}

// Size, modification time and status-change time catch writes by others; the status-change
// and birth times also catch a different file moved into the name.
bool MeasurementLog::FileUnchanged() const {
    const Fingerprint now = Take(fileName_);
    return now.size == writtenBytes_ && now == written_;
}

bool MeasurementLog::AppendUnwritten() {
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadWrite)) return false;
    // The size again, from the open file itself, in case the name changed hands since the look.
    if (file.size() != writtenBytes_) {
        file.close();
        return RewriteWhole();
    }
    const qint64 tail = std::min(kTailCheck, writtenBytes_);
    if (!file.seek(writtenBytes_ - tail) || file.read(tail) != QByteArrayView(bytes_).sliced(writtenBytes_ - tail, tail)) {
        file.close();
        return RewriteWhole();
    }
    const QByteArrayView unwritten = QByteArrayView(bytes_).sliced(writtenBytes_);
    if (!file.seek(writtenBytes_)) return false;
    if (file.write(unwritten.data(), unwritten.size()) != unwritten.size() || !file.flush()) return false;
    file.close();
    return file.error() == QFileDevice::NoError;
}

bool MeasurementLog::RewriteWhole() {
    QFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    if (file.write(bytes_) != bytes_.size() || !file.flush()) return false;
    file.close();
    return file.error() == QFileDevice::NoError;
}

// A command the user just gave is answered every time; failures of the lines the polling timer
// adds are reported once until a save succeeds again.
void MeasurementLog::ReportFailure(Trigger trigger) {
    if (trigger == Trigger::Line && failureReported_) return;
    // Set before showing: the display is modal, and the timer's next line arrives while it is open.
    failureReported_ = true;
    dialogs_.ShowException(QStringLiteral("Soubor %1 nelze zapsat").arg(QDir::toNativeSeparators(fileName_)));
}
