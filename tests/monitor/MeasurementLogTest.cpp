#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "Cp1250.h"
#include "FakeDialogs.h"
#include "FileSizeLimit.h"
#include "MeasurementLog.h"
#include "NumberFormat.h"
#include "PlantedLinks.h"

namespace {

const QStringList kBeforeAnyRead{"0", "0", "0", "0", "0"};
const QStringList kValues{"45,3", "-2,5", "40,0", "0,0", "5,3"};

// What every report of a file that cannot be written adds.
const QString kKept = QStringLiteral("Řádky záznamu zůstávají v paměti, dokud je nepůjde do souboru zapsat.");

// A full disk some tests set up; always lifted when a test ends.
std::optional<FileSizeLimit> fullDisk;

class LogDialogs : public FakeDialogs {
public:
    // Answers of the save dialog in order, an empty text cancelling; then those of saveNames.
    QList<QString> saveAnswers;
    bool SaveFileName(QString& fileName, const QString& caption) override {
        if (saveAnswers.isEmpty()) return FakeDialogs::SaveFileName(fileName, caption);
        saveDialogOpenedWith.append(fileName);
        saveDialogCaptions.append(caption);
        const QString answer = saveAnswers.takeFirst();
        if (answer.isEmpty()) return false;
        fileName = answer;
        return true;
    }
};

class MeasurementLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        savedLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    }
    void TearDown() override {
        fullDisk.reset();
        QLocale::setDefault(savedLocale);
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    // The failure reports shown so far: a data line's report comes once its caller has returned.
    const QList<QString>& Reports() {
        QCoreApplication::sendPostedEvents();
        return dialogs.exceptions;
    }

    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void Overwrite(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // What a save of the whole list writes.
    static QByteArray Whole(const QStringList& lines) {
        QByteArray bytes;
        for (const QString& line : lines) bytes += ToCp1250(line) + "\r\n";
        return bytes;
    }

    void Start(const QString& name) {
        dialogs.saveNames << Path(name);
        log->New();
        ASSERT_TRUE(log->Started());
        ASSERT_EQ(log->FileName(), Path(name));
    }

    void AddLines(int count) {
        for (int i = 0; i < count; ++i)
            log->AppendLine(kValues, QStringLiteral("10:00:%1").arg(i, 2, 10, QLatin1Char('0')));
    }

    QTemporaryDir dir;
    QLocale savedLocale;
    LogDialogs dialogs;
    std::unique_ptr<MeasurementLog> log =
        std::make_unique<MeasurementLog>(dialogs, [] { return QDate(2024, 3, 5); });
};

TEST_F(MeasurementLogTest, HeaderAndDataLinesAreWrittenByteExactInCodePage1250) {
    const QString name = Path("měření.txt");
    dialogs.saveNames << name;
    log->New();
    log->AppendLine(kBeforeAnyRead, "12:00:01");
    log->AppendLine(kValues, "12:00:02");

    const QByteArray hyphens(61, '-');
    const QByteArray expected = QFile::encodeName(dir.path()) +
                                "/m\xEC\xF8"
                                "en\xED.txt\r\n"
                                "Datum: 05.03.2024\r\n" +
                                hyphens +
                                "\r\n"
                                "Teplota vody; venkovn\xED teplota; \x9E\xE1"
                                "dan\xE1; \xFAtlum; odchylka; \xE8"
                                "as\r\n" +
                                hyphens +
                                "\r\n"
                                "0;  0;  0;  0;  0;  12:00:01\r\n"
                                "45,3;  -2,5;  40,0;  0,0;  5,3;  12:00:02\r\n";
    EXPECT_EQ(Read(name), expected);
    EXPECT_EQ(log->Lines().size(), 7);
    EXPECT_EQ(log->Lines().at(5), "0;  0;  0;  0;  0;  12:00:01");
}

TEST_F(MeasurementLogTest, LinesBeforeStartStayInMemoryUnwrittenAndNewDiscardsThem) {
    AddLines(2);
    EXPECT_EQ(log->Lines().size(), 2);
    EXPECT_FALSE(log->Started());
    EXPECT_TRUE(dialogs.saveDialogOpenedWith.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    Start("a.txt");
    EXPECT_EQ(log->Lines().size(), 5);
    EXPECT_EQ(log->Lines().first(), Path("a.txt"));
    EXPECT_EQ(Read(Path("a.txt")), Whole(log->Lines()));
}

// The first log is proposed in the user's documents, named by its day, in a dialog that says what
// it is for; a later one opens on the current file.
TEST_F(MeasurementLogTest, TheFirstNewProposesADatedNameInTheDocumentsAndSaysWhatItIsFor) {
    // A home of the test's own, with its documents folder and without.
    const QByteArray home = qgetenv("HOME");
    const auto restore = qScopeGuard([&] { qputenv("HOME", home); });
    qputenv("HOME", dir.path().toLocal8Bit());
    log->New();
    EXPECT_EQ(dialogs.saveDialogOpenedWith.last(), Path("zaznam-mereni-2024-03-05.txt"))
        << "no documents folder";
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(documents.startsWith(dir.path()));
    ASSERT_TRUE(QDir().mkpath(documents));
    log->New();
    EXPECT_EQ(dialogs.saveDialogOpenedWith.last(),
              QDir(documents).filePath(QStringLiteral("zaznam-mereni-2024-03-05.txt")));
    ASSERT_EQ(dialogs.saveDialogCaptions.size(), 2);
    EXPECT_TRUE(dialogs.saveDialogCaptions.first().contains(QStringLiteral("záznam naměřených hodnot")))
        << dialogs.saveDialogCaptions.first().toStdString();

    Start("a.txt");
    dialogs.saveNames << Path("b.txt");
    log->SaveAs();
    EXPECT_EQ(dialogs.saveDialogOpenedWith.last(), Path("a.txt"));
    EXPECT_EQ(dialogs.saveDialogCaptions.last(), QStringLiteral("Záznam naměřených hodnot: uložit jako"));
}

TEST_F(MeasurementLogTest, CancelledNewChangesNothing) {
    log->New();
    EXPECT_FALSE(log->Started());
    EXPECT_TRUE(log->FileName().isEmpty());
    EXPECT_EQ(dialogs.saveDialogOpenedWith.size(), 1);

    Start("a.txt");
    AddLines(2);
    const QStringList lines = log->Lines();
    log->New();
    EXPECT_TRUE(log->Started());
    EXPECT_EQ(log->FileName(), Path("a.txt"));
    EXPECT_EQ(log->Lines(), lines);
    EXPECT_EQ(dialogs.saveDialogOpenedWith.last(), Path("a.txt"));  // opened on the current file
    EXPECT_EQ(Read(Path("a.txt")), Whole(lines));
}

TEST_F(MeasurementLogTest, SaveBeforeStartAsksForANewLogAndSaveAsDoesNothing) {
    log->SaveAs();
    EXPECT_TRUE(dialogs.saveDialogOpenedWith.isEmpty());
    EXPECT_FALSE(log->Started());

    log->Save();  // cancelled
    EXPECT_EQ(dialogs.saveDialogOpenedWith.size(), 1);
    EXPECT_FALSE(log->Started());

    dialogs.saveNames << Path("a.txt");
    log->Save();
    EXPECT_TRUE(log->Started());
    EXPECT_EQ(Read(Path("a.txt")), Whole(log->Lines()));

    // Started: saves without asking.
    QFile::remove(Path("a.txt"));
    log->Save();
    EXPECT_EQ(dialogs.saveDialogOpenedWith.size(), 2);
    EXPECT_EQ(Read(Path("a.txt")), Whole(log->Lines()));
}

TEST_F(MeasurementLogTest, CancelledSaveAsAsksForANewLog) {
    Start("a.txt");
    AddLines(3);
    const QByteArray inA = Read(Path("a.txt"));
    const QStringList lines = log->Lines();

    // Cancelled, and cancelled again in the new-log dialog: nothing changes.
    dialogs.saveDialogOpenedWith.clear();
    log->SaveAs();
    EXPECT_EQ(dialogs.saveDialogOpenedWith, (QList<QString>{Path("a.txt"), Path("a.txt")}));
    EXPECT_EQ(log->Lines(), lines);
    EXPECT_EQ(log->FileName(), Path("a.txt"));

    // Cancelled, then confirmed there: a fresh log in c.txt; a.txt keeps the old lines.
    dialogs.saveDialogOpenedWith.clear();
    dialogs.saveAnswers = {"", Path("c.txt")};
    log->SaveAs();
    EXPECT_EQ(dialogs.saveDialogOpenedWith.size(), 2);
    EXPECT_EQ(log->FileName(), Path("c.txt"));
    ASSERT_EQ(log->Lines().size(), 5);
    EXPECT_EQ(log->Lines().first(), Path("c.txt"));
    EXPECT_EQ(Read(Path("c.txt")), Whole(log->Lines()));
    EXPECT_EQ(Read(Path("a.txt")), inA);
}

TEST_F(MeasurementLogTest, AfterSaveAsLinesGoToTheNewFileWhoseFirstLineKeepsTheStartName) {
    Start("a.txt");
    AddLines(2);
    const QByteArray inA = Read(Path("a.txt"));
    // A longer file already there is replaced, not written over in part.
    Overwrite(Path("b.txt"), QByteArray(10000, 'x'));

    dialogs.saveNames << Path("b.txt");
    log->SaveAs();
    EXPECT_EQ(dialogs.saveDialogOpenedWith.last(), Path("a.txt"));
    EXPECT_EQ(log->FileName(), Path("b.txt"));
    EXPECT_EQ(Read(Path("b.txt")), Whole(log->Lines()));

    AddLines(2);
    EXPECT_EQ(log->Lines().size(), 9);
    EXPECT_EQ(log->Lines().first(), Path("a.txt"));
    EXPECT_EQ(Read(Path("b.txt")), Whole(log->Lines()));
    EXPECT_EQ(Read(Path("a.txt")), inA);
}

TEST_F(MeasurementLogTest, EveryLineLeavesTheFileEqualToTheWholeList) {
    Start("a.txt");
    for (int i = 0; i < 40; ++i) {
        log->AppendLine(i % 2 ? kValues : kBeforeAnyRead, QStringLiteral("9:%1:00").arg(i));
        ASSERT_EQ(Read(Path("a.txt")), Whole(log->Lines())) << "after line " << i;
    }
    EXPECT_TRUE(Reports().isEmpty());

    // A new log in the same file starts it again from its header.
    dialogs.saveNames << Path("a.txt");
    log->New();
    EXPECT_EQ(log->Lines().size(), 5);
    EXPECT_EQ(Read(Path("a.txt")), Whole(log->Lines()));
    AddLines(1);
    EXPECT_EQ(Read(Path("a.txt")), Whole(log->Lines()));
}

TEST_F(MeasurementLogTest, AFileChangedByAnotherProgramIsRewrittenWhole) {
    struct Change {
        const char* what;
        std::function<void(const QString&)> apply;
    };
    const Change changes[] = {
        {"emptied", [](const QString& path) { QFile(path).resize(0); }},
        {"cut short", [](const QString& path) { QFile(path).resize(QFileInfo(path).size() - 10); }},
        {"appended to",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("poznámka\r\n");
         }},
        {"edited in place, saved later",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             file.write("X");
             file.flush();
             file.setFileTime(file.fileTime(QFileDevice::FileModificationTime).addSecs(2),
                              QFileDevice::FileModificationTime);
         }},
        {"replaced by another file of the same size and time",
         [](const QString& path) {
             const QFileInfo before(path);
             const QDateTime modified = before.fileTime(QFileDevice::FileModificationTime);
             QFile::remove(path);
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray(before.size(), 'x'));
             file.flush();
             file.setFileTime(modified, QFileDevice::FileModificationTime);
         }},
        {"deleted", [](const QString& path) { QFile::remove(path); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        dialogs.saveNames << Path("a.txt");
        log->New();
        AddLines(3);
        change.apply(Path("a.txt"));
        AddLines(1);
        EXPECT_EQ(Read(Path("a.txt")), Whole(log->Lines()));
        AddLines(1);
        EXPECT_EQ(Read(Path("a.txt")), Whole(log->Lines()));
    }
    EXPECT_TRUE(Reports().isEmpty());
}

// A log running for days: memory keeps only its newest lines, the file all of them, written
// whole again after "Uložit jako..." (its beginning from the file before), kept as another
// program left it, and begun anew with a note when it was deleted.
TEST_F(MeasurementLogTest, ALongLogHoldsItsNewestLinesWhileTheFileKeepsThemAll) {
    Start("a.txt");
    QStringList all = log->Lines();
    const QStringList header = all;
    const auto add = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const QString time = QString::number(all.size());
            log->AppendLine(kValues, time);
            all << (kValues.join(QStringLiteral(";  ")) + QStringLiteral(";  ") + time);
        }
    };
    for (qint64 bytes = 0; bytes < 3 * MeasurementLog::kHeldBytes;
         bytes += Whole(all.mid(all.size() - 1000)).size())
        add(1000);
    EXPECT_LT(log->Lines().size(), all.size());
    EXPECT_LE(Whole(log->Lines()).size(), 2 * MeasurementLog::kHeldBytes + 100);
    EXPECT_EQ(log->LineCount(), all.size());
    EXPECT_EQ(log->Lines().last(), all.last());
    ASSERT_EQ(Read(Path("a.txt")), Whole(all));

    dialogs.saveNames << Path("b.txt");
    log->SaveAs();
    EXPECT_EQ(Read(Path("b.txt")), Whole(all));
    add(1);
    EXPECT_EQ(Read(Path("b.txt")), Whole(all));

    QFile other(Path("b.txt"));
    ASSERT_TRUE(other.open(QIODevice::Append));
    other.write("poznámka\r\n");
    other.close();
    const QByteArray changed = Read(Path("b.txt"));
    add(1);
    EXPECT_EQ(Read(Path("b.txt")), changed + Whole(all.mid(all.size() - 1)));

    ASSERT_TRUE(QFile::remove(Path("b.txt")));
    add(1);
    const QByteArray anew = Read(Path("b.txt"));
    EXPECT_TRUE(anew.startsWith(Whole(header) + ToCp1250(QStringLiteral("# starší řádky záznamu tu chybí"))));
    EXPECT_TRUE(anew.endsWith(Whole(log->Lines()))) << "the lines held follow the note";
    EXPECT_TRUE(Reports().isEmpty());
}

