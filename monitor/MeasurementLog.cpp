#include "MeasurementLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cstring>

#include "Cp1250.h"
#include "Dialogs.h"
#include "NumberFormat.h"
#include "WrittenFile.h"

namespace {

const QString kHyphens(61, QLatin1Char('-'));
const QString kColumns = QStringLiteral("Teplota vody; venkovní teplota; žádaná; útlum; odchylka; čas");
const QString kFieldSeparator = QStringLiteral(";  ");

// How many of the last bytes written are read back before appending. Timestamps cannot tell two
// writes apart within the file system's clock tick; different trailing bytes still show.
constexpr qint64 kTailCheck = 256;

constexpr int kHeaderLines = 5;
const QString kMissingNote =
    QStringLiteral("# starší řádky záznamu tu chybí: program je už nedržel v paměti");

}  // namespace

// The buffer is allocated once, for the lines held and a step of new ones: moved down in place
// as lines are let go, it never grows at its end into a new block, which would leave the old one
// to the allocator at every step.
constexpr qint64 kBufferBytes = MeasurementLog::kHeldBytes + 2 * MeasurementLog::kLetGoStep;

MeasurementLog::MeasurementLog(Dialogs& dialogs, DateSource today)
    : dialogs_(dialogs), today_(std::move(today)) {
    bytes_.reserve(kBufferBytes);
}

QStringList MeasurementLog::Lines() const {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(lineSizes_.size()));
    qint64 at = 0;
    for (const qint32 size : lineSizes_) {
        lines << FromCp1250(bytes_.mid(at, size - 2));
        at += size;
    }
    return lines;
}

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

// The first log is proposed in the user's documents (the home folder where there are none), named
// by the day it starts.
QString MeasurementLog::ProposedName() const {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    return QDir(folder).filePath(tr("zaznam-mereni-%1.txt").arg(today_().toString(Qt::ISODate)));
}

void MeasurementLog::New() {
    QString name = fileName_.isEmpty() ? ProposedName() : fileName_;
    if (!dialogs_.SaveFileName(name,
                               tr("Nový záznam naměřených hodnot: soubor, do kterého se budou ukládat")))
        return;
    fileName_ = name;
    lineSizes_.clear();
    bytes_.truncate(0);
    droppedLines_ = 0;
    droppedBytes_ = 0;
    writtenBytes_ = -1;
    earlierFile_.clear();
    Add(QDir::toNativeSeparators(name));
    Add(QStringLiteral("Datum: ") + FormatShortDate(today_()));
    Add(kHyphens);
    Add(kColumns);
    Add(kHyphens);
    header_ = QByteArray(bytes_.constData(), bytes_.size());
    // A file that cannot be made now is tried again with every line, as one that failed later.
    started_ = true;
    Write(Trigger::Command);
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
    if (!dialogs_.SaveFileName(name, tr("Záznam naměřených hodnot: uložit jako"))) {
        New();
        return;
    }
    // The file so far can give the new one its beginning, while it holds the log as written.
    if (writtenBytes_ >= 0 && fileSize_ == writtenBytes_ && FileUnchanged()) {
        earlierFile_ = fileName_;
        earlierWritten_ = written_;
        earlierBytes_ = writtenBytes_;
    }
    fileName_ = name;
    writtenBytes_ = -1;
    Write(Trigger::Command);
}

void MeasurementLog::Add(const QString& line) {
    const QByteArray bytes = ToCp1250(line);
    bytes_.append(bytes);
    bytes_.append("\r\n", 2);
    lineSizes_.push_back(static_cast<qint32>(bytes.size() + 2));
    if (!started_ && writtenBytes_ < 0 && lineSizes_.size() > kHeaderLines) LetGoOfWritten();
}

bool MeasurementLog::Write(Trigger trigger) {
    bool ok = false;
    if (writtenBytes_ >= 0 && FileUnchanged())
        ok = AppendUnwritten();
    else if (writtenBytes_ >= 0 && droppedBytes_ > 0 && QFileInfo(fileName_).isFile())
        ok = AppendToChanged();
    else
        ok = RewriteWhole();
    if (ok) {
        writtenBytes_ = droppedBytes_ + bytes_.size();
        written_ = Take(fileName_);
        fileSize_ = written_.size;
        earlierFile_.clear();
        failureReported_ = false;
        failing_ = false;
        LetGoOfWritten();
        return true;
    }
    failing_ = true;
    ReportFailure(trigger);
    return false;
}

