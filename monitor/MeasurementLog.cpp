#include "MeasurementLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

#include "Cp1250.h"
#include "Dialogs.h"
#include "NumberFormat.h"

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
    QStringList fields;
    for (const QString& text : panelTexts) fields << WithAsciiSigns(text);
    Add((fields << timeText).join(kFieldSeparator));
    if (started_) Write(Trigger::Line);
}

void MeasurementLog::AppendNote(const QString& text) {
    Add(QStringLiteral("# ") + text);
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
    Add(QStringLiteral("Datum: ") + FormatShortDate(today_()));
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

// A failed append is cut back to the bytes that were there, so the file keeps its last good
// contents and the next save can still append.
bool MeasurementLog::AppendUnwritten() {
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) return Lost();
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
    if (file.seek(writtenBytes_) && file.write(unwritten.data(), unwritten.size()) == unwritten.size())
        return true;
    if (!file.resize(writtenBytes_)) return Lost();
    written_ = Take(fileName_);
    return false;
}

// The new bytes go into a file beside the log, which replaces it only once they are all there:
// a full disk leaves the log as it was. Anything there that is not a plain file is left alone.
bool MeasurementLog::RewriteWhole() {
    const QFileInfo existing(fileName_);
    if (existing.exists() && !existing.isFile()) return Lost();
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly)) return Lost();
    // commit() does not see a failed final flush, so the flush is checked first.
    if (file.write(bytes_) != bytes_.size() || !file.flush()) {
        file.cancelWriting();
        return Lost();
    }
    if (!file.commit()) return Lost();
    return true;
}

// What the file holds is unknown now: the next save rewrites it whole.
bool MeasurementLog::Lost() {
    writtenBytes_ = -1;
    return false;
}

// A command the user just gave is answered at once; failures of the lines the polling timer adds
// are reported once until a save succeeds again, and only after the timer's handler has returned:
// a timer does not fire inside its own handler, so a report shown there would hold polling up
// for as long as it stands open.
void MeasurementLog::ReportFailure(Trigger trigger) {
    if (trigger == Trigger::Line && failureReported_) return;
    // Set before showing: the display is modal, and the timer's next line arrives while it is open.
    failureReported_ = true;
    const QString message = QStringLiteral("Soubor %1 nelze zapsat").arg(QDir::toNativeSeparators(fileName_));
    if (trigger == Trigger::Command)
        dialogs_.ShowException(message);
    else
        QMetaObject::invokeMethod(
            &reports_, [this, message] { dialogs_.ShowException(message); }, Qt::QueuedConnection);
}
