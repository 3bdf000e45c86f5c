#pragma once

#include <memory>

#include "AboutBox.h"
#include "FreedMemory.h"
#include "IdentDialog.h"
#include "MainWindow.h"
#include "PortDialog.h"
#include "RecordingDialog.h"
#include "RegulatorWindow.h"
#include "StationsWindow.h"
#include "TrafficWindow.h"
#include "TrendWindow.h"
#include "WindowPlaces.h"

class BusThread;
class Dialogs;
class SettingsStore;

// The program's windows, each created once, in the order start-up needs: the main window
// first, the port window after it. A creation step that fails is shown and start-up goes on.
class AppWindows {
public:
    AppWindows(SettingsStore& settings, BusThread& bus, Dialogs& dialogs);
    ~AppWindows();

    MainWindow& mainWindow() { return *mainWindow_; }
    RegulatorWindow& configuration() { return *configuration_; }
    PortDialog& port() { return *port_; }
    IdentDialog& ident() { return *ident_; }
    AboutBox& about() { return *about_; }
    RecordingDialog& recording() { return *recording_; }
    TrafficWindow& traffic() { return *traffic_; }
    TrendWindow& trend() { return *trend_; }
    StationsWindow& stations() { return *stations_; }

private:
    FreedMemory freedMemory_;  // counts the main window's readings, so it outlives it
    std::unique_ptr<MainWindow> mainWindow_;
    // Owned by the main window, which deletes its children.
    RegulatorWindow* configuration_ = nullptr;
    PortDialog* port_ = nullptr;
    IdentDialog* ident_ = nullptr;
    AboutBox* about_ = nullptr;
    RecordingDialog* recording_ = nullptr;
    TrafficWindow* traffic_ = nullptr;
    TrendWindow* trend_ = nullptr;
    StationsWindow* stations_ = nullptr;
    std::unique_ptr<WindowPlaces> places_;  // of every window but the main one, which keeps its own
};
