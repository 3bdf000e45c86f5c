/*
 * Creates the program's windows over a bus thread, as start-up does, and checks how the settings
 * file, the port and the user's actions work on them. A test writes stored values before the
 * windows load them, lets the bus thread finish its jobs, then looks at the widgets, the channel
 * and the settings read back. FakeDialogs takes the place of the user: onModal acts inside a modal
 * dialog, and the exceptions and messages shown are collected in lists. The port is a
 * pseudo-terminal, bare in some tests and with simulated stations answering in others.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "AppWindows.h"
#include "BusWait.h"
#include "ExceptionDisplay.h"
#include "FakeDialogs.h"
#include "FileSizeLimit.h"
#include "KalvetraApplication.h"
#include "LineBus.h"
#include "PtyPeer.h"
#include "SettingsStore.h"
#include "SimulatedLine.h"
#include "Texts.h"

namespace {

// The program's windows over one bus thread, whose COM1 is a pseudo-terminal and COM4 a device
// that does not exist.
class StartupTest : public ::testing::Test {
protected:
    StartupTest() {
        // The names are mapped before the thread starts, so the first opening already finds them.
        bus.Channel().Devices().SetOverrides({{"COM1", com1.path()}, {"COM4", "/nonexistent/ttyS3"}});
        bus.Start();
    }

    // Nothing here creates the folder "cfg", so a first run has to make it along with the file.
    QString IniPath() const { return dir.filePath("cfg/Velkast.ini"); }

    // Creates the windows as start-up does; what they asked of the bus thread is on its way.
    void Create() {
        // The store comes first because the windows are built on a reference to it.
        settings = std::make_unique<SettingsStore>(IniPath());
        windows = std::make_unique<AppWindows>(*settings, bus, dialogs);
    }

    void Start() {
        Create();
        ASSERT_TRUE(Settle(bus));
    }

    // The channel, once the bus thread has settled.
    SerialChannel& Channel() { return bus.Channel(); }

    // Writes raw texts into the settings file, as a hand edit would.
    void Edit(const QString& key, const QString& text) {
        // The QSettings object lives for this one call and its destructor writes the value out, so
        // a store made afterwards reads it. The part of the key before the slash is the section:
        // GRAF/POCET is POCET in [GRAF]. The value is a text, which lets a test store something
        // that is no integer.
        QSettings ini(IniPath(), QSettings::IniFormat);
        ini.setValue(key, text);
    }

    // Members are destroyed from the last to the first: the windows, then the settings they were
    // given, then the bus thread, and only after it the pseudo-terminal its channel may have open.
    QTemporaryDir dir;
    PtyPeer com1;
    FakeDialogs dialogs;
    BusThread bus;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<AppWindows> windows;  // gone before the bus thread
};

TEST_F(StartupTest, firstRunUsesTheDesignedValuesAndCreatesTheSettingsFile) {
    Start();
    EXPECT_TRUE(QFile::exists(IniPath()));
    MainWindow& main = windows->mainWindow();
    EXPECT_EQ(main.geometry(), QRect(188, 106, 651, 477));
    EXPECT_EQ(main.GraphCapacity(), 400);
    // The colour is a number with red in its low byte: 255 is pure red, as the pen panel's
    // background confirms below, and the 65280 of the next test has only the middle byte set.
    EXPECT_EQ(main.PenColor(), 255);
    EXPECT_EQ(main.GraphInterval(), 1);
    EXPECT_EQ(main.FileInterval(), 1);
    EXPECT_EQ(main.findChild<QLabel*>("pa_barva_pera")->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_TRUE(Channel().IsOpen());
    EXPECT_EQ(Channel().DevicePath(), com1.path());
    EXPECT_TRUE(dialogs.exceptions.isEmpty());
    EXPECT_FALSE(windows->port().isVisible());
    EXPECT_FALSE(windows->ident().isVisible());
    EXPECT_FALSE(windows->about().isVisible());
}

TEST_F(StartupTest, aValueThatHoldsNoIntegerFallsBackAlone) {
    // Each key is judged alone. Left, Width and POCET hold no integer and fall back to 188, 651
    // and 400, while Top, PERO and DOGRAFU beside them give 200, 65280 and 5. Spaces around a
    // number are accepted, but "7x" is not cut down to 7.
    Edit("DESKTOP/Left", "vlevo");
    Edit("DESKTOP/Top", "200");
    Edit("DESKTOP/Width", "7x");
    Edit("GRAF/POCET", "");
    Edit("GRAF/PERO", "65280");
    Edit("GRAF/DOGRAFU", " 5 ");
    Start();
    const MainWindow& main = windows->mainWindow();
    EXPECT_EQ(main.x(), 188);
    EXPECT_EQ(main.y(), 200);
    EXPECT_EQ(main.width(), 651);
    EXPECT_EQ(main.GraphCapacity(), 400);
    EXPECT_EQ(main.PenColor(), 65280);
    EXPECT_EQ(main.GraphInterval(), 5);
}

// The port's opening is a job of the bus thread: its failure is shown once that job has ended,
// start-up does not wait for it, and the program goes on over the same bus thread.
TEST_F(StartupTest, missingPortIsShownOnceItsOpeningEndsAndStartUpGoesOn) {
    Edit("PORT/COM", "4");
    // Create() and not Start(), which would wait for the bus thread and leave no moment to see
    // that the failure is not shown yet.
    Create();
    EXPECT_TRUE(dialogs.exceptions.isEmpty()) << "the opening is still on its way";
    EXPECT_EQ(windows->mainWindow().GraphCapacity(), 400);
    EXPECT_FALSE(windows->about().findChild<QLabel*>("lb_verze")->text().isEmpty())
        << "later windows still created";
    // After this the opening has ended and its failure has reached the dialogs.
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(dialogs.exceptions,
              QStringList{
                  QStringLiteral("Sériový port COM4 nelze otevřít: zařízení /nonexistent/ttyS3 neexistuje")});
    EXPECT_FALSE(Channel().IsOpen());
    // The stored 4 is not selected after the failed opening: the box stands at entry 0, and COM1
    // is entry 1.
    EXPECT_EQ(windows->port().findChild<QComboBox*>("cb_com")->currentIndex(), 0);

    // The user picks COM1 in the port window.
    dialogs.onModal = [](QDialog& dialog) {
        auto* com = dialog.findChild<QComboBox*>("cb_com");
        com->setCurrentIndex(1);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
        // test sends it for the dialog's handler to run.
        emit com->activated(1);
        QTest::mouseClick(dialog.findChild<QPushButton*>("tl_ok"), Qt::LeftButton);
    };
    windows->mainWindow().mn_portClick();
    ASSERT_TRUE(Settle(bus));
    // Still the one exception from start-up: the second opening adds none.
    EXPECT_EQ(dialogs.exceptions.size(), 1);
    EXPECT_TRUE(Channel().IsOpen());
    EXPECT_EQ(Channel().DevicePath(), com1.path());
    // The main window has not been closed yet, so the choice must have been stored by the port
    // window's OK.
    EXPECT_EQ(SettingsStore(IniPath()).ReadInteger("PORT", "COM", -1), 1);
}

TEST_F(StartupTest, closeBoxAndKonecBothStoreTheSettingsButOnlyKonecClosesThePort) {
    Start();
    MainWindow& main = windows->mainWindow();
    main.show();
    // Unlike the designed geometry in position and size, so the values read back can only come
    // from this close.
    main.setGeometry(40, 50, 700, 500);
    main.close();
    ASSERT_TRUE(Settle(bus));
    EXPECT_TRUE(Channel().IsOpen());
    SettingsStore reread(IniPath());
    EXPECT_EQ(reread.ReadInteger("DESKTOP", "Left", -1), main.x());
    EXPECT_EQ(reread.ReadInteger("DESKTOP", "Width", -1), 700);
    EXPECT_EQ(reread.ReadInteger("GRAF", "POCET", -1), 400);
    EXPECT_EQ(reread.ReadInteger("GRAF", "PERO", -1), 255);
    EXPECT_EQ(reread.ReadInteger("GRAF", "DOSOUBORU", -1), 1);

    // The close box only hid the window, so the same one is shown again. Its new width of 720
    // tells this round's stored value from the 700 of the first.
    main.show();
    main.resize(720, 520);
    main.mn_konecClick();
    ASSERT_TRUE(Settle(bus));
    EXPECT_FALSE(Channel().IsOpen());
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(SettingsStore(IniPath()).ReadInteger("DESKTOP", "Width", -1), 720);
}

// A stored geometry is kept when it fits on a screen with its frame; one that does not is moved
// and cut down to the screen it lands on, or put at the designed place of the primary screen when
// it lands on none. What the close stores is what was shown.
TEST_F(StartupTest, storedGeometryIsClampedToTheScreenItLandsOn) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The case "fits" reaches 40 + 700 = 740 across and 50 + 500 = 550 down; the 760 and 560 leave
    // some room for the frame.
    ASSERT_GE(screen.width(), 760);
    ASSERT_GE(screen.height(), 560);
    // Counted from the corner of the available area, which is not 0,0 when a panel takes the top
    // or the left of the screen.
    const QPoint designed = screen.topLeft() + QPoint(188, 106);
    // What becomes of a stored geometry: shown as it is, moved or cut down, or moved to the
    // designed place with its size kept.
    enum Outcome { Kept, Clamped, DesignedPlace };
    struct Case {
        const char* what;
        qint64 left, top, width, height;
        Outcome outcome;
    };
    // The cases sit close to the borders on purpose. QRect's right() is the last column inside: on
    // a screen 1024 wide starting at 0 it is 1023, so right() + 1 is the first column outside, and
    // a window with its left edge there lands on no screen. A top of -5 still leaves most of the
    // window on the screen, so that one is only moved.
    const Case cases[] = {
        {"fits", 40, 50, 700, 500, Kept},
        {"the designed place", 188, 106, 651, 477, Kept},
        {"absurd size", 188, 106, 2147483647, 2147483647, Clamped},
        {"wider than every screen", 0, 40, screen.width() + 1, 400, Clamped},
        {"over the bottom right corner", screen.right() - 100, screen.bottom() - 100, 400, 300, Clamped},
        {"title bar above the screen", 40, -5, 400, 300, Clamped},
        {"off every screen to the right", 30000, 106, 651, 477, DesignedPlace},
        {"above and left of every screen", -2000, -1500, 651, 477, DesignedPlace},
        {"corner just off the screen", screen.right() + 1, 10, 300, 300, DesignedPlace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Edit("DESKTOP/Left", QString::number(c.left));
        Edit("DESKTOP/Top", QString::number(c.top));
        Edit("DESKTOP/Width", QString::number(c.width));
        Edit("DESKTOP/Height", QString::number(c.height));
        // A new store and window for each case, made after the edits, so the values of the case
        // before cannot linger in them.
        SettingsStore store(IniPath());
        MainWindow main(store, bus, dialogs);
        main.LoadSettings();
        const QRect shown = main.geometry();
        // The stored numbers as a rectangle of ints, to compare with what the window made of them.
        const QRect stored(int(std::clamp<qint64>(c.left, INT_MIN, INT_MAX)), int(c.top),
                           int(std::min<qint64>(c.width, INT_MAX)), int(std::min<qint64>(c.height, INT_MAX)));
        switch (c.outcome) {
            case Kept:
                EXPECT_EQ(shown, stored);
                break;
            case Clamped:
                EXPECT_NE(shown, stored);
                // Clamping may shrink a window but not enlarge it: the 400 wide one over the
                // corner stays at 400 or less, and the absurd 2147483647 comes down to the screen.
                EXPECT_LE(shown.width(), std::min(stored.width(), screen.width()));
                EXPECT_LE(shown.height(), std::min(stored.height(), screen.height()));
                // The frame's top left on the screen, and room left for the frame around the inside.
                EXPECT_TRUE(screen.contains(QRect(main.pos(), shown.size())))
                    << main.x() << "," << main.y() << " " << shown.width() << "×" << shown.height();
                EXPECT_LT(shown.width(), screen.width());
                EXPECT_LT(shown.height(), screen.height());
                break;
            case DesignedPlace:
                EXPECT_EQ(shown.topLeft(), designed);
                // Only the place is replaced: the 300 by 300 window keeps its size.
                EXPECT_EQ(shown.size(), stored.size());
                break;
        }
        // The test never shows this window, yet its close must store the geometry. In the clamped
        // cases the file held other numbers until then, so the checks below would notice a close
        // that writes nothing.
        main.close();
        SettingsStore reread(IniPath());
        EXPECT_EQ(reread.ReadInteger("DESKTOP", "Left", -1), shown.x());
        EXPECT_EQ(reread.ReadInteger("DESKTOP", "Top", -1), shown.y());
        EXPECT_EQ(reread.ReadInteger("DESKTOP", "Width", -1), shown.width());
        EXPECT_EQ(reread.ReadInteger("DESKTOP", "Height", -1), shown.height());
    }
}

// A settings file that cannot be written is reported once, at close, with its path.
TEST_F(StartupTest, anUnwritableSettingsFileIsReportedAtCloseWithItsPath) {
    struct Case {
        const char* what;
        // Puts the obstacle in the way before the store and the window exist; it does nothing in
        // the cases that need no preparation.
        std::function<void(const QString& folder)> block;  // folder: where the file lives
        bool reported;
        const char* reason;  // the system's, as the report gives it
        // Kept apart from block, because this obstacle must be in force only during the close and
        // not while the case is being prepared.
        bool fullDisk = false;
    };
    const Case cases[] = {
        {"writable", [](const QString&) {}, false, ""},
        {"a directory in its place",
         [](const QString& folder) { ASSERT_TRUE(QDir().mkpath(folder + "/Velkast.ini")); }, true,
         "Filename refers to a directory"},
        {"its folder is a file",
         [](const QString& folder) {
             // Opening for writing creates an empty file under the folder's name, so the path to
             // the settings leads through something that is no directory.
             QFile file(folder);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         true, "Not a directory"},
        {"a read-only folder",
         [](const QString& folder) {
             ASSERT_TRUE(QDir().mkpath(folder));
             // Read and execute let the folder be listed and entered, but without write no file
             // can be created in it.
             ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
         },
         true, "Permission denied"},
        {"a full disk", [](const QString&) {}, true, "File too large", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (QByteArray(c.what) == "a read-only folder" && geteuid() == 0) continue;  // root writes anyway
        // c is a reference into the array, so &c - cases is its index: the cases use cfg-0 to
        // cfg-4 and do not meet each other's obstacles. A copy in the loop would break this.
        const QString folder = dir.filePath(QStringLiteral("cfg-%1").arg(&c - cases));
        // A fatal check inside the lambda leaves only the lambda; this macro carries the failure
        // on and ends the test.
        ASSERT_NO_FATAL_FAILURE(c.block(folder));
        // Fresh dialogs for each case, so a report from one is not counted in the next.
        FakeDialogs shown;
        SettingsStore store(folder + "/Velkast.ini");
        MainWindow main(store, bus, shown);
        main.LoadSettings();
        main.show();
        // Optional, so that the limit can begin right before the close and be lifted right after
        // it. With a limit of 0 the write fails with "File too large", which stands in for a full
        // disk.
        std::optional<FileSizeLimit> fullDisk;
        if (c.fullDisk) fullDisk.emplace(0);
        main.close();
        fullDisk.reset();
        const QString message =
            QStringLiteral("Nastavení nelze uložit do %1: %2")
                .arg(QDir::toNativeSeparators(folder + "/Velkast.ini"), QLatin1String(c.reason));
        // Comparing the lists whole also proves the number: exactly one report where one is due,
        // none for the writable folder.
        EXPECT_EQ(shown.exceptions, c.reported ? QStringList{message} : QStringList{})
            << shown.exceptions.join(' ').toStdString();
        // Gives the owner's write permission back, so the read-only folder does not stay that way
        // until the temporary directory is removed.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

TEST_F(StartupTest, portAndConfigurationWindowsPausePollingAboutDoesNot) {
    Start();
    MainWindow& main = windows->mainWindow();
    main.show();
    auto* check = main.findChild<QCheckBox*>("check_spust");
    QTest::mouseClick(check, Qt::LeftButton);
    // Fatal, because a pause can only be seen when polling runs. The tick starts it even though no
    // log has been chosen.
    ASSERT_TRUE(main.PollingActive());

    // Starts as true, so the false expected after the port window also proves that the handler
    // ran. The window opened next must then turn it back to true.
    bool pollingWhileOpen = true;
    dialogs.onModal = [&](QDialog&) { pollingWhileOpen = main.PollingActive(); };
    main.mn_portClick();
    EXPECT_FALSE(pollingWhileOpen);
    EXPECT_TRUE(main.PollingActive());

    main.mn_aboutClick();
    EXPECT_TRUE(pollingWhileOpen);
    main.mn_identClick();
    EXPECT_TRUE(pollingWhileOpen);

    QTest::mouseClick(check, Qt::LeftButton);  // unticked: the port window leaves it off
    // The port window resumes only what it paused: polling that was off before stays off
    // afterwards.
    main.mn_portClick();
    EXPECT_FALSE(main.PollingActive());
    // The port window twice, the about box and the identification once each. The dialog for a new
    // log, which the tick opens, is not among them.
    EXPECT_EQ(dialogs.modalShown, 4);
}

// The program's windows over one bus thread to simulated stations on a pseudo-terminal.
class StartupOverSimulator : public ::testing::Test {
protected:
    void Start(std::vector<int> addresses) {
        sim::Options options;
        options.addresses = std::move(addresses);
        std::string problem;
        // The simulated line is set up before the windows, whose creation already gives the bus
        // thread work to do.
        ASSERT_TRUE(simulated.StartFor(bus, options, &problem)) << problem;
        windowsOwned = std::make_unique<AppWindows>(settings, bus, dialogs);
    }

    // The order matters at the end: the windows go first, then the bus thread, and the line with
    // the simulated stations last, so the far end of the port outlives its user.
    SimulatedLine simulated;
    BusThread bus;
    QTemporaryDir dir;
    SettingsStore settings{dir.filePath("Velkast.ini")};
    FakeDialogs dialogs;
    std::unique_ptr<AppWindows> windowsOwned;
};

// The windows share one bus thread, whose jobs run in the order asked: the address chosen in the
// port window is the link's for the identification asked next, and only the station there (the
// simulated regulator on a pseudo-terminal) can answer it.
TEST_F(StartupOverSimulator, theIdentificationAfterThePortWindowReadsTheStationChosenThere) {
    // A fatal failure in Start() leaves only Start(); without this macro the next line would
    // dereference a pointer that is still null.
    ASSERT_NO_FATAL_FAILURE(Start({5}));
    AppWindows& windows = *windowsOwned;

    dialogs.onModal = [](QDialog& dialog) {
        auto* da = dialog.findChild<QComboBox*>("cb_da");
        // Entries are numbered as addresses: entry 5 is station 5, the value stored at the end.
        da->setCurrentIndex(5);
        emit da->activated(5);
        QTest::mouseClick(dialog.findChild<QPushButton*>("tl_ok"), Qt::LeftButton);
    };
    windows.mainWindow().mn_portClick();
    // The identification is a modal dialog too and would get this handler, but it has no address
    // box to find.
    dialogs.onModal = nullptr;
    windows.mainWindow().mn_identClick();  // closed at once; the read goes on
    // True as soon as the click returns, so the wait below cannot be over before the read has
    // begun.
    EXPECT_TRUE(windows.ident().Reading());
    ASSERT_TRUE(WaitForResults(bus, [&] { return !windows.ident().Reading(); }));

    // Built from the data and the length, so it does not rely on a closing zero.
    const auto text = [](const auto& chars) {
        return QString::fromUtf8(chars.data(), qsizetype(chars.size()));
    };
    EXPECT_EQ(windows.ident().findChild<QLabel*>("lb_zarizeni")->text(), text(sim::kTypeText));
    EXPECT_EQ(windows.ident().findChild<QLabel*>("lb_verze")->text(), text(sim::kVersionText));
    EXPECT_TRUE(dialogs.exceptions.isEmpty());
    EXPECT_EQ(settings.ReadInteger("ADRESA", "DA", -1), 5);
}

// The overview lists what the port window's search found; a station chosen in it is the device
// address for the main window's next reading and for the identification, and is stored.
TEST_F(StartupOverSimulator, theStationsOverviewListsTheSearchAndItsChoiceIsTheDeviceAddress) {
    ASSERT_NO_FATAL_FAILURE(Start({3, 9}));
    AppWindows& windows = *windowsOwned;

    dialogs.onModal = [&](QDialog& dialog) {
        dialog.findChild<QCheckBox*>("check_rychle")->setChecked(true);
        QTest::mouseClick(dialog.findChild<QPushButton*>("tl_najit"), Qt::LeftButton);
        // OK must wait for the end of the search, or the overview could be handed an incomplete
        // list. The limit of 60000 leaves time for the addresses where nobody answers.
        ASSERT_TRUE(WaitForResults(
            bus, [&] { return !windows.port().Searching(); }, 60000));
        QTest::mouseClick(dialog.findChild<QPushButton*>("tl_ok"), Qt::LeftButton);
    };
    windows.mainWindow().mn_portClick();
    dialogs.onModal = nullptr;
    // The order counts as well: station 9 comes second, which is why the clicks below aim at row
    // 1.
    EXPECT_EQ(windows.stations().Stations(), QList<int>({3, 9}));

    windows.mainWindow().findChild<QAction*>("mn_stanice")->trigger();
    // The cell's position is needed for the clicks, so the window has to be on the screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&windows.stations()));
    // The overview reads its stations over the bus; a water value for station 9 means that its row
    // has been filled.
    ASSERT_TRUE(WaitForResults(
        bus, [&] { return !windows.stations().CellText(9, StationsWindow::Water).isEmpty(); }));
    auto* table = windows.stations().findChild<QTableWidget*>("str_stanice");
    const QRect row = table->visualRect(table->model()->index(1, StationsWindow::Water));
    // The events go to the viewport, because visualRect counts from there and not from the table's
    // corner with its headers.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, row.center());
    // The address is in force once the double click returns: the test waits for no job before it
    // looks at the link and the settings.
    EXPECT_EQ(bus.State().destAddress, 9);
    EXPECT_EQ(settings.ReadInteger("ADRESA", "DA", -1), 9);
    windows.stations().hide();

    windows.mainWindow().mn_identClick();
    // Only stations 3 and 9 exist on the line, so a type text that arrives comes from one of them.
    ASSERT_TRUE(WaitForResults(bus, [&] { return !windows.ident().Reading(); }));
    EXPECT_EQ(windows.ident().findChild<QLabel*>("lb_zarizeni")->text(),
              QString::fromUtf8(sim::kTypeText.data(), qsizetype(sim::kTypeText.size())));
    EXPECT_TRUE(dialogs.exceptions.isEmpty());
}

TEST_F(StartupTest, menusCarryTheirCaptionsPicturesAndShortcuts) {
    Start();
    const MainWindow& main = windows->mainWindow();
    // Each row holds the action's name, its caption, whether it has a picture, and its shortcut;
    // empty braces stand for no shortcut. The captions include the & sign, so a changed access key
    // fails as well.
    const QList<std::tuple<const char*, const char*, bool, QKeySequence>> items{
        {"mn_novy", "&Nový...", true, QKeySequence::New},
        {"mn_uloz", "&Uložit", true, QKeySequence::Save},
        {"mn_uloz_jako", "Uložit j&ako...", false, QKeySequence::SaveAs},
        {"mn_print", "&Tisk...", true, QKeySequence::Print},
        {"mn_konec", "&Konec", false, QKeySequence(QStringLiteral("Ctrl+Q"))},
        {"mn_port", "Komunikační &port", true, {}},
        {"mn_regul", "Nastavení &regulátoru", true, {}},
        {"mn_graf", "Nastavení &ukládání", true, {}},
        {"mn_about", "&O aplikaci", true, {}},
        {"mn_ident", "&Identifikace", true, {}},
        {"mn_stanice", "Přehled &stanic", false, {}}};
    for (const auto& [name, text, picture, keys] : items) {
        const QAction* action = main.findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_EQ(action->text(), QString::fromUtf8(text));
        EXPECT_EQ(!action->icon().isNull(), picture) << name;
        EXPECT_EQ(action->shortcut(), keys) << name;
    }
}

TEST(ExceptionDisplayTest, fullStopOnlyAfterACharacterThatSortsAfterIt) {
    // The last character decides. "t" and "0" sort after the full stop and get one; the full stop
    // itself and "!" do not. An empty text has no last character and stays empty.
    const QList<std::pair<QString, QString>> cases{
        {"Sériový port COM3 nelze otevřít", "Sériový port COM3 nelze otevřít."},
        {"Nepodařila se reinicializace portu COM0", "Nepodařila se reinicializace portu COM0."},
        {"already.", "already."},
        {"question?", "question?."},  // '?' sorts after '.'
        {"bang!", "bang!"},
        {"", ""}};
    for (const auto& [text, shown] : cases) EXPECT_EQ(ExceptionMessage(text), shown) << text.toStdString();
}

TEST(ExceptionDisplayTest, anExceptionEscapingAnEventHandlerIsShownAndTheProgramGoesOn) {
    // The test needs the program's own application class, since that is where the dialogs for an
    // escaped exception are set.
    auto* app = dynamic_cast<KalvetraApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    FakeDialogs dialogs;
    app->SetDialogs(&dialogs);
    bool after = false;
    // Thrown from a timer, so it leaves a handler called by the event loop and not the body of the
    // test; the loop runs inside QTRY_VERIFY below.
    QTimer::singleShot(0, [] { throw PortError(QStringLiteral("Na COM2 nelze nastavit Timeout")); });
    // Due 5 ms later than the throwing timer, so the flag is set only if the event loop goes on
    // after the exception.
    QTimer::singleShot(5, [&] { after = true; });
    QTRY_VERIFY(after);
    // The dialogs are local to this test, so the application must let go of them before they are
    // destroyed.
    app->SetDialogs(nullptr);
    // The text arrives as it was thrown, without the full stop that ExceptionMessage would add.
    EXPECT_EQ(dialogs.exceptions, QStringList{QStringLiteral("Na COM2 nelze nastavit Timeout")});
}

}  // namespace

namespace {

// Plays the user in the dialog for recording settings. OnDialog arranges what will be typed and
// how the dialog will be closed; the test then opens it through the main window, and shownTexts
// holds what the boxes contained at that moment.
class RecordingSettingsTest : public StartupTest {
protected:
    enum class Closing { Ok, Storno, Escape, CloseBox };

    // What the user does while the dialog is open: types into the three boxes, then closes.
    void OnDialog(const QString& capacity, const QString& graph, const QString& file, Closing way) {
        // The handler runs later, when the dialog opens, so it keeps copies of the arguments. A
        // reference would point to parameters that are gone by then. this is captured for
        // shownTexts.
        dialogs.onModal = [=, this](QDialog& dialog) {
            // Read before the boxes are overwritten, in the order capacity, graph, file.
            shownTexts = {dialog.findChild<QLineEdit*>("ed_pocet_mereni")->text(),
                          dialog.findChild<QLineEdit*>("ed_zapis_graf")->text(),
                          dialog.findChild<QLineEdit*>("ed_zapis_soubor")->text()};
            dialog.findChild<QLineEdit*>("ed_pocet_mereni")->setText(capacity);
            dialog.findChild<QLineEdit*>("ed_zapis_graf")->setText(graph);
            dialog.findChild<QLineEdit*>("ed_zapis_soubor")->setText(file);
            switch (way) {
                case Closing::Ok:
                    QTest::mouseClick(dialog.findChild<QPushButton*>("tl_ok"), Qt::LeftButton);
                    break;
                case Closing::Storno:
                    QTest::mouseClick(dialog.findChild<QPushButton*>("tl_storno"), Qt::LeftButton);
                    break;
                case Closing::Escape:
                    // Sent to an edit box, where the user's cursor would be; a line edit does not
                    // use Escape, so the key passes on to the dialog.
                    QTest::keyClick(dialog.findChild<QLineEdit*>("ed_zapis_graf"), Qt::Key_Escape);
                    break;
                case Closing::CloseBox:
                    dialog.close();
                    break;
            }
        };
    }
    QStringList shownTexts;
};

TEST_F(RecordingSettingsTest, fileIntervalIsShownInWholeMinutesAndStoredInSeconds) {
    // 150 seconds are two and a half minutes and appear as 2. OK then stores 2 × 60 = 120, so
    // confirming the number shown still changes the stored 150.
    Edit("GRAF/DOSOUBORU", "150");
    Edit("GRAF/POCET", "250");
    Start();
    MainWindow& main = windows->mainWindow();
    OnDialog("250", "3", "2", Closing::Ok);
    main.mn_grafClick();
    EXPECT_EQ(shownTexts, (QStringList{"250", "1", "2"}));
    EXPECT_EQ(main.GraphCapacity(), 250);
    EXPECT_EQ(main.GraphInterval(), 3);
    EXPECT_EQ(main.FileInterval(), 120);
    main.close();
    EXPECT_EQ(SettingsStore(IniPath()).ReadInteger("GRAF", "DOSOUBORU", -1), 120);
}

// Storno, Esc and the close box leave the settings as they were, whatever the boxes hold.
TEST_F(RecordingSettingsTest, stornoEscAndTheCloseBoxChangeNothing) {
    Start();
    MainWindow& main = windows->mainWindow();
    const auto ways = {Closing::Storno, Closing::Escape, Closing::CloseBox};
    for (Closing way : ways) {
        SCOPED_TRACE(static_cast<int>(way));
        // One round with a text that is no number and one with a negative number. Leaving without
        // OK must not even complain about them, so the lists of exceptions and messages stay
        // empty.
        OnDialog("120", "x5", "7", way);
        main.findChild<QAction*>("mn_graf")->trigger();
        OnDialog("120", "-5", "2", way);
        main.findChild<QAction*>("mn_graf")->trigger();
        EXPECT_TRUE(dialogs.exceptions.isEmpty());
        EXPECT_TRUE(dialogs.messages.isEmpty());
        EXPECT_EQ(main.GraphCapacity(), 400);
        EXPECT_EQ(main.GraphInterval(), 1);
        // Still one second, which the dialog's whole minutes could not express: a cancelled dialog
        // must not write back its rounded value.
        EXPECT_EQ(main.FileInterval(), 1);
    }
}

TEST_F(RecordingSettingsTest, tickingAutomaticReadingStartsPollingEvenWhenTheNewLogIsCancelled) {
    Start();
    MainWindow& main = windows->mainWindow();
    main.show();
    QTest::mouseClick(main.findChild<QCheckBox*>("check_spust"), Qt::LeftButton);
    EXPECT_EQ(dialogs.saveDialogOpenedWith.size(), 1) << "no log yet: the new-log dialog opens";
    // The save dialog gave no file name, so there is no log, but polling does not depend on one.
    EXPECT_FALSE(main.Log().Started());
    EXPECT_TRUE(main.PollingActive());
}

}  // namespace
