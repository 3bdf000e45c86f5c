// The change journal: whole lines, read back as written, set aside past its size, never
// interleaved between processes, and a failure that says why.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <cerrno>

#include "ChangeJournal.h"
#include "FileSizeLimit.h"

namespace {

JournalRecord Record(const QString& field, double oldValue, double newValue) {
    JournalRecord r;
    r.time = QDateTime(QDate(2026, 12, 16), QTime(14, 2, 11), QTimeZone(3600));
    r.source = QStringLiteral("gui");
    r.who = QStringLiteral("jan");
    r.port = QStringLiteral("/dev/ttyUSB0");
    r.address = 1;
    r.type = QStringLiteral("ZORVAN VEDU 2");
    r.table = 0;
    r.field = field;
    r.oldValue = oldValue;
    r.newValue = newValue;
    r.verified = true;
    return r;
}

TEST(ChangeJournal, aRecordIsOneLineWithTheNamedKeysAndReadsBackTheSame) {
    const JournalRecord r = Record(QStringLiteral("WaterAt0"), 80, 61.5);
    const QByteArray line = ChangeJournal::Line(r);
    EXPECT_FALSE(line.contains('\n'));
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    EXPECT_EQ(o.keys(), (QStringList{"address", "field", "new", "old", "port", "source", "table", "time",
                                     "type", "verified"}));
    EXPECT_EQ(o.value("source").toString(), QStringLiteral("gui:jan"));
    EXPECT_EQ(o.value("time").toString(), QStringLiteral("2026-12-16T14:02:11+01:00"));
    EXPECT_EQ(o.value("new").toDouble(), 61.5);

    const auto back = ChangeJournal::Parse(line);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->who, QStringLiteral("jan"));
    EXPECT_EQ(back->source, QStringLiteral("gui"));
    EXPECT_EQ(back->time, r.time);
    EXPECT_EQ(back->field, r.field);
    EXPECT_EQ(back->oldValue.toDouble(), 80.0);
    EXPECT_TRUE(back->verified);
    EXPECT_TRUE(back->acknowledged);

    // A write held without its acknowledgement says so in a key of its own.
    JournalRecord held = r;
    held.acknowledged = false;
    const QByteArray heldLine = ChangeJournal::Line(held);
    EXPECT_EQ(QJsonDocument::fromJson(heldLine).object().value("acknowledged"), QJsonValue(false));
    const auto heldBack = ChangeJournal::Parse(heldLine);
    ASSERT_TRUE(heldBack.has_value());
    EXPECT_FALSE(heldBack->acknowledged);
    EXPECT_TRUE(heldBack->verified);

    for (const char* bad : {"", "{", "[1]",
                            "{\"time\":\"yesterday\",\"source\":\"gui\",\"table\":0,\"field\":\"x\","
                            "\"verified\":true}",
                            "{\"source\":\"gui\",\"table\":0,\"field\":\"x\",\"verified\":true}"})
        EXPECT_FALSE(ChangeJournal::Parse(bad).has_value()) << bad;
}

TEST(ChangeJournal, appendsAfterWhatIsThereAndSkipsDamagedLines) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deeper/journal.jsonl"));
    ChangeJournal journal(path);
    EXPECT_TRUE(journal.Read().isEmpty());
    ASSERT_TRUE(journal.Append({Record(QStringLiteral("WaterAt0"), 80, 61.5)}));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("not a record\n");
    }
    ASSERT_TRUE(
        journal.Append({Record(QStringLiteral("WaterAt20"), 20, 25), Record(QStringLiteral("Gain"), 1, 2)}));
    QList<DamagedLine> damaged;
    const QList<JournalRecord> records = journal.Read(nullptr, &damaged);
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].field, QStringLiteral("WaterAt0"));
    EXPECT_EQ(records[2].field, QStringLiteral("Gain"));
    ASSERT_EQ(damaged.size(), 1);
    EXPECT_EQ(damaged[0].number, 2);
}