// About the bound at every moment, not up to twice it: what the README says the log holds.
TEST_F(MeasurementLogTest, ALongLogHoldsAboutTheBoundWhereverItIsLookedAt) {
    Start("a.txt");
    qint64 most = 0;
    while (log->LineCount() * 40 < 3 * MeasurementLog::kHeldBytes) {
        AddLines(5000);
        most = std::max<qint64>(most, Whole(log->Lines()).size());
    }
    EXPECT_GT(most, MeasurementLog::kHeldBytes);
    EXPECT_LE(most, MeasurementLog::kHeldBytes + MeasurementLog::kLetGoStep + 100);
}

TEST_F(MeasurementLogTest, LinesBeforeAStartAreLetGoBeyondTheBound) {
    qint64 bytes = 0;
    while (bytes < 3 * MeasurementLog::kHeldBytes) {
        AddLines(1000);
        bytes += Whole(log->Lines().mid(log->Lines().size() - 1000)).size();
    }
    EXPECT_LT(log->Lines().size(), log->LineCount());
    EXPECT_LE(Whole(log->Lines()).size(), 2 * MeasurementLog::kHeldBytes + 100);
}

// Ways a log file cannot be written, even for root: a path under a regular file, and a full
// disk, where the file opens but no byte can be written.

struct Blocker {
    const char* what;
    const char* name;
    const char* reason;  // the system's, as the report gives it
    std::function<void(const QString& dir)> block;
    std::function<void(const QString& dir)> unblock;
};

