#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStringConverter>
#include <QSysInfo>
#include <QTemporaryDir>

#include "PlantedLinks.h"
#include "SettingsStore.h"
#include "TestFiles.h"

namespace {

// Every text a value may hold comes back as it was, to the store and to Qt's own reading.
TEST(SettingsStoreTest, EveryTextComesBackAsItWasWritten) {
    const QStringList texts{
        "",
        "0",
        "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0",
        "a, b",
        "a;b=c",
        " leading and trailing ",
        "\"quoted\" and back\\slash",
        "@Variant(not one)",
        "line\nbreak\ttab\r",
        QStringLiteral("\x01"
                       "0a bell\x07"
                       "f"),
        QStringLiteral("Čeština – žluťoučký kůň"),
        "C:\\Users\\jan\\log.txt",
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("Velkast.ini");
    {
        SettingsStore store(path);
        for (qsizetype i = 0; i < texts.size(); ++i)
            store.WriteText("PORT", QStringLiteral("T%1").arg(i), texts[i]);
        store.WriteText("ODD KEYS", "a/b c%", "odd");
        ASSERT_TRUE(store.Sync()) << store.SyncError().toStdString();
    }
    const SettingsStore reread(path);
    QSettings qt(path, QSettings::IniFormat);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        EXPECT_EQ(reread.ReadText("PORT", QStringLiteral("T%1").arg(i)), texts[i]);
        EXPECT_EQ(qt.value(QStringLiteral("PORT/T%1").arg(i)).toString(), texts[i]);
    }
    EXPECT_EQ(reread.ReadText("ODD KEYS", "a/b c%"), "odd");
    EXPECT_EQ(qt.value("ODD KEYS/a/b c%").toString(), "odd");
}

// A sync writes what this store set into the file as it stands then: what another program wrote
// to other keys meanwhile stays, a removed key goes.
TEST(SettingsStoreTest, ASyncKeepsWhatAnotherProgramWroteMeanwhile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Velkast.ini");
    Put(path, "[PORT]\nCOM=2\nCESTA=/dev/ttyUSB0\n\n[ADRESA]\nDA=3\n");
    SettingsStore store(path);
    EXPECT_EQ(store.ReadInteger("PORT", "COM", 1), 2);
    EXPECT_EQ(store.ReadSection("PORT"), (QMap<QString, QString>{{"COM", "2"}, {"CESTA", "/dev/ttyUSB0"}}));
    {
        QSettings other(path, QSettings::IniFormat);
        other.setValue("GRAF/POCET", "500");
    }
    store.WriteInteger("ADRESA", "DA", 7);
    store.Remove("PORT", "CESTA");
    ASSERT_TRUE(store.Sync()) << store.SyncError().toStdString();
    const SettingsStore reread(path);
    EXPECT_EQ(reread.ReadInteger("GRAF", "POCET", -1), 500);
    EXPECT_EQ(reread.ReadInteger("ADRESA", "DA", -1), 7);
    EXPECT_EQ(reread.ReadInteger("PORT", "COM", -1), 2);
    EXPECT_EQ(reread.ReadText("PORT", "CESTA"), "");
}

// Settings in a folder others may write (XDG_CONFIG_HOME pointed at one): a link planted in the
// file's place is neither read nor written through; the store's own file takes its place, and
// what the link led to stays as it was, or is never made.
TEST(SettingsStoreTest, APlantedLinkInASharedFolderGivesWayToAFileOfItsOwn) {
    PlantedLinks links;
    ASSERT_TRUE(links.IsValid());
    Put(links.Own("victim.ini"), "[PORT]\nCOM=4\n");
    struct Case {
        const char* what;
        QString target;
    };
    const Case cases[] = {{"to a file of the user's", links.Own("victim.ini")},
                          {"leading nowhere", links.Own("made-by-the-link.ini")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = links.Shared("Velkast.ini");
        QFile::remove(path);
        ASSERT_TRUE(PlantedLinks::Plant(path, c.target));
        {
            SettingsStore store(path);
            EXPECT_EQ(store.ReadInteger("PORT", "COM", 1), 1) << "nothing read through the link";
            store.WriteInteger("PORT", "COM", 3);
            ASSERT_TRUE(store.Sync()) << store.SyncError().toStdString();
        }
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        EXPECT_EQ(SettingsStore(path).ReadInteger("PORT", "COM", -1), 3);
        EXPECT_EQ(Contents(links.Own("victim.ini")), "[PORT]\nCOM=4\n");
        EXPECT_FALSE(QFileInfo::exists(links.Own("made-by-the-link.ini")));
    }

    // A link planted while the program runs is not written through either.
    const QString path = links.Shared("Velkast.ini");
    SettingsStore store(path);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(PlantedLinks::Plant(path, links.Own("victim.ini")));
    store.WriteInteger("ADRESA", "DA", 9);
    ASSERT_TRUE(store.Sync()) << store.SyncError().toStdString();
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(Contents(links.Own("victim.ini")), "[PORT]\nCOM=4\n");
}

// In the user's own folder a link that leads nowhere is not followed to make its target either.
TEST(SettingsStoreTest, ALinkLeadingNowhereNeverMakesItsTarget) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Velkast.ini");
    ASSERT_TRUE(PlantedLinks::Plant(path, dir.filePath("elsewhere.ini")));
    SettingsStore store(path);
    store.WriteInteger("PORT", "COM", 3);
    EXPECT_FALSE(store.Sync());
    EXPECT_TRUE(store.SyncError().contains("does not exist")) << store.SyncError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("elsewhere.ini")));
}