TEST(ChangeJournal, pastItsSizeTheFileIsSetAsideOnceAndStillRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.jsonl"));
    {
        QFile big(path);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        const QByteArray line = ChangeJournal::Line(Record(QStringLiteral("Old"), 1, 2)) + '\n';
        while (big.size() <= ChangeJournal::kRotateBytes) big.write(line);
    }
    QFile::copy(path, path + QStringLiteral(".1"));  // an older file that goes
    ChangeJournal journal(path);
    ASSERT_TRUE(journal.Append({Record(QStringLiteral("New"), 1, 2)}));
    EXPECT_LE(QFileInfo(path).size(), 1000);
    EXPECT_GT(QFileInfo(path + QStringLiteral(".1")).size(), ChangeJournal::kRotateBytes);
    const QList<JournalRecord> records = journal.Read();
    EXPECT_EQ(records.last().field, QStringLiteral("New"));
    EXPECT_EQ(records.first().field, QStringLiteral("Old"));
    EXPECT_LT(records.size(), 2 * (ChangeJournal::kRotateBytes / 100)) << "one older file kept, not two";
}

TEST(ChangeJournal, aJournalThatCannotBeWrittenSaysWhy) {
    QTemporaryDir dir;
    // A folder where the file should be.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("journal.jsonl")));
    ChangeJournal journal(dir.filePath(QStringLiteral("journal.jsonl")));
    QString error;
    EXPECT_FALSE(journal.Append({Record(QStringLiteral("WaterAt0"), 80, 61.5)}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("journal.jsonl"))) << error.toStdString();
}

// The journal's bytes as they stand.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A record cut where a full disk or a power cut left it: the next write's records still start on
// a line of their own, and the cut line is the one line skipped, named by its number.
TEST(ChangeJournal, aCutLastLineStaysOneDamagedLineAndTheNextRecordsReadBackWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.jsonl"));
    ChangeJournal journal(path);
    ASSERT_TRUE(journal.Append({Record(QStringLiteral("WaterAt0"), 80, 61.5)}));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(ChangeJournal::Line(Record(QStringLiteral("Cut"), 1, 2)).left(60));
    }
    ASSERT_TRUE(
        journal.Append({Record(QStringLiteral("WaterAt20"), 20, 25), Record(QStringLiteral("Gain"), 1, 2)}));
    QList<DamagedLine> damaged;
    const QList<JournalRecord> records = journal.Read(nullptr, &damaged);
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[1].field, QStringLiteral("WaterAt20"));
    EXPECT_EQ(records[2].field, QStringLiteral("Gain"));
    ASSERT_EQ(damaged.size(), 1);
    EXPECT_EQ(damaged[0].path, path);
    EXPECT_EQ(damaged[0].number, 2);
    EXPECT_TRUE(Bytes(path).endsWith('\n'));
}

// The disk fills part-way through a record (the file may grow 144 bytes more): the failure says
// the system's reason, no part of the record stays behind, and once there is room again the
// next record is whole.
TEST(ChangeJournal, aDiskThatFillsMidRecordSaysWhyAndLeavesNothingThatSpoilsTheNext) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.jsonl"));
    ChangeJournal journal(path);
    ASSERT_TRUE(journal.Append({Record(QStringLiteral("WaterAt0"), 80, 61.5)}));
    const QByteArray before = Bytes(path);
    JournalRecord longer = Record(QStringLiteral("WaterAt20"), 20, 25);
    longer.type = QString(300, QLatin1Char('x'));
    QString error;
    {
        FileSizeLimit full(before.size() + 144);
        EXPECT_FALSE(journal.Append({longer}, &error));
    }
    EXPECT_EQ(error.toStdString(), (path + QStringLiteral(": ") + qt_error_string(EFBIG)).toStdString());
    EXPECT_EQ(Bytes(path).toStdString(), before.toStdString());
    ASSERT_TRUE(journal.Append({longer}));
    QList<DamagedLine> damaged;
    const QList<JournalRecord> records = journal.Read(nullptr, &damaged);
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1].type, longer.type);
    EXPECT_TRUE(damaged.isEmpty());
}

