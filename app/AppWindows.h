#pragma once

#include <memory>

#include "TAboutBox.h"
#include "Tmenu_zorvan.h"
#include "Tabout_ident.h"
#include "Tform_nastaveni.h"
#include "Tport.h"
#include "Tzorvan.h"

class Dialogs;
class Link;
class SerialChannel;
class SettingsStore;

// The program's windows, each created once, in the order start-up needs: the main window
// first, the port window after it. A creation step that fails is shown and start-up goes on.
class AppWindows {
public:
    AppWindows(SettingsStore& settings, SerialChannel& channel, Link& link, Dialogs& dialogs);
    ~AppWindows();

    Tzorvan& zorvan() { return *zorvan_; }
    Tmenu_zorvan& configuration() { return *configuration_; }
    Tport& port() { return *port_; }
    Tabout_ident& ident() { return *ident_; }
    TAboutBox& about() { return *about_; }
    Tform_nastaveni& recording() { return *recording_; }

private:
    std::unique_ptr<Tzorvan> zorvan_;
    // Owned by the main window, which deletes its children.
    Tmenu_zorvan* configuration_ = nullptr;
    Tport* port_ = nullptr;
    Tabout_ident* ident_ = nullptr;
    TAboutBox* about_ = nullptr;
    Tform_nastaveni* recording_ = nullptr;
};