// A process that has ended: its id names nobody now.
qint64 EndedProcess() {
    QProcess process;
    process.start("true", {});
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

// A process killed while it wrote the settings left its lock and the file it was writing: both are
// removed, and said; a file of the user's beside the settings, older than the lock, stays.
TEST(SettingsStoreTest, TheLockAndFileOfAWriteCutShortAreRemovedWithANote) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Velkast.ini");
    Put(path, "[PORT]\nCOM=2\n");
    Put(path + ".backup", "[PORT]\nCOM=5\n");
    QFile backup(path + ".backup");
    ASSERT_TRUE(backup.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        backup.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    backup.close();
    const qint64 pid = EndedProcess();
    Put(path + ".lock",
        QByteArray::number(pid) + "\nkalvetra\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    Put(path + ".QxWvTz", "[PORT]\nCO");

    SettingsStore store(path);
    const QString lock = QDir::toNativeSeparators(path + ".lock");
    EXPECT_EQ(store.TakeNotes(),
              (QStringList{QStringLiteral("removed %1, left by process %2 (kalvetra), which no longer runs")
                               .arg(lock)
                               .arg(pid),
                           QStringLiteral("removed %1, left by a write of the settings that was cut short")
                               .arg(QDir::toNativeSeparators(path + ".QxWvTz"))}));
    EXPECT_TRUE(store.TakeNotes().isEmpty()) << "each note once";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"Velkast.ini", "Velkast.ini.backup"}));
    EXPECT_EQ(store.ReadInteger("PORT", "COM", -1), 2);
    store.WriteInteger("PORT", "COM", 3);
    EXPECT_TRUE(store.Sync()) << store.SyncError().toStdString();
}

// A lock a running process holds is waited for a moment, then named: its id and its program.
TEST(SettingsStoreTest, ALockARunningProcessHoldsIsNamed) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Velkast.ini");
    QProcess holder;
    holder.start("sleep", {"30"});
    ASSERT_TRUE(holder.waitForStarted());
    Put(path + ".lock",
        QByteArray::number(holder.processId()) + "\nsleep\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    SettingsStore store(path);
    EXPECT_TRUE(store.TakeNotes().isEmpty());
    store.WriteInteger("PORT", "COM", 3);
    EXPECT_FALSE(store.Sync());
    EXPECT_EQ(store.SyncError(), QStringLiteral("%1 is held by process %2 (sleep)")
                                     .arg(QDir::toNativeSeparators(path + ".lock"))
                                     .arg(holder.processId()))
        << store.SyncError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(path + ".lock"));
    holder.kill();
    holder.waitForFinished();
}