// In steps of kLetGoStep, so that the bytes move once per so many lines, not at every line.
void MeasurementLog::LetGoOfWritten() {
    if (bytes_.size() <= kHeldBytes + kLetGoStep) return;
    // Before a start nothing is written, and nothing will be.
    const qint64 writtenHeld = started_ ? writtenBytes_ - droppedBytes_ : bytes_.size();
    qint64 cut = 0;
    std::size_t lines = 0;
    while (lines + 1 < lineSizes_.size() && bytes_.size() - cut > kHeldBytes) {
        const qint64 size = lineSizes_[lines];
        if (cut + size > writtenHeld) break;
        cut += size;
        ++lines;
    }
    if (cut == 0) return;
    lineSizes_.erase(lineSizes_.begin(), lineSizes_.begin() + static_cast<std::ptrdiff_t>(lines));
    // Moved down within the buffer it has, rather than let go from its front.
    char* data = bytes_.data();
    std::memmove(data, data + cut, static_cast<std::size_t>(bytes_.size() - cut));
    bytes_.truncate(bytes_.size() - cut);
    // A buffer that grew while the file could not be written is made its own size again.
    if (bytes_.capacity() > 2 * kBufferBytes) {
        QByteArray smaller;
        smaller.reserve(std::max(kBufferBytes, bytes_.size() + kLetGoStep));
        smaller.append(bytes_);
        bytes_.swap(smaller);
    }
    droppedLines_ += static_cast<qint64>(lines);
    droppedBytes_ += cut;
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
    return now.size == fileSize_ && now == written_;
}

// A failed append is cut back to the bytes that were there, so the file keeps its last good
// contents and the next save can still append.
bool MeasurementLog::AppendUnwritten() {
    QFile file(fileName_);
    QString reason;
    if (!WrittenFile::OpenInPlace(file, QIODevice::ReadWrite | QIODevice::Unbuffered, reason))
        return Lost(reason);
    const qint64 writtenHeld = writtenBytes_ - droppedBytes_;
    // The size again, from the open file itself, in case the name changed hands since the look;
    // and the last bytes written, still there.
    const qint64 tail = std::min({kTailCheck, writtenHeld, fileSize_});
    if (file.size() != fileSize_ || !file.seek(fileSize_ - tail) ||
        file.read(tail) != QByteArrayView(bytes_).sliced(writtenHeld - tail, tail)) {
        file.close();
        return droppedBytes_ > 0 ? AppendToChanged() : RewriteWhole();
    }
    const QByteArrayView unwritten = QByteArrayView(bytes_).sliced(writtenHeld);
    if (file.seek(fileSize_) && file.write(unwritten.data(), unwritten.size()) == unwritten.size())
        return true;
    reason_ = file.errorString();
    if (!file.resize(fileSize_)) return Lost(reason_);
    written_ = Take(fileName_);
    return false;
}

// Lines were let go, so the file cannot be written anew whole: what another program made of it
// stays, the lines not yet written follow it. A failed append is cut back as above.
bool MeasurementLog::AppendToChanged() {
    QFile file(fileName_);
    QString reason;
    if (!WrittenFile::OpenInPlace(file, QIODevice::ReadWrite | QIODevice::Unbuffered, reason))
        return Lost(reason);
    const qint64 size = file.size();
    const QByteArrayView unwritten = QByteArrayView(bytes_).sliced(writtenBytes_ - droppedBytes_);
    if (file.seek(size) && file.write(unwritten.data(), unwritten.size()) == unwritten.size()) return true;
    reason = file.errorString();
    file.resize(size);
    return Lost(reason);
}

QByteArray MeasurementLog::Beginning() const {
    if (droppedBytes_ == 0) return {};
    if (!earlierFile_.isEmpty() && earlierBytes_ >= droppedBytes_ && Take(earlierFile_) == earlierWritten_) {
        QFile earlier(earlierFile_);
        if (earlier.open(QIODevice::ReadOnly)) {
            QByteArray beginning = earlier.read(droppedBytes_);
            if (beginning.size() == droppedBytes_) return beginning;
        }
    }
    return header_ + ToCp1250(kMissingNote) + QByteArrayLiteral("\r\n");
}

// The new bytes go into a file beside the log, which replaces it only once they are all there:
// a full disk leaves the log as it was. Anything there that is not a plain file is left alone.
bool MeasurementLog::RewriteWhole() {
    const QFileInfo existing(fileName_);
    if (existing.exists() && !existing.isFile()) return Lost(tr("není to obyčejný soubor"));
    WrittenFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly)) return Lost(file.errorString());
    const QByteArray beginning = Beginning();
    // commit() does not see a failed final flush, so the flush is checked first.
    if (file.write(beginning) != beginning.size() || file.write(bytes_) != bytes_.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return Lost(reason);
    }
    if (!file.commit()) return Lost(file.errorString());
    return true;
}

// What the file holds is unknown now: the next save rewrites it whole, or, once lines were let
// go, appends what was not written to whatever is there.
bool MeasurementLog::Lost(const QString& reason) {
    reason_ = reason;
    if (droppedBytes_ == 0) writtenBytes_ = -1;
    fileSize_ = -1;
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
    const QString message =
        tr("Soubor %1 nelze zapsat: %2").arg(QDir::toNativeSeparators(fileName_), reason_) +
        QLatin1Char('\n') + tr("Řádky záznamu zůstávají v paměti, dokud je nepůjde do souboru zapsat.");
    if (trigger == Trigger::Command)
        dialogs_.ShowException(message);
    else
        QMetaObject::invokeMethod(
            &reports_, [this, message] { dialogs_.ShowException(message); }, Qt::QueuedConnection);
}
