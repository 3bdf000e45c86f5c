/*
 * Builds the program's windows as children of the main window and joins them with signals and
 * callbacks, so that readings, found stations and recent connections pass from one to another.
 * Each window is created before anything connects to it, and the main window gets its pointers to
 * the others once they all exist. Keeping the places of the secondary windows is set up last.
 */
#include "AppWindows.h"

#include "ChangeHistory.h"
#include "ExceptionDisplay.h"

AppWindows::AppWindows(SettingsStore& settings, BusThread& bus, Dialogs& dialogs) {
    mainWindow_ = std::make_unique<MainWindow>(settings, bus, dialogs);
    // Only the loading is guarded: when it throws, mainWindow_ is already set and can still be the
    // parent of the windows below.
    RunGuarded(dialogs, [&] { mainWindow_->LoadSettings(); });
    configuration_ = new RegulatorWindow(bus, settings, dialogs, Catalog::BuiltIn(), mainWindow_.get());
    RunGuarded(dialogs, [&] { configuration_->SetDefaultChoices(); });
    port_ = new PortDialog(bus, settings, dialogs, mainWindow_.get());
    RunGuarded(dialogs, [&] { port_->OpenStoredPort(); });
    ident_ = new IdentDialog(bus, mainWindow_.get());
    about_ = new AboutBox(ProgramVersionStrings(), mainWindow_.get());
    RunGuarded(dialogs, [&] { about_->ShowVersion(); });
    recording_ = new RecordingDialog(dialogs, mainWindow_.get());
    traffic_ = new TrafficWindow(bus, dialogs, mainWindow_.get());
    // Fills from the main window's readings from the start, shown or not.
    trend_ = new TrendWindow(bus, dialogs, mainWindow_.get());
    QObject::connect(mainWindow_.get(), &MainWindow::readingShown, trend_, &TrendWindow::AddReading);
    QObject::connect(mainWindow_.get(), &MainWindow::readingMissed, trend_, &TrendWindow::AddGap);
    QObject::connect(mainWindow_.get(), &MainWindow::clockJumped, trend_, &TrendWindow::NoteClockJump);
    QObject::connect(mainWindow_.get(), &MainWindow::readingShown, mainWindow_.get(),
                     [this] { freedMemory_.ReadingShown(); });

    // The stations of the port window's last search; one chosen there becomes the device address.
    stations_ = new StationsWindow(bus, mainWindow_.get());
    QObject::connect(port_, &PortDialog::foundStationsChanged, stations_, &StationsWindow::SetStations);
    QObject::connect(stations_, &StationsWindow::stationChosen, port_, &PortDialog::SetDeviceAddress);

    // A recent connection is chosen from the File menu as in the port window.
    QObject::connect(port_, &PortDialog::recentConnectionsChanged, mainWindow_.get(),
                     &MainWindow::SetRecentConnections);
    QObject::connect(mainWindow_.get(), &MainWindow::recentConnectionChosen, port_,
                     [this, &dialogs](int index) { RunGuarded(dialogs, [&] { port_->UseRecent(index); }); });
    // The stored port was opened before the connection above was made, so a change signalled then
    // reached nobody; the list is fetched once by hand.
    mainWindow_->SetRecentConnections(port_->RecentTexts());

    MainWindow::Windows windows;
    windows.configuration = configuration_;
    windows.port = port_;
    windows.ident = ident_;
    windows.about = about_;
    windows.recording = recording_;
    windows.traffic = traffic_;
    windows.trend = trend_;
    windows.stations = stations_;
    // The callbacks read the window pointers through this when they are called, so they must not
    // be used once this object is gone.
    windows.storeToEeprom = [this] { configuration_->tl_eepromClick(); };
    windows.openLog = [this] {
        trend_->show();
        trend_->raise();
        trend_->tl_otevritClick();
    };
    mainWindow_->SetWindows(windows);

    // places_ is the last member, so it is destroyed first, while mainWindow_ and its children
    // still exist.
    places_ = std::make_unique<WindowPlaces>(settings);
    QWidget* const kept[] = {configuration_, port_,      ident_,
                             about_,         recording_, traffic_,
                             trend_,         stations_,  &configuration_->History()};
    for (QWidget* window : kept) places_->Keep(window);
}

// The windows still open at the end note where they were.
AppWindows::~AppWindows() { places_->SaveOpen(); }