const Blocker kBlockers[] = {
    {"parent is a regular file", "d/log.txt", "Not a directory",
     [](const QString& dir) {
         QDir(dir + "/d").removeRecursively();
         QFile file(dir + "/d");
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
     },
     [](const QString& dir) {
         ASSERT_TRUE(QFile::remove(dir + "/d"));
         ASSERT_TRUE(QDir(dir).mkdir("d"));
     }},
    {"disk full", "full.txt", "File too large", [](const QString&) { fullDisk.emplace(0); },
     [](const QString&) { fullDisk.reset(); }},
};

TEST_F(MeasurementLogTest, AnUnwritableFileIsReportedOncePerRunOfFailuresAndItsLinesKept) {
    for (const Blocker& blocker : kBlockers) {
        SCOPED_TRACE(blocker.what);
        dialogs.exceptions.clear();
        const QString path = Path(blocker.name);
        const QString message =
            QStringLiteral("Soubor %1 nelze zapsat: %2\n%3")
                .arg(QDir::toNativeSeparators(path), QLatin1String(blocker.reason), kKept);
        Start("a.txt");
        AddLines(2);

        blocker.block(dir.path());
        dialogs.saveNames << path;
        log->SaveAs();
        EXPECT_EQ(Reports(), QList<QString>{message}) << Reports().value(0).toStdString();
        AddLines(3);
        EXPECT_EQ(Reports().size(), 1);
        EXPECT_EQ(log->Lines().size(), 10);

        blocker.unblock(dir.path());
        AddLines(1);
        EXPECT_EQ(Read(path), Whole(log->Lines()));
        EXPECT_EQ(Reports().size(), 1);

        // A new run of failures after a success is reported again, the lines still kept.
        blocker.block(dir.path());
        AddLines(2);
        EXPECT_EQ(Reports(), (QList<QString>{message, message}));
        EXPECT_EQ(log->Lines().size(), 13);

        blocker.unblock(dir.path());
        AddLines(1);
        EXPECT_EQ(Read(path), Whole(log->Lines()));
    }
}