// Velkast.ini as an editor on Windows may save it: UTF-16 with its byte order mark, CR LF, a
// comment. It is read, and written again in UTF-8 with every line it held, said once.
TEST(SettingsStoreTest, AUtf16FileIsReadAndWrittenAgainInUtf8) {
    const QString text = QStringLiteral(
        "; nastavení dílny – Kalvetra\r\n[ZARIZENI]\r\nCOM1=/dev/ttyUSB0\r\n"
        "\r\n[ADRESA]\r\nDA=5\r\n");
    struct Case {
        const char* what;
        QByteArray bytes;
        bool noted;
    };
    const Case cases[] = {
        {"UTF-16 LE",
         QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2),
         true},
        {"UTF-16 BE", QStringEncoder(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom)(text),
         true},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text.toUtf8(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("Velkast.ini");
        Put(path, c.bytes);
        SettingsStore store(path);
        EXPECT_EQ(store.ReadInteger("ADRESA", "DA", -1), 5);
        EXPECT_EQ(store.ReadSection("ZARIZENI"), (QMap<QString, QString>{{"COM1", "/dev/ttyUSB0"}}));
        EXPECT_EQ(
            store.TakeNotes(),
            c.noted ? QStringList{QStringLiteral("%1 was in UTF-16: it is read, and now in UTF-8").arg(path)}
                    : QStringList{});
        if (c.noted) {
            EXPECT_EQ(Contents(path), text.toUtf8());
        }
        EXPECT_TRUE(SettingsStore(path).TakeNotes().isEmpty()) << "said once";
        store.WriteInteger("ADRESA", "DA", 6);
        ASSERT_TRUE(store.Sync()) << store.SyncError().toStdString();
        const SettingsStore reread(path);
        EXPECT_EQ(reread.ReadInteger("ADRESA", "DA", -1), 6);
        EXPECT_EQ(reread.ReadText("ZARIZENI", "COM1"), "/dev/ttyUSB0");
    }
}

// A file that is no text Qt reads (UTF-16 without its mark, or cut inside a character) is said,
// gives the defaults, and is never written over.
TEST(SettingsStoreTest, AFileThatIsNoTextIsSaidAndNeverWrittenOver) {
    const QString text = QStringLiteral("[ADRESA]\r\nDA=5\r\n");
    const QByteArray le(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"UTF-16 without its mark", le},
        {"UTF-16 cut inside a character", "\xFF\xFE" + le.left(le.size() - 1)},
        {"UTF-16 with half a surrogate pair", "\xFF\xFE" + le + QByteArray("\x3D\xD8", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("Velkast.ini");
        Put(path, c.bytes);
        SettingsStore store(path);
        EXPECT_EQ(store.ReadInteger("ADRESA", "DA", -1), -1);
        EXPECT_EQ(store.TakeNotes(),
                  QStringList{QStringLiteral(
                                  "%1 is no text Qt reads (UTF-16 without its byte order mark, or cut): it "
                                  "is not read, and not written over; the settings are the defaults")
                                  .arg(path)});
        store.WriteInteger("ADRESA", "DA", 6);
        EXPECT_FALSE(store.Sync());
        EXPECT_EQ(store.SyncError(),
                  QStringLiteral("%1 is no text Qt reads (UTF-16 without its byte order mark, or "
                                 "cut): it is not written over")
                      .arg(path));
        EXPECT_EQ(Contents(path), c.bytes);
    }
}

}  // namespace