// Ways an append fails, each with the system's reason, even for root: a full device, a folder
// that cannot be made, and a lock file whose name the system cannot take.
TEST(ChangeJournal, aFailedAppendNamesTheSystemsReason) {
    QTemporaryDir dir;
    const QString full = dir.filePath(QStringLiteral("journal.jsonl"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), full));
    QString error;
    EXPECT_FALSE(ChangeJournal(full).Append({Record(QStringLiteral("WaterAt0"), 80, 61.5)}, &error));
    EXPECT_EQ(error.toStdString(), (full + QStringLiteral(": ") + qt_error_string(ENOSPC)).toStdString());

    // A regular file where a folder of the path should be.
    const QString underFile = dir.filePath(QStringLiteral("plain/kalvetra/journal.jsonl"));
    {
        QFile plain(dir.filePath(QStringLiteral("plain")));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(ChangeJournal(underFile).Append({Record(QStringLiteral("WaterAt0"), 80, 61.5)}, &error));
    EXPECT_EQ(error.toStdString(),
              (dir.filePath(QStringLiteral("plain/kalvetra")) +
               QStringLiteral(": the folder cannot be made: ") + qt_error_string(ENOTDIR))
                  .toStdString());

    // 252 characters take a file; with ".lock" the name is past what a folder holds.
    const QString longName = dir.filePath(QString(252, QLatin1Char('j')));
    EXPECT_FALSE(ChangeJournal(longName).Append({Record(QStringLiteral("WaterAt0"), 80, 61.5)}, &error));
    EXPECT_EQ(
        error.toStdString(),
        (longName + QStringLiteral(".lock: cannot be made: ") + qt_error_string(ENAMETOOLONG)).toStdString());
}

// In a folder others may write, a symbolic link planted where the journal goes is not followed:
// the append fails saying so, and the link's target is not made. In the user's own folder a link
// of theirs is followed.
TEST(ChangeJournal, aLinkPlantedInAFolderOthersMayWriteIsNotFollowed) {
    QTemporaryDir dir;
    const QString shared = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkdir(shared));
    const QString target = dir.filePath(QStringLiteral("elsewhere.jsonl"));
    for (const mode_t mode : {01777, 0777, 01770}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(chmod(QFile::encodeName(shared).constData(), mode), 0);
        const QString planted = shared + QStringLiteral("/journal.jsonl");
        QFile::remove(planted);
        ASSERT_TRUE(QFile::link(target, planted));
        QString error;
        EXPECT_FALSE(ChangeJournal(planted).Append({Record(QStringLiteral("WaterAt0"), 80, 61.5)}, &error));
        EXPECT_EQ(error.toStdString(),
                  (planted + QStringLiteral(": a symbolic link in a folder others may write")).toStdString());
        EXPECT_FALSE(QFileInfo::exists(target));
    }
    const QString own = dir.filePath(QStringLiteral("journal.jsonl"));
    ASSERT_TRUE(QFile::link(target, own));
    EXPECT_TRUE(ChangeJournal(own).Append({Record(QStringLiteral("WaterAt0"), 80, 61.5)}));
    EXPECT_EQ(ChangeJournal(target).Read().size(), 1);
}

// Run as a child by the test below: appends many records, each a long line.
TEST(ChangeJournal, DISABLED_childAppends) {
    const QString path = qEnvironmentVariable("JOURNAL_CHILD_PATH");
    const QString field = qEnvironmentVariable("JOURNAL_CHILD_FIELD");
    ChangeJournal journal(path);
    JournalRecord r = Record(field, 1, 2);
    r.type = QString(3000, QLatin1Char('x'));
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(journal.Append({r}));
}

TEST(ChangeJournal, twoProcessesAppendingAtOnceNeverInterleave) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.jsonl"));
    QList<QProcess*> children;
    for (const char* field : {"A", "B"}) {
        auto* child = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("JOURNAL_CHILD_PATH"), path);
        env.insert(QStringLiteral("JOURNAL_CHILD_FIELD"), QLatin1String(field));
        child->setProcessEnvironment(env);
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_also_run_disabled_tests"),
                      QStringLiteral("--gtest_filter=ChangeJournal.DISABLED_childAppends")});
        children << child;
    }
    for (QProcess* child : children) {
        EXPECT_TRUE(child->waitForFinished(60000));
        EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardOutput().toStdString();
        delete child;
    }
    QList<DamagedLine> damaged;
    const QList<JournalRecord> records = ChangeJournal(path).Read(nullptr, &damaged);
    EXPECT_TRUE(damaged.isEmpty());
    EXPECT_EQ(records.size(), 400);
}

}  // namespace