TEST_F(MeasurementLogTest, EveryFailedCommandIsReportedButNotTheLinesAddedWhileItShows) {
    Start("a.txt");
    const QString path = Path("d/log.txt");
    kBlockers[0].block(dir.path());

    // Lines the timer adds while the first report is open add no report of their own.
    dialogs.whileExceptionShown = [this] {
        dialogs.whileExceptionShown = nullptr;
        AddLines(2);
    };
    dialogs.saveNames << path;
    log->SaveAs();
    EXPECT_EQ(Reports().size(), 1);
    EXPECT_EQ(log->Lines().size(), 7);

    log->Save();
    log->Save();
    EXPECT_EQ(Reports().size(), 3);
}

// A log whose file cannot be made at its start is started all the same: it is tried again with
// every line, as one that failed later, and once it can be written it holds the whole log.
TEST_F(MeasurementLogTest, ALogThatCannotBeMadeAtItsStartIsTriedAgainWithEveryLine) {
    AddLines(2);
    kBlockers[0].block(dir.path());
    const QString path = Path("d/log.txt");
    dialogs.saveNames << path;
    log->New();
    EXPECT_TRUE(log->Started());
    EXPECT_EQ(log->FileName(), path);
    ASSERT_EQ(log->Lines().size(), 5);
    EXPECT_EQ(log->Lines().first(), path);
    EXPECT_EQ(Reports(),
              QList<QString>{QStringLiteral("Soubor %1 nelze zapsat: Not a directory\n%2").arg(path, kKept)});

    // The failure goes on: the lines are kept, not reported again, and "Uložit" tries the file.
    AddLines(2);
    EXPECT_EQ(Reports().size(), 1);
    log->Save();
    EXPECT_EQ(Reports().size(), 2);
    EXPECT_EQ(dialogs.saveDialogOpenedWith.size(), 1) << "no new log asked for";

    kBlockers[0].unblock(dir.path());
    AddLines(1);
    EXPECT_EQ(log->Lines().size(), 8);
    EXPECT_EQ(Read(path), Whole(log->Lines()));
    EXPECT_EQ(Reports().size(), 2);

    // A failed new log on a started one keeps it started and writing to the new name.
    Start("a.txt");
    kBlockers[0].block(dir.path());
    dialogs.saveNames << path;
    log->New();
    EXPECT_TRUE(log->Started());
    EXPECT_EQ(log->FileName(), path);
    kBlockers[0].unblock(dir.path());
    AddLines(1);
    EXPECT_EQ(log->Lines().size(), 6);
    EXPECT_EQ(Read(path), Whole(log->Lines()));
}

