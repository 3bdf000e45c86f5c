#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "PlantedLinks.h"
#include "TestFiles.h"
#include "WrittenFile.h"

namespace {

bool WriteWhole(const QString& path, const QByteArray& bytes, QString& error) {
    WrittenFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    error = file.errorString();
    return written;
}

class WrittenFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(links.IsValid());
        Put(links.Own("victim"), "the user's own");
    }

    // Nothing beside the name but what the test made: no file left behind by a refused write.
    QStringList SharedNames() const {
        return QDir(links.Shared()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    }

    PlantedLinks links;
};

// A link in a folder others may write, or one that leads nowhere, is never written through; the
// file it leads to stays as it was, or is never made.
TEST_F(WrittenFileTest, APlantedLinkIsRefusedAndWhatItLeadsToStaysAsItWas) {
    struct Case {
        const char* what;
        QString link;    // where the link is planted
        QString target;  // where it leads
        const char* reason;
    };
    const Case cases[] = {
        {"a shared folder, to a file of the user's", links.Shared("a.csv"), links.Own("victim"),
         "symbolic link in a folder others may write"},
        {"a shared folder, leading nowhere", links.Shared("b.csv"), links.Own("nothing-yet"),
         "symbolic link in a folder others may write"},
        {"the user's own folder, leading nowhere", links.Own("c.csv"), links.Own("nothing-either"),
         "which does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(PlantedLinks::Plant(c.link, c.target));
        QString error;
        EXPECT_FALSE(WriteWhole(c.link, "ours", error));
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        EXPECT_TRUE(QFileInfo(c.link).isSymLink());
        EXPECT_EQ(Contents(links.Own("victim")), "the user's own");
        EXPECT_FALSE(QFileInfo::exists(links.Own("nothing-yet")));
        EXPECT_FALSE(QFileInfo::exists(links.Own("nothing-either")));
    }
    EXPECT_EQ(SharedNames(), (QStringList{"a.csv", "b.csv"}));
}

// A plain name in a shared folder is written as ever; the user's own link in the user's own
// folder, to a file that exists, is followed as it always was.
TEST_F(WrittenFileTest, PlainNamesAndTheUsersOwnLinksAreWritten) {
    QString error;
    EXPECT_TRUE(WriteWhole(links.Shared("plain.csv"), "ours", error)) << error.toStdString();
    EXPECT_EQ(Contents(links.Shared("plain.csv")), "ours");

    ASSERT_TRUE(PlantedLinks::Plant(links.Own("mine.csv"), links.Own("victim")));
    EXPECT_TRUE(WriteWhole(links.Own("mine.csv"), "ours", error)) << error.toStdString();
    EXPECT_EQ(Contents(links.Own("victim")), "ours");
}

// Changing a file in place (as the measurement log appends) never goes through a link in a
// shared folder.
TEST_F(WrittenFileTest, AFileChangedInPlaceIsNeverOpenedThroughALinkInASharedFolder) {
    Put(links.Shared("log.txt"), "log\r\n");
    QFile plain(links.Shared("log.txt"));
    QString reason;
    ASSERT_TRUE(WrittenFile::OpenInPlace(plain, QIODevice::ReadWrite, reason)) << reason.toStdString();
    EXPECT_EQ(plain.readAll(), "log\r\n");
    plain.close();

    ASSERT_TRUE(QFile::remove(links.Shared("log.txt")));
    ASSERT_TRUE(PlantedLinks::Plant(links.Shared("log.txt"), links.Own("victim")));
    QFile linked(links.Shared("log.txt"));
    EXPECT_FALSE(WrittenFile::OpenInPlace(linked, QIODevice::ReadWrite, reason));
    EXPECT_TRUE(reason.contains(QLatin1String("symbolic link"))) << reason.toStdString();
    EXPECT_FALSE(linked.isOpen());
    EXPECT_EQ(Contents(links.Own("victim")), "the user's own");
}

}  // namespace
