// The main window's toolbar and the File menu's recent connections, through their actions.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>

#include "Cp1250.h"
#include "CzechLocale.h"
#include "FakeDialogs.h"
#include "LineBus.h"
#include "MainWindow.h"
#include "ScriptedLine.h"
#include "SettingsStore.h"
#include "TestFrames.h"

namespace {

class ToolBarTest : public ::testing::Test {
protected:
    ToolBarTest() : settings(dir.filePath("Velkast.ini")) {
        line.respond = [this](const QByteArray&) { return Table16Answer(45.26f, -3.0f, 40.04f, -5.0f); };
        main.SetClock([this] { return QTime(12, 0, 0).addSecs(clockSeconds); });
        main.LoadSettings();
        windows.configuration = &configuration;
        windows.storeToEeprom = [this] { ++eepromStores; };
        windows.openLog = [this] { ++logsOpened; };
        main.SetWindows(windows);
    }

    QAction* Action(const char* name) {
        auto* action = main.findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    QString Panel(const char* name) { return main.findChild<QLabel*>(QLatin1String(name))->text(); }
    QCheckBox* AutoRead() { return main.findChild<QCheckBox*>(QStringLiteral("check_spust")); }
    // A poll at the next second, and the read it asked for ended.
    void Tick() {
        ++clockSeconds;
        main.PollTick();
        ASSERT_TRUE(Settle(bus));
    }
    QByteArray LogFile() {
        QFile file(logPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    CzechLocale czech;
    QTemporaryDir dir;
    QString logPath = dir.filePath("mereni.txt");
    SettingsStore settings;
    ScriptedLine line;
    LineBus lineBus{line};
    BusThread& bus = lineBus.bus;
    FakeDialogs dialogs;
    MainWindow main{settings, bus, dialogs};
    QDialog configuration;
    MainWindow::Windows windows;
    int eepromStores = 0;
    int logsOpened = 0;
    int clockSeconds = 0;
};

// Every action is on the toolbar with its text, its tooltip and an icon (the theme's, else ours).
TEST_F(ToolBarTest, theToolbarHoldsTheDailyCommands) {
    auto* bar = main.findChild<QToolBar*>(QStringLiteral("tb_nastroje"));
    ASSERT_NE(bar, nullptr);
    QStringList names;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator()) continue;
        names << action->objectName();
        SCOPED_TRACE(action->objectName().toStdString());
        EXPECT_FALSE(action->text().isEmpty());
        EXPECT_FALSE(action->toolTip().isEmpty());
        EXPECT_FALSE(action->icon().pixmap(16, 16).isNull());
    }
    EXPECT_EQ(names, (QStringList{"tl_cist", "tl_zapis", "tl_eeprom", "tl_spust", "tl_zaznam"}));
}

// "Číst" reads the live values once, without starting automatic reading; "Zápis…" opens the
// configuration window, "Do EEPROM" runs its store.
TEST_F(ToolBarTest, readWriteAndStoreUseTheirWindowsHandlers) {
    Action("tl_cist")->trigger();
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(line.writes.size(), 1);
    EXPECT_EQ(Panel("pa_voda"), QStringLiteral("45,3"));
    EXPECT_FALSE(main.PollingActive());

    bool shownWhilePolling = true;
    dialogs.onModal = [&](QDialog& dialog) {
        EXPECT_EQ(&dialog, &configuration);
        shownWhilePolling = main.PollingActive();
    };
    Action("tl_zapis")->trigger();
    EXPECT_EQ(dialogs.modalShown, 1);
    EXPECT_FALSE(shownWhilePolling);

    Action("tl_eeprom")->trigger();
    EXPECT_EQ(eepromStores, 1);
    main.findChild<QAction*>(QStringLiteral("mn_otevrit_zaznam"))->trigger();
    EXPECT_EQ(logsOpened, 1);
}

// The toolbar's automatic reading and the check box are one switch, whichever is used.
TEST_F(ToolBarTest, automaticReadingIsOneSwitchInTwoPlaces) {
    dialogs.saveNames = {logPath};
    QAction* button = Action("tl_spust");
    button->trigger();
    EXPECT_TRUE(AutoRead()->isChecked());
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(main.PollingActive());
    EXPECT_EQ(dialogs.saveDialogOpenedWith.size(), 1) << "as ticking the box: a new log is asked for";
    AutoRead()->click();
    EXPECT_FALSE(button->isChecked());
    EXPECT_FALSE(main.PollingActive());
    button->trigger();
    EXPECT_TRUE(AutoRead()->isChecked());
    EXPECT_TRUE(main.PollingActive());
}

// Switched off, the log gets no lines (the file says where it stopped); on again, it goes on in
// the same file. On with no log started, it asks for one, and a cancelled dialog leaves it off.
TEST_F(ToolBarTest, theLogSwitchStopsAndResumesTheLines) {
    QAction* log = Action("tl_zaznam");
    log->trigger();  // cancelled
    EXPECT_FALSE(main.Log().Started());
    EXPECT_FALSE(log->isChecked());

    dialogs.saveNames = {logPath};
    log->trigger();
    ASSERT_TRUE(main.Log().Started());
    EXPECT_TRUE(log->isChecked());
    Tick();
    const qint64 lines = main.Log().LineCount();
    ASSERT_EQ(lines, 6) << "the header and a line";

    log->trigger();
    EXPECT_FALSE(log->isChecked());
    EXPECT_TRUE(main.LogPaused());
    Tick();
    Tick();
    EXPECT_EQ(main.Log().LineCount(), lines + 1) << "only the note";
    EXPECT_TRUE(LogFile().endsWith(ToCp1250(QStringLiteral("# záznam vypnut\r\n"))));

    log->trigger();
    EXPECT_TRUE(log->isChecked());
    Tick();
    EXPECT_EQ(main.Log().LineCount(), lines + 2);
    EXPECT_EQ(dialogs.saveDialogOpenedWith.size(), 2) << "the same file goes on, no new one is asked";
    EXPECT_TRUE(LogFile().endsWith("12:00:04\r\n")) << LogFile().toStdString();
}

// The File menu lists the recent connections the port window keeps; one chosen is asked for by
// its place.
TEST_F(ToolBarTest, theFileMenuListsTheRecentConnections) {
    auto* menu = main.findChild<QMenu*>(QStringLiteral("mn_nedavna"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_FALSE(menu->actions()[0]->isEnabled()) << "none yet";

    QSignalSpy chosen(&main, &MainWindow::recentConnectionChosen);
    main.SetRecentConnections(
        {"COM2 · 19200 Bd · adresa 5 · Kotelna Na Příkopě", "COM1 · 9600 Bd · adresa 0"});
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("COM2 · 19200 Bd · adresa 5 · Kotelna Na Příkopě"));
    menu->actions()[1]->trigger();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
}

}  // namespace