TEST_F(MeasurementLogTest, ADataLineFailureIsReportedOnlyOnceItsCallerHasReturned) {
    Start("a.txt");
    kBlockers[0].block(dir.path());
    dialogs.saveNames << Path("d/log.txt");
    log->SaveAs();  // a command: reported at once
    ASSERT_EQ(dialogs.exceptions.size(), 1);
    kBlockers[0].unblock(dir.path());
    AddLines(1);
    kBlockers[0].block(dir.path());

    // The polling timer's handler returns before the report opens, so polling never waits on it.
    AddLines(1);
    EXPECT_EQ(dialogs.exceptions.size(), 1);
    EXPECT_EQ(Reports().size(), 2);
    EXPECT_EQ(log->Lines().size(), 7);
}

// A log in a folder others may write: a link planted at its name is never written through, in
// a whole rewrite or in an append (which opens the file without following a link there); the
// failure is reported and the lines are kept.
TEST_F(MeasurementLogTest, APlantedLinkInASharedFolderIsNeverWrittenThrough) {
    PlantedLinks links;
    ASSERT_TRUE(links.IsValid());
    struct Case {
        const char* what;
        bool started;  // the link replaces a log already written there
        bool letGo;    // so many lines that the next save appends to what the file holds
    };
    const Case cases[] = {
        {"a new log onto a link", false, false},
        {"a started log's file replaced by a link", true, false},
        {"the same once lines were let go", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = links.Shared(QStringLiteral("log-%1.txt").arg(&c - cases));
        const QString victim = links.Own(QStringLiteral("victim-%1").arg(&c - cases));
        Overwrite(victim, "the user's own");
        dialogs.exceptions.clear();
        log = std::make_unique<MeasurementLog>(dialogs, [] { return QDate(2024, 3, 5); });
        if (c.started) {
            dialogs.saveNames << path;
            log->New();
            ASSERT_TRUE(log->Started());
            if (c.letGo) {
                while (log->Lines().size() == log->LineCount()) AddLines(1000);
            }
            AddLines(1);
            ASSERT_TRUE(Read(path).endsWith(Whole(log->Lines().mid(log->Lines().size() - 1))));
            ASSERT_TRUE(QFile::remove(path));
        }
        ASSERT_TRUE(PlantedLinks::Plant(path, victim));
        if (c.started) {
            AddLines(2);
        } else {
            dialogs.saveNames << path;
            log->New();
        }
        EXPECT_EQ(Read(victim), "the user's own");
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        ASSERT_EQ(Reports().size(), 1);
        EXPECT_TRUE(Reports().first().startsWith(
            QStringLiteral("Soubor %1 nelze zapsat").arg(QDir::toNativeSeparators(path))))
            << Reports().first().toStdString();
        EXPECT_EQ(log->Lines().last(), c.started ? QStringLiteral("45,3;  -2,5;  40,0;  0,0;  5,3;  10:00:01")
                                                 : QString(61, QLatin1Char('-')));
    }
}

// A full disk: the file keeps its last good contents whatever the failed save was doing, and
// the lines kept in memory reach it once there is room again.
TEST_F(MeasurementLogTest, AFullDiskNeverCostsTheFileItsLastGoodContents) {
    struct Case {
        const char* what;
        qint64 room;   // bytes the file may still grow by; negative: it is already past the limit
        bool touched;  // another program wrote to the file, so the next save rewrites it whole
    };
    const Case cases[] = {
        {"a line torn at the limit", 10, false},
        {"the file already past the limit", -100, false},
        {"a whole rewrite stopped at the limit", 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.exceptions.clear();
        const QString path = Path("a.txt");
        Start("a.txt");
        AddLines(5);
        if (c.touched) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write("pozn\xE1mka\r\n");
        }
        const QByteArray before = Read(path);

        fullDisk.emplace(before.size() + c.room);
        AddLines(3);
        log->Save();
        fullDisk.reset();
        EXPECT_EQ(Read(path), before);
        EXPECT_EQ(log->Lines().size(), 13);
        EXPECT_EQ(Reports().size(), 2) << "the first failed line, then the command";

        AddLines(1);
        EXPECT_EQ(Read(path), Whole(log->Lines()));
    }
}

// Numbers in the file carry the ASCII minus, which code page 1250 holds, whatever sign the
// regional settings show; a character code page 1250 lacks becomes one "?".
TEST_F(MeasurementLogTest, NumbersGoIntoTheFileWithTheAsciiMinusInEveryLocale) {
    struct Case {
        const char* locale;
        double value;
        QByteArray inFile;
    };
    const Case cases[] = {
        {"cs_CZ", -3.5, "-3,5"},
        {"cs_CZ", 3.5, "3,5"},
        {"sl_SI", -3.5, "-3,5"},
        {"hr_HR", -3.5, "-3,5"},
        {"sv_SE", -3.5, "-3,5"},
        {"fi_FI", -3.5, "-3,5"},
        {"fi_FI", 12.26, "12,3"},
        {"sl_SI", -0.04, "0,0"},
        {"en_US", -3.5, "-3.5"},
        {"hr_HR", -123456.7, "-1,2346E+05"},
        {"sv_SE", -123456.7,
         "-1,2346\xD7"
         "10^+05"},
        {"fa_IR", -3.5, "-???"},  // Persian digits and separator have no code page 1250 byte
    };
    Start("a.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.locale << " " << c.value);
        const QLocale locale(QString::fromLatin1(c.locale));
        QLocale::setDefault(locale);
        const QString panel = FormatPanelValue(c.value, locale);
        log->AppendLine({panel, panel, panel, panel, panel}, QStringLiteral("12:00:00"));
        const QByteArray field = c.inFile + ";  ";
        EXPECT_TRUE(Read(Path("a.txt")).endsWith(field + field + field + field + field + "12:00:00\r\n"))
            << Read(Path("a.txt")).right(80).toHex(' ').constData();
        EXPECT_EQ(Read(Path("a.txt")), Whole(log->Lines()));
    }
}

}  // namespace
