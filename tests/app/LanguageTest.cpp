// The windows' language: what installing it changes, the menu that stores it.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>

#include "BackupFile.h"
#include "FakeDialogs.h"
#include "LanguageMenu.h"
#include "ProgramLanguage.h"
#include "SettingsStore.h"

namespace {

using Language = ProgramLanguage::Language;

// The system's locale is passed in, so the result does not depend on the machine. en_GB speaks
// English and is kept with its own formats, while de_DE does not and gives way to en_US. Slovak is
// the near case: sk_SK still yields cs_CZ.
TEST(ProgramLanguage, formatsWithTheSystemsLocaleOnlyWhenItSpeaksTheLanguage) {
    EXPECT_EQ(ProgramLanguage::LocaleFor(Language::English, QLocale("en_GB")).name(), "en_GB");
    EXPECT_EQ(ProgramLanguage::LocaleFor(Language::English, QLocale("de_DE")).name(), "en_US");
    EXPECT_EQ(ProgramLanguage::LocaleFor(Language::Czech, QLocale("cs_CZ")).name(), "cs_CZ");
    EXPECT_EQ(ProgramLanguage::LocaleFor(Language::Czech, QLocale("sk_SK")).name(), "cs_CZ");
    EXPECT_EQ(ProgramLanguage::LocaleFor(Language::Czech, QLocale("de_DE")).name(), "cs_CZ");
}

// A file the parser refuses, for its reason.
QString ParserReason() {
    BackupFile file;
    QString error;
    EXPECT_FALSE(file.Parse("[table 0]\nWaterAt21=50\n", error));
    return error;
}

TEST(ProgramLanguage, englishTranslatesTheWindowsAndQtsDialogsAndFormatsInEnglish) {
    // Looked up before a ProgramLanguage exists, so the end of the test can tell that the
    // translation is gone again.
    const QString czechMenu = QCoreApplication::translate("MainWindow", "&Soubor");
    {
        // The object's lifetime is the installation: the inner block ends it, and the lookup after
        // the block sees the state before. The German locale makes sure that English formats
        // cannot come from the system's.
        const ProgramLanguage english(Language::English, QLocale("de_DE"));
        EXPECT_EQ(english.Current(), Language::English);
        EXPECT_NE(QCoreApplication::translate("MainWindow", "&Soubor"), czechMenu);
        EXPECT_EQ(QLocale().name(), "en_US") << "a time in a sentence reads as in English";
        EXPECT_EQ(QLocale().toString(1.5, 'f', 1), "1.5");
        EXPECT_TRUE(ParserReason().startsWith("line 2: no such field in table 0"))
            << ParserReason().toStdString();
    }
    EXPECT_EQ(QCoreApplication::translate("MainWindow", "&Soubor"), czechMenu) << "taken out again";
}

TEST(ProgramLanguage, czechKeepsTheSourceTextsAndTranslatesQtsOwnAndTheParsersReasons) {
    const QString qtCancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    {
        const ProgramLanguage czech(Language::Czech, QLocale("de_DE"));
        // The source texts are Czech themselves, so a lookup that finds no translation gives the
        // right text: the key comes back unchanged.
        EXPECT_EQ(QCoreApplication::translate("MainWindow", "&Soubor"), "&Soubor");
        // An ASSERT, because without Qt's own translations the comparison of "Cancel" below would
        // fail for a missing package and not for the code.
        ASSERT_TRUE(czech.QtTranslated()) << "Qt's translations (qt6-translations-l10n) are missing";
        EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), qtCancel);
        EXPECT_EQ(QLocale().name(), "cs_CZ");
        EXPECT_EQ(QLocale().toString(1.5, 'f', 1), "1,5");
        EXPECT_TRUE(ParserReason().startsWith(QString::fromUtf8("řádek 2: v tabulce 0 taková položka není")))
            << ParserReason().toStdString();
    }
    EXPECT_TRUE(ParserReason().startsWith("line 2: no such field")) << "the command line's English again";
}

class LanguageMenuTest : public ::testing::Test {
protected:
    LanguageMenuTest() {
        // Two menus, so the language menu has a place between them: it must become entry 1 of
        // three, with help moved to entry 2.
        window.menuBar()->addMenu(QStringLiteral("&Soubor"));
        window.menuBar()->addMenu(QStringLiteral("&Nápověda"));
    }
    QAction* Item(const char* name) { return window.findChild<QAction*>(QLatin1String(name)); }

    QTemporaryDir dir;
    SettingsStore settings{dir.filePath("Velkast.ini")};
    FakeDialogs dialogs;
    // Declared last and so destroyed first: the language menu's actions in it use the settings and
    // the dialogs when they are triggered.
    QMainWindow window;
};

TEST_F(LanguageMenuTest, standsBeforeHelpAndStoresTheChoiceForTheNextStart) {
    QMenu* menu = AddLanguageMenu(window, settings, dialogs, Language::Czech);
    const QList<QAction*> menus = window.menuBar()->actions();
    // Fatal, since the next check indexes the list.
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[1]->menu(), menu);
    EXPECT_EQ(menu->title(), "&Jazyk / Language");
    ASSERT_NE(Item("mn_cestina"), nullptr);
    ASSERT_NE(Item("mn_english"), nullptr);
    EXPECT_TRUE(Item("mn_cestina")->isChecked());
    EXPECT_FALSE(Item("mn_english")->isChecked());

    Item("mn_english")->trigger();
    EXPECT_TRUE(Item("mn_english")->isChecked());
    EXPECT_EQ(StoredLanguage(SettingsStore(dir.filePath("Velkast.ini"))), "en") << "written to the file";
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].caption, "Jazyk / Language");
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Information);
    EXPECT_TRUE(dialogs.messages[0].text.contains("next")) << "said in both languages";

    Item("mn_cestina")->trigger();  // back to the language spoken now: nothing to tell
    EXPECT_EQ(StoredLanguage(settings), "cs");
    EXPECT_EQ(dialogs.messages.size(), 1);
}

TEST(ProgramOption, anUnknownLanguageIsAUsageError) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    // The option is read by the real program in a process of its own; the offscreen platform lets
    // it run where there is no display.
    program.start(QStringLiteral(KALVETRA_PROGRAM), {"--lang", "de"});
    // An exit code means nothing while the process still runs, so the test stops here if 20
    // seconds were not enough.
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_TRUE(program.readAllStandardError().contains("--lang")) << "names what was wrong";
}

}  // namespace
